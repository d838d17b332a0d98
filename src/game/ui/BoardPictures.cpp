#include "game/ui/BoardPictures.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

#include "presentation/BoardGeometry.h"

namespace korvel {

namespace {

struct BoardColours {
    QColor frame, light, dark, text;
};

BoardColours ColoursOfStyle(int style) {
    switch (style % 6) {
    case 0: return {QColor(0x2e, 0x5e, 0x3a), QColor(0xd8, 0xe8, 0xd0), QColor(0x3d, 0x7a, 0x4c), QColor(0xf0, 0xf0, 0xe0)};
    case 1: return {QColor(0x23, 0x35, 0x6e), QColor(0xd6, 0xdc, 0xf0), QColor(0x35, 0x4c, 0x90), QColor(0xf0, 0xf0, 0xff)};
    case 2: return {QColor(0x8a, 0x5a, 0x2b), QColor(0xf0, 0xd9, 0xa8), QColor(0xa8, 0x6e, 0x3a), QColor(0xff, 0xf0, 0xd0)};
    case 3: return {QColor(0x5a, 0x20, 0x18), QColor(0xe6, 0xc0, 0x98), QColor(0x7a, 0x30, 0x20), QColor(0xff, 0xe0, 0xc0)};
    case 4: return {QColor(0x50, 0x55, 0x5a), QColor(0xd0, 0xd4, 0xd8), QColor(0x60, 0x68, 0x70), QColor(0xf8, 0xf8, 0xf8)};
    default: return {QColor(0x2a, 0x6a, 0x6a), QColor(0xd0, 0xf0, 0xec), QColor(0x30, 0x88, 0x84), QColor(0xf0, 0xff, 0xff)};
    }
}

QString Letter(int i, int firstSide) { return QString(QChar(firstSide == 2 ? 'A' + i : 'H' - i)); }
QString Digit(int i, int firstSide) { return QString::number(firstSide == 2 ? 8 - i : i + 1); }

}  // namespace

QImage BoardPicture(int style, int firstSide) {
    const TBoardGeometry& g = BoardGeometry(style);
    const BoardColours colours = ColoursOfStyle(style);
    QImage image(g.ImageWidth, g.ImageHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(colours.frame);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colours.text);
    if (!IsPerspectiveStyle(style)) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                p.fillRect(g.FieldLeft + c * g.CellSize, g.FieldTop + r * g.CellSize, g.CellSize, g.CellSize,
                           (r + c) % 2 == 1 ? colours.dark : colours.light);
        for (int i = 0; i < 8; ++i) {
            p.drawText(QRect(g.FieldLeft + i * g.CellSize, g.FieldTop + 8 * g.CellSize, g.CellSize, g.FieldTop),
                       Qt::AlignCenter, Letter(i, firstSide));
            p.drawText(QRect(0, g.FieldTop + i * g.CellSize, g.FieldLeft, g.CellSize), Qt::AlignCenter,
                       Digit(i, firstSide));
        }
        return image;
    }
    auto lineX = [&](int k, double part) {
        const int left = g.RowLineLeft[static_cast<std::size_t>(k)];
        const double width = g.TopLineWidth + 2.0 * (g.FieldLeft - left);
        return left + part * width / 8.0;
    };
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 8; ++c) {
            const double y0 = g.RowLineY[static_cast<std::size_t>(k)];
            const double y1 = g.RowLineY[static_cast<std::size_t>(k) + 1];
            QPolygonF cell;
            cell << QPointF(lineX(k, c), y0) << QPointF(lineX(k, c + 1), y0) << QPointF(lineX(k + 1, c + 1), y1)
                 << QPointF(lineX(k + 1, c), y1);
            p.setPen(Qt::NoPen);
            p.setBrush((k + c) % 2 == 1 ? colours.dark : colours.light);
            p.drawPolygon(cell);
        }
    p.setPen(colours.text);
    for (int i = 0; i < 8; ++i) {
        const double y1 = g.RowLineY[8];
        p.drawText(QRectF(lineX(8, i), y1 + 2, lineX(8, i + 1) - lineX(8, i), 18), Qt::AlignCenter, Letter(i, firstSide));
        const double y0 = g.RowLineY[static_cast<std::size_t>(i)];
        const double yb = g.RowLineY[static_cast<std::size_t>(i) + 1];
        p.drawText(QRectF(lineX(i, 0) - 24, y0, 20, yb - y0), Qt::AlignCenter, Digit(i, firstSide));
    }
    return image;
}

