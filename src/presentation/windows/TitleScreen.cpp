#include "presentation/windows/TitleScreen.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "presentation/AssetNames.h"
#include "presentation/widgets/WindowStyle.h"

namespace korvel {

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;
const QString kVersion = QStringLiteral("V 4.0");

const QRect kOuterPanel(155, 100, 745 - 155, 500 - 100);
const QRect kInnerPanel(255, 200, 645 - 255, 400 - 200);
// Inside a panel's sunken edge (5 pixels in, 2 wide).
QRectF InsideFrame(const QRect& panel) { return QRectF(panel).adjusted(7, 7, -7, -7); }

// The rotated subtitle: its baseline starts at this point and rises by this angle.
const QPointF kSubtitleOrigin(500, 350);
constexpr double kSubtitleAngle = -30.0;
constexpr int kSubtitlePoints = 22;
constexpr int kSmallestSubtitlePoints = 12;
constexpr int kLargestSubtitleShift = 60;

QPolygonF TextBox(const QFontMetricsF& fm, const QString& text, const QPointF& origin, double angle) {
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.rotate(angle);
    return t.map(QPolygonF(QRectF(0, -fm.ascent(), fm.horizontalAdvance(text), fm.ascent() + fm.descent())));
}

// Where `centred` below draws a line.
QPointF CentredOrigin(const QFontMetricsF& fm, const QString& text, int left, int right, int y) {
    return {std::floor(left + (right - left - fm.horizontalAdvance(text)) / 2), std::floor(y + fm.ascent() / 2)};
}

// The eleven colours of the credits line's letters.
const QColor kLetterColours[TitleScreen::kColourCount] = {
    QColor(255, 0, 0),   QColor(255, 128, 0), QColor(255, 255, 0), QColor(128, 255, 0),
    QColor(0, 255, 0),   QColor(0, 255, 192), QColor(0, 255, 255), QColor(0, 128, 255),
    QColor(64, 64, 255), QColor(192, 0, 255), QColor(255, 0, 192),
};

// A silver panel with a raised two-pixel edge and, 5 pixels inside, a sunken two-pixel edge.
void DrawPanel(QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(192, 192, 192));
    auto edge = [&p](const QRect& box, const QColor& outline, const QColor& bottomRight) {
        for (int i = 0; i < 2; ++i) {
            const QRect b = box.adjusted(i, i, -i, -i);
            p.setPen(outline);
            p.drawLine(b.topLeft(), b.topRight());
            p.drawLine(b.topLeft(), b.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(b.bottomLeft(), b.bottomRight());
            p.drawLine(b.topRight(), b.bottomRight());
        }
    };
    edge(r, Qt::white, Qt::black);
    edge(r.adjusted(5, 5, -5, -5), Qt::black, Qt::white);
}

}  // namespace

TitleScreen::TitleScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TitleScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
    m_picture = QImage(kWidth, kHeight, QImage::Format_RGB32);
    m_logo = QImage(PicturePath(QStringLiteral("Logo")));
    m_sprites[0] = QImage(PicturePath(QStringLiteral("Sprite1")));
    m_sprites[1] = QImage(PicturePath(QStringLiteral("Sprite2")));
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &TitleScreen::NextFrame);
    Layout();
    DrawFrame();
}

void TitleScreen::setLanguage(Language language) {
    m_language = language;
    Layout();
    DrawFrame();
    update();
}

void TitleScreen::start() { m_timer.start(); }
void TitleScreen::stop() { m_timer.stop(); }

void TitleScreen::NextFrame() {
    ++m_frame;
    DrawFrame();
    update();
}

QPoint TitleScreen::SpritePosition(int sprite, int frame) {
    constexpr int w = kPathRight - kPathLeft;
    constexpr int h = kPathBottom - kPathTop;
    constexpr int perimeter = 2 * (w + h);
    int d = (frame + (sprite == 1 ? perimeter / 2 : 0)) % perimeter;
    if (d < w) return {kPathLeft + d, kPathTop};
    d -= w;
    if (d < h) return {kPathRight, kPathTop + d};
    d -= h;
    if (d < w) return {kPathRight - d, kPathBottom};
    d -= w;
    return {kPathLeft, kPathBottom - d};
}

