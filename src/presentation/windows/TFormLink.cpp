#include "presentation/windows/TFormLink.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QUrl>

#include <algorithm>

#include "presentation/AssetNames.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

namespace {
constexpr int kFontHeight = 20;
constexpr int kTextLeft = 59;
constexpr int kLineTops[3] = {5, 21, 37};
}  // namespace

TFormLink::TFormLink(const QString& line1, const QString& line2, const QString& link, Language language,
                     QWidget* parent, int theme, Kind kind)
    : QDialog(parent), m_language(language), m_theme(theme == 1 ? 1 : 0), m_kind(kind) {
    setObjectName(QStringLiteral("FormLink"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The attention caption is the same in every language; news and questions carry the game's name.
    setWindowTitle(kind == Kind::Attention ? QStringLiteral("Attention") : LangText(kTxtGameTitle, language));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ImageAttention"));
    m_icon->setGeometry(5, 5, 48, 48);
    m_icon->setPixmap(IconPicture(kind));
    const TThemeColors& colours = ThemeColors(m_theme);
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
        } else {
            m_lines[i]->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colours.LabelColor).name()));
        }
        m_lines[i]->setFont(font);
        m_lines[i]->setVisible(!texts[i].isEmpty());
    }
    const QFont buttonFont = WindowFont(QStringLiteral("Comic Sans MS"), kFontHeight, language, true);
    const auto button = [&](const QString& text, const char* name) {
        auto* b = new ArmedButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFonts(buttonFont, buttonFont);
        b->setThemeColours(colours);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    if (kind == Kind::Question) {
        m_ok = button(LangText(kTxtYes, language), "ButtonYes");
        m_no = button(LangText(kTxtNo, language), "ButtonNo");
        connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        m_ok = button(QStringLiteral("Ok"), "ButtonOk");
    }
    // Enter answers Yes (or Ok) wherever the focus is; Escape rejects, which is No.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    Arrange();
}

QPixmap TFormLink::IconPicture(Kind kind) {
    switch (kind) {
        case Kind::Question: return QPixmap(PicturePath(QStringLiteral("Help48")));
        case Kind::Attention: return QPixmap(PicturePath(QStringLiteral("Attention48")));
        case Kind::News: break;
    }
    // Good news: a white tick on a green disc, where a problem has its warning sign.
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient disc(QPointF(19, 17), 26);
    disc.setColorAt(0, QColor(120, 220, 140));
    disc.setColorAt(1, QColor(30, 150, 60));
    p.setPen(QPen(QColor(10, 80, 30), 2));
    p.setBrush(disc);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    QPainterPath tick;
    tick.moveTo(13, 25);
    tick.lineTo(21, 33);
    tick.lineTo(36, 15);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(10, 70, 30), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return picture;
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
    if (m_no != nullptr) {
        m_ok->setGeometry(width / 2 - kButtonWidth - 5, 58, kButtonWidth, 27);
        m_no->setGeometry(width / 2 + 5, 58, kButtonWidth, 27);
    } else {
        m_ok->setGeometry((width - kButtonWidth) / 2, 58, kButtonWidth, 27);
    }
}

void TFormLink::showEvent(QShowEvent* event) {
    Arrange();
    if (parentWidget() != nullptr) {
        const QRect p = parentWidget()->window()->geometry();
        move(p.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TFormLink::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DialogBackground(p, rect(), ThemeColors(m_theme));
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
                              const QString& link, int theme) {
    TFormLink window(line1, line2, link, language, parent, theme);
    window.exec();
}

void TFormLink::ShowNews(QWidget* parent, Language language, const QString& line1, const QString& line2, int theme) {
    TFormLink window(line1, line2, QString(), language, parent, theme, Kind::News);
    window.exec();
}

bool TFormLink::AskYesNo(QWidget* parent, Language language, const QString& line1, const QString& line2, int theme) {
    TFormLink window(line1, line2, QString(), language, parent, theme, Kind::Question);
    return window.exec() == QDialog::Accepted;
}

}  // namespace korvel
