// The program's icon for the desktop: a red crowned man on a corner of a draughts board, drawn on a
// 256-unit grid and scaled to each size of the icon theme, in the hicolor layout
// ("<size>x<size>/apps/korvel.png").

#include <QDir>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Generators.h"
#include "Paint.h"

namespace assets {

namespace {

void PaintAppIcon(QPainter& p) {
    // The board's corner: four squares in a rounded frame.
    const QRectF board(12, 12, 232, 232);
    QPainterPath frame;
    frame.addRoundedRect(board, 36, 36);
    p.setClipPath(frame);
    const QColor light(238, 214, 164);
    const QColor dark(122, 70, 36);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            p.fillRect(QRectF(board.left() + col * 116, board.top() + row * 116, 116, 116),
                       (row + col) % 2 == 0 ? light : dark);
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 36, 14), 8));
    p.drawPath(frame);

    // The man: a shadow, the red body with a gold rim, and a gold crown.
    const QPointF centre(128, 132);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(centre + QPointF(8, 12), 92, 86);
    QRadialGradient body(centre - QPointF(30, 34), 130);
    body.setColorAt(0, QColor(255, 120, 110));
    body.setColorAt(0.55, QColor(200, 24, 24));
    body.setColorAt(1, QColor(96, 0, 0));
    p.setBrush(body);
    p.setPen(QPen(QColor(255, 214, 90), 9));
    p.drawEllipse(centre, 92, 86);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 214, 90, 170), 4));
    p.drawEllipse(centre, 68, 62);

    QPainterPath crown;
    crown.moveTo(78, 160);
    crown.lineTo(70, 96);
    crown.lineTo(102, 124);
    crown.lineTo(128, 78);
    crown.lineTo(154, 124);
    crown.lineTo(186, 96);
    crown.lineTo(178, 160);
    crown.closeSubpath();
    QLinearGradient gold(0, 78, 0, 160);
    gold.setColorAt(0, QColor(255, 246, 170));
    gold.setColorAt(1, QColor(204, 140, 18));
    p.setBrush(gold);
    p.setPen(QPen(QColor(110, 58, 0), 5));
    p.drawPath(crown);
}

}  // namespace

QImage AppIcon(int size) {
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(size / 256.0, size / 256.0);
    PaintAppIcon(p);
    return image;
}

bool WriteAppIcons(const QString& folder) {
    for (const int size : kAppIconSizes) {
        const QString dir = folder + QStringLiteral("/%1x%1/apps").arg(size);
        if (!QDir().mkpath(dir) || !AppIcon(size).save(dir + QStringLiteral("/korvel.png"), "png")) return false;
    }
    return true;
}

}  // namespace assets