void TitleScreen::Layout() {
    m_texts.clear();
    auto add = [this](const QString& text, const QFont& font, const QPointF& origin, double angle, const QRect& panel) {
        m_texts.append({text, TextBox(QFontMetricsF(font), text, origin, angle), InsideFrame(panel)});
    };
    const QString credits = LangText(kTxtCreditsLine, m_language);
    const QFont creditsFont = WindowFontForText(QStringLiteral("Arial"), 44, m_language, credits, true);
    const QFontMetricsF cm(creditsFont);
    add(credits, creditsFont,
        {std::floor((kWidth - cm.horizontalAdvance(credits)) / 2), std::floor(150 + cm.ascent() / 2 - 4)}, 0,
        kOuterPanel);
    const QString title = LangText(kTxtGameTitle, m_language);
    const QFont titleFont = WindowFontForText(QStringLiteral("Comic Sans MS"), 24, m_language, title, true);
    add(title, titleFont, CentredOrigin(QFontMetricsF(titleFont), title, 0, kWidth, 282), 0, kInnerPanel);
    const QString date = LangText(kTxtReleaseDate, m_language);
    const QFont dateFont = WindowFontForText(QStringLiteral("Comic Sans MS"), 16, m_language, date);
    add(date, dateFont, CentredOrigin(QFontMetricsF(dateFont), date, 0, kWidth, 307), 0, kInnerPanel);
    const QFont versionFont = WindowFont(QStringLiteral("Comic Sans MS"), 20, m_language, true);
    add(kVersion, versionFont, CentredOrigin(QFontMetricsF(versionFont), kVersion, 380, 745, 365), 0, kInnerPanel);

    // The subtitle rises from its point across the inner panel, its letters hanging below the point (the
    // point is the top of the text, not its baseline), between the date line above and the version below.
    // Long words in large faces would still run over the date, the version or into the panel's frame: the
    // subtitle takes the largest size up to its own at which it stays clear, moving sideways when no size does.
    const QString subtitle = LangText(kTxtGameSubtitle, m_language);
    QFont font = WindowFontForText(QStringLiteral("Comic Sans MS"), kSubtitlePoints, m_language, subtitle, true);
    font.setItalic(true);
    const QRectF room = InsideFrame(kInnerPanel);
    auto baselineFor = [](const QFont& f, double shift) {
        QTransform t;
        t.rotate(kSubtitleAngle);
        return kSubtitleOrigin + QPointF(shift, 0) + t.map(QPointF(0, QFontMetricsF(f).ascent()));
    };
    auto fits = [&](const QFont& f, double shift) {
        const QPolygonF area = TextBox(QFontMetricsF(f), subtitle, baselineFor(f, shift), kSubtitleAngle);
        return room.contains(area.boundingRect()) &&
               std::none_of(m_texts.begin(), m_texts.end(),
                            [&area](const DrawnText& other) { return other.area.intersects(area); });
    };
    double shift = 0;
    bool found = false;
    // Sizes first, then the smallest move either way.
    for (int step = 0; step <= 2 * kLargestSubtitleShift / 5 && !found; ++step) {
        const int moved = (step % 2 == 0 ? 1 : -1) * 5 * ((step + 1) / 2);
        for (int points = kSubtitlePoints; points >= kSmallestSubtitlePoints && !found; --points) {
            font.setPointSize(points);
            found = fits(font, moved);
            shift = moved;
        }
    }
    if (!found) {
        font.setPointSize(kSmallestSubtitlePoints);
        shift = 0;
    }
    m_subtitleFont = font;
    m_subtitleBaseline = baselineFor(font, shift);
    add(subtitle, font, m_subtitleBaseline, kSubtitleAngle, kInnerPanel);
}

void TitleScreen::DrawFrame() {
    m_picture.fill(Qt::black);
    QPainter p(&m_picture);
    DrawPanel(p, kOuterPanel);
    DrawPanel(p, kInnerPanel);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The credits line between the two panels' upper edges, its letters in rotating colours.
    const QString credits = LangText(kTxtCreditsLine, m_language);
    QFont creditsFont = WindowFontForText(QStringLiteral("Arial"), 44, m_language, credits, true);
    p.setFont(creditsFont);
    const QFontMetrics cm(creditsFont);
    int x = (kWidth - cm.horizontalAdvance(credits)) / 2;
    const int baseline = 150 + cm.ascent() / 2 - 4;
    for (int i = 0; i < credits.size(); ++i) {
        p.setPen(kLetterColours[LetterColour(i, m_frame)]);
        p.drawText(x, baseline, credits.mid(i, 1));
        x += cm.horizontalAdvance(credits.left(i + 1)) - cm.horizontalAdvance(credits.left(i));
    }

    auto centred = [&p](const QString& text, const QFont& font, const QColor& colour, int left, int right, int y) {
        p.setFont(font);
        p.setPen(colour);
        p.drawText(CentredOrigin(QFontMetricsF(font), text, left, right, y), text);
    };
    const QString title = LangText(kTxtGameTitle, m_language);
    centred(title, WindowFontForText(QStringLiteral("Comic Sans MS"), 24, m_language, title, true), Qt::red, 0, kWidth,
            282);
    const QString date = LangText(kTxtReleaseDate, m_language);
    centred(date, WindowFontForText(QStringLiteral("Comic Sans MS"), 16, m_language, date), Qt::blue, 0, kWidth, 307);
    centred(kVersion, WindowFont(QStringLiteral("Comic Sans MS"), 20, m_language, true), Qt::black, 380, 745, 365);

    if (!m_logo.isNull()) p.drawImage(418, 328, m_logo);

    // The second title word, in yellow italics rotated by 30 degrees.
    const QString subtitle = LangText(kTxtGameSubtitle, m_language);
    p.save();
    p.translate(m_subtitleBaseline);
    p.rotate(kSubtitleAngle);
    p.setFont(m_subtitleFont);
    p.setPen(QColor(160, 120, 0));
    p.drawText(1, 1, subtitle);
    p.setPen(Qt::yellow);
    p.drawText(0, 0, subtitle);
    p.restore();

    for (int i = 0; i < 2; ++i) {
        if (m_sprites[i].isNull()) continue;
        const QPoint at = SpritePosition(i, m_frame);
        p.drawImage(at - QPoint(m_sprites[i].width() / 2, m_sprites[i].height() / 2), m_sprites[i]);
    }
}

void TitleScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void TitleScreen::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

}  // namespace korvel