QColor PieceColour(int set, bool firstMover) {
    switch (set) {
    case 0: return firstMover ? QColor(0xf4, 0xf4, 0xf0) : QColor(0xd0, 0x20, 0x20);
    case 2: return firstMover ? QColor(0xe8, 0xd0, 0x40) : QColor(0x90, 0x40, 0xa0);
    case 3: return firstMover ? QColor(0x20, 0x40, 0xb0) : QColor(0xe0, 0x30, 0x30);
    default: return firstMover ? QColor(0x1f, 0x2f, 0x8f) : QColor(0xc0, 0x20, 0x20);
    }
}

QImage PiecePicture(int set, bool firstMover, bool king, bool small) {
    const int size = small ? 25 : 40;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = PieceColour(set, firstMover);
    const double m = size * 0.06;
    const QRectF disc(m, m, size - 2 * m, size - 2 * m);
    QRadialGradient shine(disc.center() - QPointF(size * 0.15, size * 0.15), size * 0.6);
    shine.setColorAt(0.0, c.lighter(160));
    shine.setColorAt(1.0, c.darker(set == 3 ? 150 : 125));
    p.setPen(QPen(c.darker(200), size / 20.0));
    p.setBrush(shine);
    p.drawEllipse(disc);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc.adjusted(size * 0.14, size * 0.14, -size * 0.14, -size * 0.14));
    if (king) {
        // A crown on the king.
        const double w = size * 0.46, h = size * 0.28;
        const QPointF o(size / 2.0 - w / 2, size / 2.0 - h / 2);
        QPolygonF crown;
        crown << o + QPointF(0, h) << o + QPointF(0, 0) << o + QPointF(w * 0.25, h * 0.45) << o + QPointF(w * 0.5, 0)
              << o + QPointF(w * 0.75, h * 0.45) << o + QPointF(w, 0) << o + QPointF(w, h);
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
        p.setBrush(QColor(0xff, 0xd0, 0x30));
        p.drawPolygon(crown);
    }
    return image;
}

void FillGradient(QPainter& p, const QRect& area, const QColor& a, const QColor& b) {
    const int n = area.height();
    for (int i = 0; i < n; ++i) {
        const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x - (x - y) * f)); };
        p.fillRect(area.x(), area.y() + i, area.width(), 1, QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
    }
}

void DrawCaptionPicture(QPainter& p, const QRect& area, int /*language*/, int theme) {
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    p.setPen(theme == 1 ? QColor(0xa0, 0x20, 0x20) : QColor(0x10, 0x40, 0x90));
    p.drawText(area, Qt::AlignCenter, QStringLiteral("Korvel"));
}

void DrawMenuScreen(QPainter& p, int theme) {
    DrawCaptionPicture(p, QRect(150, 5, 600, 60), 0, theme);
}

void DrawHistoryFrame(QPainter& p, const QRect& area, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 3));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    p.restore();
}

void DrawSideIndicator(QPainter& p, const QRect& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF arrow;
    const QRectF r(area);
    arrow << QPointF(r.left(), r.top() + r.height() * 0.3) << QPointF(r.left() + r.width() * 0.55, r.top() + r.height() * 0.3)
          << QPointF(r.left() + r.width() * 0.55, r.top()) << QPointF(r.right(), r.center().y())
          << QPointF(r.left() + r.width() * 0.55, r.bottom()) << QPointF(r.left() + r.width() * 0.55, r.top() + r.height() * 0.7)
          << QPointF(r.left(), r.top() + r.height() * 0.7);
    p.setPen(QPen(QColor(0x60, 0x30, 0x00), 1.5));
    p.setBrush(QColor(0xff, 0xc0, 0x40));
    p.drawPolygon(arrow);
    p.restore();
}

}  // namespace korvel
