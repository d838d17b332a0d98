#include "presentation/windows/TFormLink.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

#include "presentation/AssetNames.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

namespace {
constexpr int kFontHeight = 20;
constexpr int kTextLeft = 59;
constexpr int kLineTops[3] = {5, 21, 37};
}  // namespace

TFormLink::TFormLink(const QString& line1, const QString& line2, const QString& link, Language language,
                     QWidget* parent)
    : QDialog(parent), m_language(language) {
    setObjectName(QStringLiteral("FormLink"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The caption is the same in every language.
    setWindowTitle(QStringLiteral("Attention"));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ImageAttention"));
    m_icon->setGeometry(5, 5, 48, 48);
    m_icon->setPixmap(QPixmap(PicturePath(QStringLiteral("Attention48"))));
    const QString texts[3] = {line1, line2, link};
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = new QLabel(texts[i], this);
        m_lines[i]->setObjectName(QStringLiteral("LabelLine%1").arg(i + 1));
        QFont font = WindowFontForText(QStringLiteral("Comic Sans MS"), kFontHeight, language, texts[i], true);
        if (i == 2) {
            font.setUnderline(true);
            m_lines[i]->setStyleSheet(QStringLiteral("color: blue;"));
            m_lines[i]->setCursor(Qt::PointingHandCursor);
            m_lines[i]->installEventFilter(this);
        }
        m_lines[i]->setFont(font);
        m_lines[i]->setVisible(!texts[i].isEmpty());
    }
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    m_ok->setFont(WindowFont(QStringLiteral("Comic Sans MS"), kFontHeight, language, true));
    m_ok->setCursor(Qt::PointingHandCursor);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    Arrange();
}

QLabel* TFormLink::line(int index) const { return index >= 0 && index < 3 ? m_lines[index] : nullptr; }

void TFormLink::Arrange() {
    int widest = 0;
    for (QLabel* label : m_lines) {
        if (label->text().isEmpty()) continue;
        widest = std::max(widest, QFontMetrics(label->font()).horizontalAdvance(label->text()));
    }
    const int width = ClientWidthFor(widest);
    setFixedSize(width, kClientHeight);
    for (int i = 0; i < 3; ++i) m_lines[i]->setGeometry(kTextLeft, kLineTops[i], width - kTextLeft - 5, 20);
    m_ok->setGeometry(5, 58, width - 10, 27);
}

void TFormLink::showEvent(QShowEvent* event) {
    Arrange();
    if (parentWidget() != nullptr) {
        const QRect p = parentWidget()->window()->geometry();
        move(p.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

bool TFormLink::IsOpenableLink(const QString& link) {
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

bool TFormLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lines[2] && event->type() == QEvent::MouseButtonRelease) {
        // Only web addresses go to the system's handler: a link line never starts a program or opens a file.
        const QString link = m_lines[2]->text();
        if (IsOpenableLink(link)) QDesktopServices::openUrl(QUrl::fromUserInput(link.trimmed()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLink::ShowAttention(QWidget* parent, Language language, const QString& line1, const QString& line2,
                              const QString& link) {
    TFormLink window(line1, line2, link, language, parent);
    window.exec();
}

}  // namespace korvel
