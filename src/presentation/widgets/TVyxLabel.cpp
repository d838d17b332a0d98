/*
 * Draws the caption control. Each setter stores its property, returns early on an unchanged value
 * and schedules a repaint; the caption, angle and auto-size setters also recompute the widget's
 * size. Each paint recomputes the size and uses textOrigin to find where the rotated text starts.
 * It then draws the three offset layers into an off-screen transparent image, optionally recolours
 * that image's covered pixels along the gradient direction, and copies it onto the widget.
 * FitCaption shrinks a label's font until its caption fits.
 */
#include "presentation/widgets/TVyxLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "presentation/widgets/UiText.h"

namespace korvel {

namespace {

constexpr double kPi = 3.14159265358979323846;

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// The angle folded into 0..90 for the size of the rotated box.
int FoldedAngle(int angle) {
    // Examples: 120 gives 60, -30 gives 30 and -150 gives 30. The rotated box's width and height
    // depend only on this folded angle.
    if (angle >= 0 && angle <= 90) return angle;
    if (angle > 90) return 180 - angle;
    if (angle >= -90) return -angle;
    return angle + 180;
}

// Moves v towards t by fraction: 0 keeps v and 1 gives t; v 200, t 100 and fraction 0.25 give 175.
int MoveChannel(int v, int t, double fraction) { return Round(v - (v - t) * fraction); }

}  // namespace

TVyxLabel::TVyxLabel(QWidget* parent) : QWidget(parent), m_caption(QStringLiteral("Vyx Label")) {
    resize(150, 50);
    setFont(UiFont(30));
    setAttribute(Qt::WA_TranslucentBackground);
}

void TVyxLabel::setCaption(const QString& caption) {
    if (caption == m_caption) return;
    m_caption = caption;
    updateSize();
    update();
}

void TVyxLabel::setAngle(int angle) {
    // The clamp runs before the equality test, so setting 200 while the angle is already 180
    // changes nothing.
    angle = std::clamp(angle, -180, 180);
    if (angle == m_angle) return;
    m_angle = angle;
    updateSize();
    update();
}

void TVyxLabel::setAngleGrad(int angle) {
    angle = std::clamp(angle, -180, 180);
    if (angle == m_angleGrad) return;
    m_angleGrad = angle;
    update();
}

void TVyxLabel::setAlign(TAlign align) {
    if (align == m_align) return;
    m_align = align;
    update();
}

void TVyxLabel::setDown(bool down) {
    if (down == m_down) return;
    m_down = down;
    update();
}

void TVyxLabel::setGrad(bool grad) {
    if (grad == m_grad) return;
    m_grad = grad;
    update();
}

void TVyxLabel::setColorTo(const QColor& color) {
    if (color == m_colorTo) return;
    m_colorTo = color;
    update();
}

void TVyxLabel::setFontColor(const QColor& color) {
    if (color == m_fontColor) return;
    m_fontColor = color;
    update();
}

void TVyxLabel::setAutoSize(bool autoSize) {
    if (autoSize == m_autoSize) return;
    m_autoSize = autoSize;
    updateSize();
    update();
}

QColor TVyxLabel::ShadowColor(const QColor& c) {
    // For the default grey 128 each channel becomes 64.
    return QColor(Round(2.0 * c.red() / 4.0), Round(2.0 * c.green() / 4.0), Round(2.0 * c.blue() / 4.0));
}

QColor TVyxLabel::LightColor(const QColor& c) {
    // For 128 a channel becomes round(0.8 x 127 + 128) = 230.
    auto light = [](int v) { return Round(0.8 * (255 - v) + v); };
    return QColor(light(c.red()), light(c.green()), light(c.blue()));
}

void TVyxLabel::updateSize() {
    const QFontMetrics fm(font());
    // Both sides carry 4 pixels more than the text, the same margin textOrigin and FitCaption
    // count.
    const int w = fm.horizontalAdvance(m_caption) + 4;
    const int h = fm.height() + 4;
    // Unrotated, the size follows the text only with auto-size on. Rotated, the widget always
    // takes the bounding box of the w x h cell turned by the folded angle.
    if (m_angle == 0) {
        if (m_autoSize) resize(w, h);
        return;
    }
    const double a = FoldedAngle(m_angle) * kPi / 180.0;
    // Example: w 100, h 30 at 90 degrees gives a 30 x 100 widget; at 30 degrees it gives
    // round(86.6 + 15) x round(50 + 26) = 102 x 76.
    resize(Round(std::cos(a) * w + std::sin(a) * h), Round(std::sin(a) * w + std::cos(a) * h));
}

// The painter is translated to this point and then rotated, so the turned text cell falls inside
// the widget. For 0 < angle <= 90 the text rises to the right, so the start sits on the left edge,
// sin(a) x w down; at 90 degrees with w 104 that is (0, 104).
QPoint TVyxLabel::textOrigin(int textWidth, int textHeight) const {
    const int w = textWidth + 4;
    const int h = textHeight + 4;
    const double a = FoldedAngle(m_angle) * kPi / 180.0;
    if (m_angle == 0) {
        // Example: width 150 and text 100 give x = round(46 / 2) = 23.
        if (m_align == DCenter) return {Round((width() - textWidth - 4) / 2.0), 0};
        if (m_align == DRight) return {width() - textWidth - 4, 0};
        return {0, 0};
    }
    if (m_angle > 0 && m_angle <= 90) return {0, Round(std::sin(a) * w)};
    if (m_angle > 90) return {Round(std::cos(a) * w), height()};
    if (m_angle >= -90) return {Round(std::sin(a) * h), 0};
    return {width(), Round(std::cos(a) * h)};
}

void TVyxLabel::paintEvent(QPaintEvent*) {
    ++m_paintCount;
    // The size is recomputed on every paint as well, so a change of font through QWidget::setFont,
    // which has no setter here, still resizes the label.
    updateSize();
    const QFontMetrics fm(font());
    const QPoint origin = textOrigin(fm.horizontalAdvance(m_caption), fm.height());
    // A disabled label paints in grey whatever its font colour, and its light and shadow are
    // derived from that grey.
    const QColor c = isEnabled() ? m_fontColor : QColor(0x80, 0x80, 0x80);
    const QColor shadow = ShadowColor(c);
    const QColor light = LightColor(c);

    // Drawing into a transparent image first lets the gradient pass rewrite exactly the pixels the
    // text covered.
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setFont(font());
        p.setRenderHint(QPainter::TextAntialiasing, !m_grad);
        // The text is drawn from the top-left corner of its cell, turned about that corner.
        p.translate(origin);
        p.rotate(-m_angle);
        const int base = fm.ascent();
        auto layer = [&](const QColor& colour, int dx, int dy) {
            p.setPen(colour);
            p.drawText(QPoint(dx, base + dy), m_caption);
        };
        // Light goes up-left and shadow down-right, then the text on top of both; a down label
        // swaps light and shadow so it looks sunken.
        layer(m_down ? shadow : light, -1, -1);
        layer(m_down ? light : shadow, 1, 1);
        layer(c, 0, 0);
    }
    // At plus or minus 90 and 180 the gradient is skipped entirely, and the text keeps its plain
    // colours.
    const bool noDirection = m_angleGrad == 90 || m_angleGrad == -90 || m_angleGrad == 180 || m_angleGrad == -180;
    if (m_grad && !noDirection) {
        const int t[3] = {m_colorTo.red(), m_colorTo.green(), m_colorTo.blue()};
        const int H = picture.height();
        const int W = picture.width();
        const double a = m_angleGrad * kPi / 180.0;
        const double dx = std::sin(a), dy = std::cos(a);
        // sweep is the image's extent along the direction (sin a, cos a) and minProjection its
        // lowest point, so along runs from 0 to 1. Example: at 45 degrees a 100 x 40 image gives a
        // sweep of about 99 and 98 bands.
        const double sweep = std::abs(W * dx) + std::abs(H * dy);
        const double minProjection = std::min(0.0, W * dx) + std::min(0.0, H * dy);
        // At least 2 bands, so the division by bands - 1 never divides by zero; at most 256.
        const int bands = std::max(2, std::min(256, static_cast<int>(sweep)));
        for (int y = 0; y < H; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < W; ++x) {
                const QRgb px = line[x];
                if (qAlpha(px) == 0) continue;
                double fraction;
                if (m_angleGrad == 0) {
                    // At 0 degrees the fraction is the row over the height, so the last row
                    // reaches (H - 1) / H rather than 1.
                    fraction = static_cast<double>(y) / H;
                } else {
                    const double along = (x * dx + y * dy - minProjection) / sweep;
                    // The min keeps along = 1 inside the last band.
                    const int band = std::min(bands - 1, static_cast<int>(along * bands));
                    fraction = static_cast<double>(band) / (bands - 1);
                }
                // The pixel is unpremultiplied before mixing and premultiplied again afterwards,
                // so antialiased edge pixels keep their alpha while their colour moves.
                const QColor own = QColor::fromRgba(qUnpremultiply(px));
                line[x] =
                    qPremultiply(qRgba(MoveChannel(own.red(), t[0], fraction), MoveChannel(own.green(), t[1], fraction),
                                       MoveChannel(own.blue(), t[2], fraction), own.alpha()));
            }
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void TVyxLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release after the pointer was dragged off the label emits nothing.
    if (rect().contains(event->position().toPoint())) emit clicked();
}

void FitCaption(TVyxLabel* label) {
    QFont font = label->font();
    // Steps down one point at a time and stops at 8 even if the caption still overflows. A font
    // sized in pixels reports a point size of -1 and is left unchanged.
    while (font.pointSize() > 8 && QFontMetrics(font).horizontalAdvance(label->caption()) + 4 > label->width())
        font.setPointSize(font.pointSize() - 1);
    label->setFont(font);
}

}  // namespace korvel
