// The four piece sets, men and kings, 40 x 40 for the board and 25 x 25 for the pieces strip.
// Sets 0 and 3 are seen from above (they are offered with flat boards only); sets 1 and 2 are seen at
// an angle so that they stand on the perspective boards, and stay inside the 40 x 32 band (rows 4..35 of
// the image) that a perspective board erases when a piece leaves its square.

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "Generators.h"
#include "Paint.h"

namespace assets {

namespace {

struct PieceColours {
    QColor body;
    QColor rim;  // outline that keeps the piece apart from any square
};

QPainterPath CrownPath(const QPointF& c, double w, double h) {
    QPainterPath crown;
    const double l = c.x() - w / 2, r = c.x() + w / 2, top = c.y() - h / 2, bottom = c.y() + h / 2;
    crown.moveTo(l, bottom);
    crown.lineTo(l - w * 0.05, top + h * 0.15);
    crown.lineTo(l + w * 0.25, top + h * 0.55);
    crown.lineTo(c.x(), top);
    crown.lineTo(r - w * 0.25, top + h * 0.55);
    crown.lineTo(r + w * 0.05, top + h * 0.15);
    crown.lineTo(r, bottom);
    crown.closeSubpath();
    return crown;
}

void DrawCrown(QPainter& p, const QPointF& c, double w, double h) {
    const QPainterPath crown = CrownPath(c, w, h);
    QLinearGradient g(c.x(), c.y() - h / 2, c.x(), c.y() + h / 2);
    g.setColorAt(0, QColor(255, 240, 140));
    g.setColorAt(0.5, QColor(240, 190, 40));
    g.setColorAt(1, QColor(170, 110, 10));
    p.setPen(QPen(QColor(90, 50, 0), std::max(0.7, w * 0.06), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(crown);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 200));
    const double ball = w * 0.09;
    p.drawEllipse(QPointF(c.x(), c.y() - h / 2), ball, ball);
    p.drawEllipse(QPointF(c.x() - w / 2 - w * 0.05, c.y() - h / 2 + h * 0.15), ball, ball);
    p.drawEllipse(QPointF(c.x() + w / 2 + w * 0.05, c.y() - h / 2 + h * 0.15), ball, ball);
    p.setBrush(QColor(200, 20, 40));
    p.drawEllipse(QPointF(c.x(), c.y() + h * 0.25), ball * 1.1, ball * 1.1);
}

// Seen from above, drawn in a 40 x 40 box. `jewel` gives the glassy look of set 3.
void TopPiece(QPainter& p, const PieceColours& colours, bool king, bool jewel) {
    const QPointF c(20, 20);
    const double r = 17;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(1.2, 1.8), r, r);
    QRadialGradient body(c - QPointF(6, 7), r * 1.6);
    body.setColorAt(0, Lighter(colours.body, jewel ? 0.55 : 0.35));
    body.setColorAt(0.45, colours.body);
    body.setColorAt(1, Darker(colours.body, 0.5));
    p.setBrush(body);
    p.setPen(QPen(colours.rim, 1.3));
    p.drawEllipse(c, r, r);
    // Turned grooves on the face.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(Darker(colours.body, 0.45), 170), 1.2));
    p.drawEllipse(c, r * 0.78, r * 0.78);
    p.setPen(QPen(WithAlpha(Lighter(colours.body, 0.5), 150), 0.8));
    p.drawEllipse(c + QPointF(0.5, 0.7), r * 0.78, r * 0.78);
    if (jewel) {
        // Facets: eight rays and a bright table in the middle.
        p.setPen(QPen(WithAlpha(Lighter(colours.body, 0.6), 120), 0.7));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + M_PI / 8;
            p.drawLine(c + QPointF(std::cos(a) * r * 0.45, std::sin(a) * r * 0.45),
                       c + QPointF(std::cos(a) * r * 0.78, std::sin(a) * r * 0.78));
        }
        p.setPen(QPen(WithAlpha(Darker(colours.body, 0.4), 160), 1));
        p.drawEllipse(c, r * 0.45, r * 0.45);
    } else {
        p.setPen(QPen(WithAlpha(Darker(colours.body, 0.4), 130), 1));
        p.drawEllipse(c, r * 0.5, r * 0.5);
    }
    QRadialGradient shine(c - QPointF(7, 8), r * 0.7);
    shine.setColorAt(0, QColor(255, 255, 255, jewel ? 220 : 170));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(c - QPointF(5, 6), r * 0.6, r * 0.45);
    if (king) {
        DrawCrown(p, c + QPointF(0, 1), 17, 13);
    }
}

