#include "presentation/windows/TFormAbout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "presentation/AssetNames.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

namespace {
constexpr int kWidth = 620;
constexpr int kHeight = 330;
}  // namespace

TFormAbout::TFormAbout(Language language, int theme, QWidget* parent)
    : QDialog(parent), m_language(language), m_theme(theme == 1 ? 1 : 0) {
    setObjectName(QStringLiteral("FormAbout"));
    setModal(true);
    setWindowTitle(LangText(kTxtAbout, language));
    setFixedSize(kWidth, kHeight);
    m_lines = {LangText(kTxtGameTitle, language) + QStringLiteral(" V 4.0"), LangText(kTxtReleaseDate, language),
               LangText(kTxtClubTitle, language), LangText(kTxtGameSubtitle, language)};
    m_maker = new FramePlayer(this);
    m_maker->setObjectName(QStringLiteral("RxGIFAnMaker"));
    m_maker->load(QStringLiteral("GLarezR"));
    m_maker->move(20, 90);
    m_fader = new QLabel(this);
    m_fader->setObjectName(QStringLiteral("TextFader"));
    m_fader->setAlignment(Qt::AlignCenter);
    m_fader->setGeometry(180, 150, kWidth - 200, 60);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    m_ok->setFont(WindowFont(QStringLiteral("Comic Sans MS"), 24, language, true, true));
    m_ok->setGeometry(kWidth / 2 - 60, kHeight - 50, 120, 40);
    m_ok->setCursor(Qt::PointingHandCursor);
    const TThemeColors& colours = ThemeColors(m_theme);
    m_ok->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                            .arg(ToQColor(colours.ButtonColor).name(), ToQColor(colours.ButtonFontColor).name()));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_timer.setInterval(kFadeStepMs);
    connect(&m_timer, &QTimer::timeout, this, &TFormAbout::FadeStep);
    FadeStep();
}

void TFormAbout::FadeStep() {
    // A line fades in over the first quarter of its steps, stays, and fades out over the last quarter.
    constexpr int quarter = kStepsPerLine / 4;
    if (m_step >= kStepsPerLine) {
        m_step = 0;
        m_line = (m_line + 1) % static_cast<int>(m_lines.size());
    }
    if (m_step < quarter)
        m_alpha = 255 * m_step / quarter;
    else if (m_step >= kStepsPerLine - quarter)
        m_alpha = 255 * (kStepsPerLine - 1 - m_step) / quarter;
    else
        m_alpha = 255;
    ++m_step;
    const QString text = m_lines.value(m_line);
    m_fader->setFont(WindowFontForText(QStringLiteral("Comic Sans MS"), 28, m_language, text, true));
    const QColor c = ToQColor(ThemeColors(m_theme).LabelColor);
    m_fader->setStyleSheet(
        QStringLiteral("color: rgba(%1, %2, %3, %4);").arg(c.red()).arg(c.green()).arg(c.blue()).arg(m_alpha));
    m_fader->setText(text);
}

void TFormAbout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TThemeColors& colours = ThemeColors(m_theme);
    GradientFill(p, rect(), ToQColor(colours.DialogGradientTop), ToQColor(colours.DialogGradientBottom));
    const QImage caption(PicturePath(CaptionPictureName(LanguageIndex(m_language), false)));
    p.drawImage(QRect(10, 5, kWidth - 20, 60), caption);
    const QImage logo(PicturePath(QStringLiteral("Logo")));
    p.drawImage(kWidth - logo.width() - 20, 90, logo);
}

void TFormAbout::showEvent(QShowEvent* event) {
    m_maker->setLoop(true);
    m_maker->start();
    m_timer.start();
    QDialog::showEvent(event);
}

void TFormAbout::hideEvent(QHideEvent* event) {
    m_maker->stop();
    m_timer.stop();
    QDialog::hideEvent(event);
}

}  // namespace korvel
