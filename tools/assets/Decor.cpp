#include "Decor.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "Paint.h"

namespace assets {

void DrawRivet(QPainter& p, const QPointF& c, double r, const QColor& metal) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(r * 0.3, r * 0.35), r, r);
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
    g.setColorAt(0, Lighter(metal, 0.8));
    g.setColorAt(0.5, metal);
    g.setColorAt(1, Darker(metal, 0.5));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

void DrawHexBolt(QPainter& p, const QPointF& c, double r, const QColor& metal, double angle) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hex;
    for (int i = 0; i < 6; ++i) {
        const double a = angle + i * M_PI / 3;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? hex.moveTo(pt) : hex.lineTo(pt);
    }
    hex.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 100));
    p.drawPath(hex.translated(r * 0.25, r * 0.3));
    QLinearGradient g(c - QPointF(r, r), c + QPointF(r, r));
    g.setColorAt(0, Lighter(metal, 0.6));
    g.setColorAt(1, Darker(metal, 0.45));
    p.setBrush(g);
    p.setPen(QPen(Darker(metal, 0.6), 0.8));
    p.drawPath(hex);
    QRadialGradient inner(c - QPointF(r * 0.2, r * 0.2), r * 0.7);
    inner.setColorAt(0, Lighter(metal, 0.5));
    inner.setColorAt(1, Darker(metal, 0.2));
    p.setBrush(inner);
    p.setPen(QPen(Darker(metal, 0.5), 0.6));
    p.drawEllipse(c, r * 0.55, r * 0.55);
    p.restore();
}

void DrawPumpkin(QPainter& p, const QPointF& c, double r, bool face) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange(235, 120, 20);
    for (int i = -2; i <= 2; ++i) {
        const double w = r * (0.55 - 0.08 * std::abs(i));
        QRadialGradient g(c + QPointF(i * r * 0.28 - r * 0.15, -r * 0.3), r * 1.2);
        g.setColorAt(0, QColor(255, 180, 70));
        g.setColorAt(1, Darker(orange, 0.35));
        p.setBrush(g);
        p.setPen(QPen(Darker(orange, 0.5), r * 0.05));
        p.drawEllipse(c + QPointF(i * r * 0.32, 0), w, r * 0.8);
    }
    p.setBrush(QColor(60, 110, 30));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(c.x() - r * 0.1, c.y() - r * 1.05, r * 0.2, r * 0.35), 2, 2);
    if (face) {
        p.setBrush(QColor(255, 230, 90));
        QPainterPath eyes;
        for (int s : {-1, 1}) {
            eyes.moveTo(c + QPointF(s * r * 0.35, -r * 0.3));
            eyes.lineTo(c + QPointF(s * r * 0.15, -r * 0.05));
            eyes.lineTo(c + QPointF(s * r * 0.55, -r * 0.05));
            eyes.closeSubpath();
        }
        p.drawPath(eyes);
        QPainterPath mouth;
        mouth.moveTo(c + QPointF(-r * 0.55, r * 0.2));
        mouth.quadTo(c + QPointF(0, r * 0.75), c + QPointF(r * 0.55, r * 0.2));
        mouth.quadTo(c + QPointF(0, r * 0.45), c + QPointF(-r * 0.55, r * 0.2));
        p.drawPath(mouth);
    }
    p.restore();
}

void DrawBat(QPainter& p, const QPointF& c, double span, double flap) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double s = span / 2;
    const double lift = (flap - 0.5) * s * 0.8;
    QPainterPath bat;
    bat.moveTo(c + QPointF(0, -s * 0.15));
    bat.quadTo(c + QPointF(-s * 0.4, -s * 0.35 - lift), c + QPointF(-s, -s * 0.2 - lift));
    bat.quadTo(c + QPointF(-s * 0.8, s * 0.05 - lift * 0.5), c + QPointF(-s * 0.65, s * 0.12 - lift * 0.3));
    bat.quadTo(c + QPointF(-s * 0.5, 0), c + QPointF(-s * 0.35, s * 0.15));
    bat.quadTo(c + QPointF(-s * 0.2, 0.05 * s), c + QPointF(0, s * 0.25));
    bat.quadTo(c + QPointF(s * 0.2, 0.05 * s), c + QPointF(s * 0.35, s * 0.15));
    bat.quadTo(c + QPointF(s * 0.5, 0), c + QPointF(s * 0.65, s * 0.12 - lift * 0.3));
    bat.quadTo(c + QPointF(s * 0.8, s * 0.05 - lift * 0.5), c + QPointF(s, -s * 0.2 - lift));
    bat.quadTo(c + QPointF(s * 0.4, -s * 0.35 - lift), c + QPointF(0, -s * 0.15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 10, 25));
    p.drawPath(bat);
    p.drawEllipse(c + QPointF(0, -s * 0.05), s * 0.12, s * 0.17);
    p.setBrush(QColor(255, 60, 30));
    p.drawEllipse(c + QPointF(-s * 0.05, -s * 0.08), s * 0.025, s * 0.025);
    p.drawEllipse(c + QPointF(s * 0.05, -s * 0.08), s * 0.025, s * 0.025);
    p.restore();
}