// One disc seen at an angle: top ellipse centred at (20, top), `thickness` pixels of side below it.
void ObliqueDisc(QPainter& p, const PieceColours& colours, double top, double thickness, bool drawTop) {
    const double a = 17, b = 9;
    const double cx = 20;
    QPainterPath side;
    side.moveTo(cx - a, top);
    side.lineTo(cx - a, top + thickness);
    side.arcTo(QRectF(cx - a, top + thickness - b, 2 * a, 2 * b), 180, 180);
    side.lineTo(cx + a, top);
    side.closeSubpath();
    QLinearGradient sideShade(cx - a, 0, cx + a, 0);
    sideShade.setColorAt(0, Darker(colours.body, 0.35));
    sideShade.setColorAt(0.3, Lighter(colours.body, 0.15));
    sideShade.setColorAt(0.7, Darker(colours.body, 0.25));
    sideShade.setColorAt(1, Darker(colours.body, 0.6));
    p.setBrush(sideShade);
    p.setPen(QPen(colours.rim, 1.1));
    p.drawPath(side);
    // A groove round the side.
    p.setPen(QPen(WithAlpha(Darker(colours.body, 0.6), 150), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(cx - a, top + thickness * 0.5 - b, 2 * a, 2 * b), 180 * 16, 180 * 16);
    if (!drawTop) {
        return;
    }
    QRadialGradient face(QPointF(cx - 6, top - 4), a * 1.5);
    face.setColorAt(0, Lighter(colours.body, 0.45));
    face.setColorAt(0.5, colours.body);
    face.setColorAt(1, Darker(colours.body, 0.3));
    p.setBrush(face);
    p.setPen(QPen(colours.rim, 1.1));
    p.drawEllipse(QPointF(cx, top), a, b);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(Darker(colours.body, 0.45), 170), 1));
    p.drawEllipse(QPointF(cx, top), a * 0.7, b * 0.7);
    p.setPen(QPen(WithAlpha(Lighter(colours.body, 0.6), 140), 0.8));
    p.drawEllipse(QPointF(cx, top + 0.6), a * 0.7, b * 0.7);
    QRadialGradient shine(QPointF(cx - 6, top - 3), 8);
    shine.setColorAt(0, QColor(255, 255, 255, 160));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(cx - 6, top - 3), 8, 4);
}

void ObliquePiece(QPainter& p, const PieceColours& colours, bool king) {
    // Shadow on the square under the piece.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    if (king) {
        p.drawEllipse(QPointF(21.5, 27.5), 17, 7.5);
        ObliqueDisc(p, colours, 20, 6, true);
        ObliqueDisc(p, colours, 14, 6, true);
        DrawCrown(p, QPointF(20, 13), 13, 9);
    } else {
        p.drawEllipse(QPointF(21.5, 25.5), 17, 7.5);
        ObliqueDisc(p, colours, 16, 7, true);
    }
}

QImage RenderPiece(int set, const PieceColours& colours, bool king, int size) {
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 40.0, size / 40.0);
    if (set == 1 || set == 2) {
        ObliquePiece(p, colours, king);
    } else {
        TopPiece(p, colours, king, set == 3);
    }
    p.end();
    return image;
}

}  // namespace

void AddPieces(Catalog& catalog) {
    // First mover, second mover.
    const PieceColours colours[4][2] = {
        {{QColor(244, 242, 232), QColor(70, 60, 50)}, {QColor(214, 30, 30), QColor(60, 0, 0)}},
        {{QColor(36, 70, 190), QColor(200, 215, 255)}, {QColor(210, 34, 34), QColor(255, 210, 190)}},
        {{QColor(236, 190, 64), QColor(80, 50, 0)}, {QColor(150, 66, 170), QColor(245, 215, 250)}},
        {{QColor(30, 84, 224), QColor(220, 230, 255)}, {QColor(228, 28, 44), QColor(255, 220, 210)}},
    };
    const QString folder = QStringLiteral("pieces");
    for (int set = 0; set < 4; ++set) {
        for (int mover = 0; mover < 2; ++mover) {
            for (int king = 0; king < 2; ++king) {
                QString name;
                if (set == 3) {
                    name = QStringLiteral("G1") + (king ? QStringLiteral("Damka") : QStringLiteral("Check")) +
                           (mover == 0 ? QLatin1Char('B') : QLatin1Char('R'));
                } else {
                    name = QLatin1Char('P') + QString::number(set) +
                           (king ? QStringLiteral("Damka") : QStringLiteral("Check")) +
                           (mover == 0 ? QLatin1Char('A') : QLatin1Char('B'));
                }
                catalog.addPng(folder, name, RenderPiece(set, colours[set][mover], king != 0, 40));
                catalog.addPng(folder, name + QStringLiteral("Sm"),
                               RenderPiece(set, colours[set][mover], king != 0, 25));
            }
        }
    }
}

}  // namespace assets
