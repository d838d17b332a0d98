#include "presentation/windows/TFormPapa.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "presentation/FramePlayer.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

namespace {
constexpr int kWidth = 560;
constexpr int kHeight = 400;
}  // namespace

TFormPapa::TFormPapa(Language language, int theme, QWidget* parent) : QDialog(parent), m_theme(theme == 1 ? 1 : 0) {
    setObjectName(QStringLiteral("FormPapa"));
    setModal(true);
    setWindowTitle(LangText(kTxtDedication, language));
    setFixedSize(kWidth, kHeight);
    // The fireplace in the middle, the four figures in the corners.
    const char* const names[5] = {"GKamin", "GPopR", "GPopB", "GPopW", "GPopY"};
    const QPoint places[5] = {QPoint(0, 0), QPoint(10, 10), QPoint(0, 10), QPoint(10, 0), QPoint(0, 0)};
    for (int i = 0; i < 5; ++i) {
        m_animations[i] = new FramePlayer(this);
        m_animations[i]->setObjectName(QStringLiteral("RxGIFAnimator%1").arg(i + 1));
        m_animations[i]->load(QString::fromLatin1(names[i]));
        const QSize s = m_animations[i]->size();
        QPoint at;
        switch (i) {
            case 0: at = QPoint((kWidth - s.width()) / 2, 10); break;
            case 1: at = places[1]; break;
            case 2: at = QPoint(kWidth - s.width() - 10, 10); break;
            case 3: at = QPoint(10, kHeight - s.height() - 60); break;
            default: at = QPoint(kWidth - s.width() - 10, kHeight - s.height() - 60); break;
        }
        m_animations[i]->move(at);
    }
    m_text = new QLabel(LangText(kTxtDedicationText, language), this);
    m_text->setObjectName(QStringLiteral("LabelDedication"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(WindowFontForText(QStringLiteral("Comic Sans MS"), 22, language, m_text->text(), true));
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(ThemeColors(m_theme).LabelColor).name()));
    m_text->setGeometry(110, 180, kWidth - 220, 140);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    m_ok->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 24, language, true, true));
    m_ok->setGeometry(kWidth / 2 - 60, kHeight - 50, 120, 40);
    m_ok->setCursor(Qt::PointingHandCursor);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormPapa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));
}

void TFormPapa::showEvent(QShowEvent* event) {
    for (FramePlayer* a : m_animations) {
        a->setLoop(true);
        a->start();
    }
    QDialog::showEvent(event);
}

void TFormPapa::hideEvent(QHideEvent* event) {
    for (FramePlayer* a : m_animations) a->stop();
    QDialog::hideEvent(event);
}

}  // namespace korvel