void DrawShamrock(QPainter& p, const QPointF& c, double r, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Darker(colour, 0.4), r * 0.08));
    p.setBrush(colour);
    for (int i = 0; i < 3; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 3;
        const QPointF leaf = c + QPointF(std::cos(a) * r * 0.45, std::sin(a) * r * 0.45);
        QPainterPath heart;
        heart.addEllipse(leaf + QPointF(std::cos(a + 1.2) * r * 0.18, std::sin(a + 1.2) * r * 0.18), r * 0.3, r * 0.3);
        heart.addEllipse(leaf + QPointF(std::cos(a - 1.2) * r * 0.18, std::sin(a - 1.2) * r * 0.18), r * 0.3, r * 0.3);
        p.drawPath(heart.simplified());
    }
    QPen stem(Darker(colour, 0.3), r * 0.14, Qt::SolidLine, Qt::RoundCap);
    p.setPen(stem);
    QPainterPath s;
    s.moveTo(c);
    s.quadTo(c + QPointF(r * 0.1, r * 0.6), c + QPointF(r * 0.35, r * 0.95));
    p.drawPath(s);
    p.restore();
}

void DrawPawPrint(QPainter& p, const QPointF& c, double r, const QColor& colour, double angle) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(c);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, r * 0.25), r * 0.5, r * 0.42);
    const double toes[4][2] = {{-0.55, -0.25}, {-0.2, -0.6}, {0.2, -0.6}, {0.55, -0.25}};
    for (const auto& t : toes) {
        p.drawEllipse(QPointF(t[0] * r, t[1] * r), r * 0.19, r * 0.24);
    }
    p.restore();
}

void DrawCherry(QPainter& p, const QPointF& c, double r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 110, 30), r * 0.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stem;
    stem.moveTo(c);
    stem.quadTo(c + QPointF(r * 0.2, -r * 1.2), c + QPointF(r * 0.9, -r * 1.6));
    p.drawPath(stem);
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.2);
    g.setColorAt(0, QColor(255, 120, 120));
    g.setColorAt(0.4, QColor(200, 10, 30));
    g.setColorAt(1, QColor(90, 0, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

void DrawCup(QPainter& p, const QPointF& c, double h, const QColor& gold) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = h * 0.7;
    QLinearGradient g(c.x() - w / 2, 0, c.x() + w / 2, 0);
    g.setColorAt(0, Darker(gold, 0.35));
    g.setColorAt(0.35, Lighter(gold, 0.55));
    g.setColorAt(0.6, gold);
    g.setColorAt(1, Darker(gold, 0.45));
    p.setBrush(g);
    p.setPen(QPen(Darker(gold, 0.55), h * 0.02));
    QPainterPath bowl;
    const double top = c.y() - h / 2;
    bowl.moveTo(c.x() - w / 2, top);
    bowl.lineTo(c.x() + w / 2, top);
    bowl.cubicTo(c.x() + w / 2, top + h * 0.45, c.x() + w * 0.15, top + h * 0.55, c.x() + w * 0.08, top + h * 0.62);
    bowl.lineTo(c.x() + w * 0.08, top + h * 0.8);
    bowl.lineTo(c.x() + w * 0.3, top + h * 0.88);
    bowl.lineTo(c.x() + w * 0.3, top + h);
    bowl.lineTo(c.x() - w * 0.3, top + h);
    bowl.lineTo(c.x() - w * 0.3, top + h * 0.88);
    bowl.lineTo(c.x() - w * 0.08, top + h * 0.8);
    bowl.lineTo(c.x() - w * 0.08, top + h * 0.62);
    bowl.cubicTo(c.x() - w * 0.15, top + h * 0.55, c.x() - w / 2, top + h * 0.45, c.x() - w / 2, top);
    p.drawPath(bowl);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(g, h * 0.06));
    p.drawArc(QRectF(c.x() - w * 0.75, top + h * 0.05, w * 0.4, h * 0.3), 90 * 16, 180 * 16);
    p.drawArc(QRectF(c.x() + w * 0.35, top + h * 0.05, w * 0.4, h * 0.3), -90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(Lighter(gold, 0.8), 200));
    p.drawEllipse(QRectF(c.x() - w / 2, top - h * 0.04, w, h * 0.08));
    p.restore();
}

void DrawCobweb(QPainter& p, const QPointF& corner, double size, int quadrant) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 230, 240, 170), 0.8));
    const double sx = (quadrant == 0 || quadrant == 3) ? 1 : -1;
    const double sy = (quadrant == 0 || quadrant == 1) ? 1 : -1;
    for (int i = 0; i <= 4; ++i) {
        const double a = i * M_PI / 8;
        p.drawLine(corner, corner + QPointF(sx * size * std::cos(a), sy * size * std::sin(a)));
    }
    for (int ring = 1; ring <= 4; ++ring) {
        const double d = size * ring / 4.5;
        QPainterPath path;
        for (int i = 0; i <= 4; ++i) {
            const double a = i * M_PI / 8;
            const QPointF pt = corner + QPointF(sx * d * std::cos(a), sy * d * std::sin(a));
            if (i == 0) {
                path.moveTo(pt);
            } else {
                const double am = (i - 0.5) * M_PI / 8;
                path.quadTo(corner + QPointF(sx * d * 0.85 * std::cos(am), sy * d * 0.85 * std::sin(am)), pt);
            }
        }
        p.drawPath(path);
    }
    p.restore();
}

void DrawTorch(QPainter& p, const QPointF& c, double h, double flicker) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 45, 25));
    QPainterPath stick;
    stick.moveTo(c + QPointF(-h * 0.08, -h * 0.1));
    stick.lineTo(c + QPointF(h * 0.08, -h * 0.1));
    stick.lineTo(c + QPointF(h * 0.04, h * 0.5));
    stick.lineTo(c + QPointF(-h * 0.04, h * 0.5));
    p.drawPath(stick);
    p.setBrush(QColor(60, 60, 65));
    p.drawRect(QRectF(c.x() - h * 0.11, c.y() - h * 0.14, h * 0.22, h * 0.08));
    QRadialGradient glow(c + QPointF(0, -h * 0.3), h * 0.5);
    glow.setColorAt(0, QColor(255, 200, 80, 120));
    glow.setColorAt(1, QColor(255, 120, 0, 0));
    p.setBrush(glow);
    p.drawEllipse(c + QPointF(0, -h * 0.3), h * 0.5, h * 0.5);
    QPainterPath flame;
    const double sway = (flicker - 0.5) * h * 0.12;
    flame.moveTo(c + QPointF(-h * 0.1, -h * 0.15));
    flame.cubicTo(c + QPointF(-h * 0.16, -h * 0.35), c + QPointF(sway, -h * 0.45),
                  c + QPointF(sway * 1.5, -h * (0.55 + 0.08 * flicker)));
    flame.cubicTo(c + QPointF(h * 0.05 + sway, -h * 0.4), c + QPointF(h * 0.16, -h * 0.3),
                  c + QPointF(h * 0.1, -h * 0.15));
    flame.closeSubpath();
    QLinearGradient fg(c + QPointF(0, -h * 0.15), c + QPointF(0, -h * 0.6));
    fg.setColorAt(0, QColor(255, 250, 180));
    fg.setColorAt(0.5, QColor(255, 170, 30));
    fg.setColorAt(1, QColor(220, 50, 0));
    p.setBrush(fg);
    p.drawPath(flame);
    p.restore();
}

void DrawMiniBoard(QPainter& p, const QRectF& r, double brightness) {
    const double cell = r.width() / 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QColor c = (x + y) % 2 ? QColor(90, 50, 20) : QColor(235, 210, 160);
            p.fillRect(QRectF(r.left() + x * cell, r.top() + y * cell * r.height() / r.width(), cell,
                              cell * r.height() / r.width()),
                       Mix(Darker(c, 0.85), c, brightness));
        }
    }
}

void DrawBanner(QPainter& p, const QRectF& r, const QColor& cloth, const QColor& trim, int emblem) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.center().x(), r.bottom() - r.width() * 0.35);
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    QLinearGradient g(r.left(), 0, r.right(), 0);
    g.setColorAt(0, Darker(cloth, 0.3));
    g.setColorAt(0.4, Lighter(cloth, 0.15));
    g.setColorAt(1, Darker(cloth, 0.35));
    p.setBrush(g);
    p.setPen(QPen(trim, 2));
    p.drawPath(path);
    p.setPen(QPen(QColor(90, 60, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() - 4, r.top()), QPointF(r.right() + 4, r.top()));
    const QPointF c(r.center().x(), r.top() + r.height() * 0.38);
    const double s = r.width() * 0.28;
    p.setPen(QPen(Darker(trim, 0.3), 1));
    p.setBrush(trim);
    if (emblem == 0) {
        QPainterPath crown;
        crown.moveTo(c + QPointF(-s, s * 0.6));
        crown.lineTo(c + QPointF(-s, -s * 0.2));
        crown.lineTo(c + QPointF(-s * 0.5, s * 0.2));
        crown.lineTo(c + QPointF(0, -s * 0.6));
        crown.lineTo(c + QPointF(s * 0.5, s * 0.2));
        crown.lineTo(c + QPointF(s, -s * 0.2));
        crown.lineTo(c + QPointF(s, s * 0.6));
        crown.closeSubpath();
        p.drawPath(crown);
    } else {
        p.drawPath(StarPath(c, s, s * 0.45, 5));
    }
    p.restore();
}

}  // namespace assets
