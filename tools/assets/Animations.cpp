// Every animation of the game. Menu buttons: "GRose" (rest 0, raised 10), "GExit" (7 / 3), "GOptions"
// (5 / 2), "GPopR"/"GPopB" (0 / 4, falling stops at 8), "GPCL"/"GPCR" (5 / 11), "GSafeMSm" (0 / 10,
// falling stops at 14), "GLarezR" (opens and closes while the pointer is over it); the mood figures
// "GPopR", "GPopW", "GPopB", "GPopF", "GPopY" stop at 0 (at rest) and 4 (arms raised); the decorations
// "GWindow" (rain at night) and "GKamin" (the fire); the message window's "GWin" and "GWon" (stop on 14),
// "GSafeMBg" and "GSafeEBg" (stop on 10), "GExit2", "GBack", "GZnak1", "GZnak2"; "GWelcome"; the options
// window's "GOptionsSm" (stops on 1 or 3) and the flags "GFEng", "GFRus", "GFDeu", "GFFra"; the account
// window's stars "StarR0", "StarY0", "StarG0" and the coin "GVyxsGIF"; the game screen's side-to-move
// indicator "GHand" (loops). All have 16 frames or more.

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <cmath>

#include "Anim.h"
#include "Decor.h"
#include "Generators.h"
#include "Paint.h"

namespace assets {

namespace {

constexpr int kFrames = 16;

// ---- the mood figures: a round draughts piece with a face, arms and legs --------------------------

void DrawFigure(QPainter& p, const QColor& colour, double lift, int frame) {
    const double jump = 10 * std::sin(lift * M_PI / 2);
    const QPointF body(40, 62 - jump);
    // Shadow on the floor, smaller while in the air.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QPointF(40, 104), 22 - jump * 0.8, 4);
    // Legs.
    p.setPen(QPen(Darker(colour, 0.55), 4, Qt::SolidLine, Qt::RoundCap));
    const double spread = 6 + 4 * lift;
    p.drawLine(body + QPointF(-8, 26), QPointF(40 - spread - 2, 100 - jump));
    p.drawLine(body + QPointF(8, 26), QPointF(40 + spread + 2, 100 - jump));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(QPointF(40 - spread - 5, 101 - jump), 6, 3.5);
    p.drawEllipse(QPointF(40 + spread + 5, 101 - jump), 6, 3.5);
    // Arms: hanging at rest, raised high at lift 1.
    const double angle = (-60 + 150 * lift) * M_PI / 180;  // from the shoulder, 0 = horizontal outwards
    p.setPen(QPen(Darker(colour, 0.4), 4, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        const QPointF shoulder = body + QPointF(side * 24, -4);
        const QPointF elbow = shoulder + QPointF(side * 11 * std::cos(angle), -11 * std::sin(angle));
        const QPointF hand = elbow + QPointF(side * 9 * std::cos(angle + 0.4 * side * 0), -9 * std::sin(angle + 0.3));
        p.drawLine(shoulder, elbow);
        p.drawLine(elbow, hand);
        p.save();
        p.setPen(QPen(Darker(colour, 0.5), 1));
        p.setBrush(QColor(250, 230, 210));
        p.drawEllipse(hand, 4, 4);
        p.restore();
    }
    // The body: a draughts piece standing up.
    QRadialGradient g(body - QPointF(9, 10), 40);
    g.setColorAt(0, Lighter(colour, 0.45));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, Darker(colour, 0.45));
    p.setBrush(g);
    p.setPen(QPen(Darker(colour, 0.6), 1.5));
    p.drawEllipse(body, 27, 29);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(Darker(colour, 0.5), 150), 1.3));
    p.drawEllipse(body, 21, 23);
    // Face.
    const bool blink = lift < 0.05 && frame == 12;
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        const QPointF eye = body + QPointF(side * 8, -7);
        p.setBrush(Qt::white);
        p.drawEllipse(eye, 5, blink ? 1 : 6);
        if (!blink) {
            p.setBrush(QColor(20, 20, 40));
            p.drawEllipse(eye + QPointF(side * 0.5, 1 - 2 * lift), 2.5, 3);
            p.setBrush(Qt::white);
            p.drawEllipse(eye + QPointF(-0.8, -0.8 - 2 * lift), 1, 1);
        }
    }
    p.setPen(QPen(QColor(60, 10, 10), 2, Qt::SolidLine, Qt::RoundCap));
    if (lift > 0.3) {
        QPainterPath mouth;
        mouth.moveTo(body + QPointF(-9, 6));
        mouth.quadTo(body + QPointF(0, 6 + 14 * lift), body + QPointF(9, 6));
        mouth.closeSubpath();
        p.setBrush(QColor(150, 20, 30));
        p.drawPath(mouth);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(body.x() - 7, body.y() + 2, 14, 8), 200 * 16, 140 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(QColor(255, 120, 120), 110));
    p.drawEllipse(body + QPointF(-14, 4), 3.5, 2.5);
    p.drawEllipse(body + QPointF(14, 4), 3.5, 2.5);
    if (lift > 0.6) {
        p.setBrush(WithAlpha(QColor(255, 230, 80), static_cast<int>(255 * (lift - 0.6) / 0.4)));
        for (int i = 0; i < 3; ++i) {
            const double a = -M_PI / 2 + (i - 1) * 0.9;
            p.drawPath(StarPath(body + QPointF(34 * std::cos(a), 34 * std::sin(a) - 10), 5, 2, 5));
        }
    }
}

Animation Figure(const QColor& colour) {
    return MakeAnimation(80, 110, kFrames, 70, [&](QPainter& p, int f) {
        DrawFigure(p, colour, Lift(f, kFrames, {{0, 0}, {4, 1}, {8, 0}}), f);
    });
}

// ---- menu buttons -----------------------------------------------------------------------------------

Animation Rose() {
    return MakeAnimation(90, 110, kFrames, 70, [](QPainter& p, int f) {
        const double lift = Lift(f, kFrames, {{0, 0}, {10, 1}});
        // Vase.
        QPainterPath vase;
        vase.moveTo(30, 70);
        vase.cubicTo(18, 86, 24, 104, 34, 106);
        vase.lineTo(56, 106);
        vase.cubicTo(66, 104, 72, 86, 60, 70);
        vase.closeSubpath();
        QLinearGradient vg(20, 0, 70, 0);
        vg.setColorAt(0, QColor(30, 60, 120));
        vg.setColorAt(0.4, QColor(120, 170, 230));
        vg.setColorAt(1, QColor(20, 40, 90));
        p.setBrush(vg);
        p.setPen(QPen(QColor(10, 20, 50), 1.2));
        p.drawPath(vase);
        // Stem and leaves.
        const QPointF head(45 + 2 * std::sin(f * 0.4) * (1 - lift), 30 - 6 * lift);
        p.setPen(QPen(QColor(40, 120, 40), 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath stem;
        stem.moveTo(45, 72);
        stem.quadTo(43, 50, head.x(), head.y() + 8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        p.setPen(QPen(QColor(20, 80, 20), 1));
        p.setBrush(QColor(60, 150, 50));
        for (int side : {-1, 1}) {
            QPainterPath leaf;
            const QPointF base(44, 58);
            leaf.moveTo(base);
            leaf.quadTo(base + QPointF(side * 10, -10 - 4 * lift), base + QPointF(side * 20, -4 - 6 * lift));
            leaf.quadTo(base + QPointF(side * 10, 4), base);
            p.drawPath(leaf);
        }
        // The bloom: petals open with the lift.
        const double open = 0.25 + 0.75 * lift;
        const int petals = 7;
        for (int ring = 2; ring >= 0; --ring) {
            const double radius = (6 + ring * 5) * (0.6 + 0.4 * open);
            for (int i = 0; i < petals; ++i) {
                const double a = i * 2 * M_PI / petals + ring * 0.45 + f * 0.02;
                const QPointF c = head + QPointF(std::cos(a) * radius * 0.55 * open, std::sin(a) * radius * 0.4 * open);
                QRadialGradient g(c, radius * 0.7);
                g.setColorAt(0, QColor(255, 90 + ring * 30, 110 + ring * 20));
                g.setColorAt(1, QColor(170 - ring * 20, 0, 30));
                p.setBrush(g);
                p.setPen(QPen(QColor(110, 0, 20), 0.6));
                p.drawEllipse(c, radius * 0.55, radius * 0.45);
            }
        }
        if (lift > 0.5) {
            p.setPen(Qt::NoPen);
            p.setBrush(WithAlpha(QColor(255, 250, 200), static_cast<int>(220 * (lift - 0.5) * 2)));
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2 + f * 0.3;
                p.drawPath(StarPath(head + QPointF(28 * std::cos(a), 22 * std::sin(a)), 4, 1.5, 4));
            }
        }
    });
}

Animation ExitDoor() {
    return MakeAnimation(68, 190, kFrames, 60, [](QPainter& p, int f) {
        const double open = Lift(f, kFrames, {{3, 1}, {7, 0}});
        const QRectF frame(4, 26, 60, 162);
        // Light behind the door.
        QLinearGradient light(frame.left(), 0, frame.right(), 0);
        light.setColorAt(0, QColor(255, 250, 200));
        light.setColorAt(1, QColor(255, 210, 120));
        p.fillRect(frame.adjusted(5, 5, -5, 0), light);
        // Frame.
        p.setPen(QPen(QColor(60, 35, 15), 5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame.adjusted(2.5, 2.5, -2.5, 2.5));
        // Door panel, narrowing as it swings open towards the viewer.
        const double w = (frame.width() - 10) * (1 - 0.8 * open);
        const double skew = 10 * open;
        QPolygonF door(
            {QPointF(frame.left() + 5, frame.top() + 5), QPointF(frame.left() + 5 + w, frame.top() + 5 - skew),
             QPointF(frame.left() + 5 + w, frame.bottom() + skew), QPointF(frame.left() + 5, frame.bottom())});
        QLinearGradient wood(frame.left(), 0, frame.left() + w, 0);
        wood.setColorAt(0, QColor(120, 70, 30));
        wood.setColorAt(1, QColor(80, 45, 20));
        p.setBrush(wood);
        p.setPen(QPen(QColor(40, 20, 5), 1.5));
        p.drawPolygon(door);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 30, 10), 1.2));
        for (int i = 0; i < 2; ++i) {
            const double top = frame.top() + 18 + i * 72;
            p.drawRect(QRectF(frame.left() + 10, top, std::max(2.0, w - 10), 55));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 190, 60));
        p.drawEllipse(QPointF(frame.left() + 5 + w - 8, frame.top() + 90), 3.5, 3.5);
        // The sign above lights up.
        const QRectF sign(8, 3, 52, 18);
        p.setBrush(Mix(QColor(20, 70, 30), QColor(40, 230, 80), open));
        p.setPen(QPen(QColor(10, 30, 10), 1.5));
        p.drawRoundedRect(sign, 3, 3);
        DrawOutlinedText(p, sign.center(), QStringLiteral("EXIT"), SansFont(12),
                         Mix(QColor(170, 200, 170), Qt::white, open), QColor(0, 40, 0), 1.5);
    });
}

void DrawGear(QPainter& p, const QPointF& c, double r, int teeth, double angle, const QColor& metal) {
    QPainterPath gear;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = angle + i * M_PI / (teeth * 2);
        const double rr = (i % 4 < 2) ? r : r * 0.8;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, r * 0.28, r * 0.28);
    gear = gear.subtracted(hole);
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    g.setColorAt(0, Lighter(metal, 0.6));
    g.setColorAt(1, Darker(metal, 0.4));
    p.setBrush(g);
    p.setPen(QPen(Darker(metal, 0.6), 1));
    p.drawPath(gear);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(Darker(metal, 0.5), 140), 1));
    p.drawEllipse(c, r * 0.55, r * 0.55);
}

Animation Options() {
    return MakeAnimation(110, 110, kFrames, 70, [](QPainter& p, int f) {
        const double lift = Lift(f, kFrames, {{2, 1}, {5, 0}});
        // A toolbox with two gears and a wrench standing in it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(55, 104), 46, 5);
        const double turn = lift * M_PI / 3;
        DrawGear(p, QPointF(40, 46 - 8 * lift), 24, 10, turn, QColor(190, 196, 205));
        DrawGear(p, QPointF(75, 38 - 12 * lift), 16, 8, -turn * 1.5 + 0.2, QColor(220, 180, 80));
        p.save();
        p.translate(88, 60 - 14 * lift);
        p.rotate(20 - 30 * lift);
        p.setBrush(QColor(170, 176, 186));
        p.setPen(QPen(QColor(70, 74, 80), 1));
        p.drawRoundedRect(QRectF(-3, -6, 6, 40), 2, 2);
        QPainterPath head;
        head.addEllipse(QPointF(0, -10), 8, 8);
        QPainterPath slot;
        slot.addRect(QRectF(-3, -20, 6, 11));
        p.drawPath(head.subtracted(slot));
        p.restore();
        QLinearGradient box(0, 62, 0, 102);
        box.setColorAt(0, QColor(210, 40, 40));
        box.setColorAt(1, QColor(120, 10, 10));
        p.setBrush(box);
        p.setPen(QPen(QColor(60, 0, 0), 1.5));
        p.drawRoundedRect(QRectF(10, 64, 90, 38), 4, 4);
        p.setBrush(QColor(150, 150, 155));
        p.drawRect(QRectF(10, 64, 90, 6));
        p.setBrush(QColor(90, 90, 95));
        p.drawRoundedRect(QRectF(45, 76, 20, 8), 2, 2);
        if (lift > 0.5) {
            p.setPen(Qt::NoPen);
            p.setBrush(WithAlpha(QColor(255, 255, 180), static_cast<int>(400 * (lift - 0.5))));
            p.drawPath(StarPath(QPointF(60, 14), 6, 2, 4, f * 0.3));
            p.drawPath(StarPath(QPointF(18, 20), 4, 1.5, 4, -f * 0.3));
        }
    });
}

Animation Computer(bool tournament) {
    return MakeAnimation(62, 96, kFrames, 60, [tournament](QPainter& p, int f) {
        const double lift = Lift(f, kFrames, {{5, 0}, {11, 1}});
        const double up = 4 * lift;
        // Desk.
        p.setPen(QPen(QColor(50, 30, 15), 1));
        p.setBrush(QColor(130, 80, 40));
        p.drawRect(QRectF(2, 70, 58, 7));
        p.setBrush(QColor(100, 60, 30));
        p.drawRect(QRectF(6, 77, 6, 18));
        p.drawRect(QRectF(50, 77, 6, 18));
        // Keyboard.
        p.setBrush(QColor(210, 210, 205));
        p.setPen(QPen(QColor(90, 90, 90), 0.8));
        p.drawRoundedRect(QRectF(10, 63, 42, 7), 1.5, 1.5);
        // Monitor.
        const QRectF screen(6, 12 - up, 50, 38);
        p.setBrush(QColor(60, 60, 66));
        p.drawRect(QRectF(27, 50 - up, 8, 10 + up));
        p.drawRoundedRect(QRectF(18, 59, 26, 4), 1.5, 1.5);
        QLinearGradient bezel(0, screen.top(), 0, screen.bottom());
        bezel.setColorAt(0, QColor(225, 225, 220));
        bezel.setColorAt(1, QColor(170, 170, 165));
        p.setBrush(bezel);
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.drawRoundedRect(screen.adjusted(-3, -3, 3, 3), 3, 3);
        p.fillRect(screen, Mix(QColor(20, 30, 40), QColor(30, 80, 160), lift));
        if (lift > 0.05) {
            const QRectF board(screen.left() + 9, screen.top() + 3, 32, 32);
            p.setOpacity(lift);
            DrawMiniBoard(p, board, lift);
            if (tournament) {
                DrawCup(p, board.center(), 22, QColor(230, 180, 40));
            } else {
                p.setPen(QPen(QColor(80, 0, 0), 0.8));
                p.setBrush(QColor(220, 30, 30));
                p.drawEllipse(QPointF(board.left() + 6, board.bottom() - 6), 3.2, 3.2);
                p.setBrush(QColor(245, 245, 240));
                p.drawEllipse(QPointF(board.right() - 6, board.top() + 6), 3.2, 3.2);
            }
            p.setOpacity(1);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Mix(QColor(60, 0, 0), QColor(40, 255, 60), lift));
        p.drawEllipse(QPointF(screen.right() - 2, screen.bottom() + 1.5), 1.3, 1.3);
    });
}

void DrawSafe(QPainter& p, const QRectF& box, double open, bool full, int frame) {
    // Body.
    QLinearGradient body(box.left(), 0, box.right(), 0);
    body.setColorAt(0, QColor(60, 66, 74));
    body.setColorAt(0.5, QColor(110, 118, 128));
    body.setColorAt(1, QColor(50, 54, 60));
    p.setBrush(body);
    p.setPen(QPen(QColor(20, 22, 26), 1.5));
    p.drawRoundedRect(box, 4, 4);
    const QRectF inside =
        box.adjusted(box.width() * 0.12, box.height() * 0.12, -box.width() * 0.12, -box.height() * 0.12);
    p.setBrush(QColor(30, 24, 20));
    p.drawRect(inside);
    if (full) {
        QRadialGradient glow(inside.center(), inside.width() * 0.7);
        glow.setColorAt(0, QColor(255, 220, 120, static_cast<int>(200 * open)));
        glow.setColorAt(1, QColor(255, 200, 80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRect(inside);
        DrawCup(p, inside.center() + QPointF(0, -open * inside.height() * 0.08), inside.height() * 0.72,
                QColor(235, 185, 40));
        if (open > 0.8) {
            p.setBrush(QColor(255, 255, 220));
            for (int i = 0; i < 3; ++i) {
                const double a = frame * 0.5 + i * 2.1;
                p.drawPath(StarPath(inside.center() + QPointF(inside.width() * 0.38 * std::cos(a),
                                                              inside.height() * 0.35 * std::sin(a)),
                                    inside.width() * 0.08, inside.width() * 0.03, 4));
            }
        }
    } else {
        DrawCobweb(p, inside.topLeft(), inside.width() * 0.5, 0);
        DrawCobweb(p, inside.topRight(), inside.width() * 0.35, 1);
    }
    // The door swings open to the left: it narrows to an edge.
    const double w = inside.width() * (1 - 0.85 * open);
    const double skew = inside.height() * 0.08 * open;
    QPolygonF door({QPointF(inside.left(), inside.top()), QPointF(inside.left() + w, inside.top() + skew),
                    QPointF(inside.left() + w, inside.bottom() - skew), QPointF(inside.left(), inside.bottom())});
    QLinearGradient dg(inside.left(), 0, inside.left() + w, 0);
    dg.setColorAt(0, QColor(140, 148, 158));
    dg.setColorAt(1, QColor(80, 86, 94));
    p.setBrush(dg);
    p.setPen(QPen(QColor(20, 22, 26), 1.2));
    p.drawPolygon(door);
    if (open < 0.6) {
        const QPointF dial(inside.left() + w * 0.55, inside.center().y());
        const double r = inside.width() * 0.2 * (1 - open);
        p.setBrush(QColor(200, 200, 190));
        p.drawEllipse(dial, r, r);
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        const double a = open * 6;
        p.drawLine(dial, dial + QPointF(r * std::cos(a), r * std::sin(a)));
    }
}

Animation SafeSmall() {
    return MakeAnimation(62, 90, kFrames, 60, [](QPainter& p, int f) {
        const double open = Lift(f, kFrames, {{0, 0}, {10, 1}, {14, 0}});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(31, 86), 28, 4);
        DrawSafe(p, QRectF(4, 20, 54, 64), open, true, f);
        // The word on top.
        p.setBrush(QColor(60, 66, 74));
        p.setPen(QPen(QColor(20, 22, 26), 1));
        p.drawRoundedRect(QRectF(14, 8, 34, 12), 2, 2);
        p.setBrush(QColor(230, 180, 50));
        p.setPen(Qt::NoPen);
        p.drawPath(StarPath(QPointF(31, 14), 5, 2, 5));
    });
}

Animation Chest() {
    return MakeAnimation(120, 100, kFrames, 70, [](QPainter& p, int f) {
        const double open = Lift(f, kFrames, {{0, 0}, {8, 1}});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(60, 94), 56, 5);
        const QRectF body(10, 50, 100, 42);
        // Treasure glow.
        if (open > 0.05) {
            QRadialGradient glow(QPointF(60, 50), 60);
            glow.setColorAt(0, QColor(255, 230, 120, static_cast<int>(220 * open)));
            glow.setColorAt(1, QColor(255, 200, 60, 0));
            p.setBrush(glow);
            p.drawEllipse(QPointF(60, 44), 58, 40);
            p.setBrush(QColor(240, 200, 60));
            p.setPen(QPen(QColor(150, 100, 10), 0.8));
            for (int i = 0; i < 9; ++i) {
                p.drawEllipse(QPointF(22 + i * 9.5, 52 - 4 * open - (i % 3) * 2 * open), 5, 3);
            }
        }
        QLinearGradient wood(0, body.top(), 0, body.bottom());
        wood.setColorAt(0, QColor(150, 80, 30));
        wood.setColorAt(1, QColor(90, 45, 15));
        p.setBrush(wood);
        p.setPen(QPen(QColor(50, 25, 5), 1.5));
        p.drawRect(body);
        p.setBrush(QColor(200, 160, 60));
        p.drawRect(QRectF(body.left() + 12, body.top(), 8, body.height()));
        p.drawRect(QRectF(body.right() - 20, body.top(), 8, body.height()));
        // Lid: an arched top that tips back.
        const double tilt = open * 0.9;
        const double lidH = 26 * std::cos(tilt) + 2;
        QPainterPath lid;
        lid.moveTo(body.left(), body.top());
        lid.lineTo(body.left(), body.top() - lidH * 0.55);
        lid.quadTo(60, body.top() - lidH * 1.35, body.right(), body.top() - lidH * 0.55);
        lid.lineTo(body.right(), body.top());
        lid.closeSubpath();
        QLinearGradient lw(0, body.top() - lidH, 0, body.top());
        lw.setColorAt(0, QColor(170, 95, 40));
        lw.setColorAt(1, QColor(110, 55, 20));
        p.setBrush(lw);
        p.setPen(QPen(QColor(50, 25, 5), 1.5));
        p.drawPath(lid.translated(0, -open * 10));
        p.setBrush(QColor(230, 190, 70));
        p.setPen(QPen(QColor(120, 80, 10), 1));
        p.drawRoundedRect(QRectF(54, body.top() - 4 - open * 10, 12, 12), 2, 2);
        (void)f;
    });
}

Animation Window() {
    const int frames = 24;
    return MakeAnimation(140, 230, frames, 80, [frames](QPainter& p, int f) {
        const QRectF glass(14, 14, 112, 196);
        QLinearGradient sky(0, glass.top(), 0, glass.bottom());
        const bool flash = f == 18 || f == 20;
        sky.setColorAt(0, flash ? QColor(210, 220, 255) : QColor(10, 16, 44));
        sky.setColorAt(1, flash ? QColor(150, 160, 210) : QColor(40, 50, 90));
        p.fillRect(glass, sky);
        // Distant roofs.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(8, 10, 20));
        QPolygonF roofs({QPointF(glass.left(), 170), QPointF(30, 150), QPointF(50, 165), QPointF(70, 140),
                         QPointF(95, 160), QPointF(110, 148), QPointF(glass.right(), 158),
                         QPointF(glass.right(), glass.bottom()), QPointF(glass.left(), glass.bottom())});
        p.drawPolygon(roofs);
        p.setBrush(QColor(255, 210, 100));
        p.drawRect(QRectF(74, 168, 5, 6));
        p.drawRect(QRectF(36, 176, 4, 5));
        if (f == 18) {
            p.setPen(QPen(QColor(255, 255, 230), 2));
            p.drawPolyline(QPolygonF({QPointF(90, 14), QPointF(80, 50), QPointF(92, 60), QPointF(76, 110)}));
        }
        // Rain: streaks falling the height of the glass once per loop, so the loop has no seam.
        Rng rng(9);
        p.setPen(QPen(QColor(170, 190, 230, 160), 1));
        for (int i = 0; i < 70; ++i) {
            const double x = glass.left() + rng.range(0, glass.width());
            const double y0 = rng.range(0, glass.height());
            const double speed = 1 + rng.below(2);
            const double y = glass.top() + std::fmod(y0 + speed * glass.height() * f / frames, glass.height());
            p.drawLine(QPointF(x, y), QPointF(x - 2, std::min(glass.bottom(), y + 9)));
        }
        // Frame and cross bars.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(235, 230, 215), 8));
        p.drawRect(glass.adjusted(-4, -4, 4, 4));
        p.setPen(QPen(QColor(235, 230, 215), 5));
        p.drawLine(QPointF(glass.center().x(), glass.top()), QPointF(glass.center().x(), glass.bottom()));
        p.drawLine(QPointF(glass.left(), 80), QPointF(glass.right(), 80));
        p.setPen(QPen(QColor(120, 110, 95), 1));
        p.drawRect(glass.adjusted(-8, -8, 8, 8));
        // Curtains.
        for (int side : {-1, 1}) {
            QPainterPath curtain;
            const double x0 = side < 0 ? 0 : 140;
            curtain.moveTo(x0, 0);
            curtain.lineTo(x0 - side * 26, 0);
            curtain.cubicTo(x0 - side * 18, 80, x0 - side * 30, 150, x0 - side * 16, 230);
            curtain.lineTo(x0, 230);
            curtain.closeSubpath();
            QLinearGradient cg(x0, 0, x0 - side * 26, 0);
            cg.setColorAt(0, QColor(110, 20, 30));
            cg.setColorAt(0.6, QColor(170, 40, 50));
            cg.setColorAt(1, QColor(120, 20, 30));
            p.setPen(QPen(QColor(70, 10, 15), 1));
            p.setBrush(cg);
            p.drawPath(curtain);
        }
    });
}

Animation Fire() {
    return MakeAnimation(70, 90, kFrames, 70, [](QPainter& p, int f) {
        // The firebox, the logs and the flames.
        QLinearGradient back(0, 0, 0, 90);
        back.setColorAt(0, QColor(20, 12, 8));
        back.setColorAt(1, QColor(60, 30, 14));
        p.fillRect(QRectF(0, 0, 70, 90), back);
        const Noise n(5);
        const double phase = f * 2 * M_PI / kFrames;
        QRadialGradient glow(QPointF(35, 80), 50);
        glow.setColorAt(0, QColor(255, 150, 40, 150 + static_cast<int>(40 * std::sin(phase * 2))));
        glow.setColorAt(1, QColor(255, 100, 20, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRect(QRectF(0, 0, 70, 90));
        const QColor layers[] = {QColor(200, 40, 0), QColor(255, 120, 10), QColor(255, 210, 60), QColor(255, 250, 200)};
        for (int layer = 0; layer < 4; ++layer) {
            QPainterPath flame;
            const double base = 78;
            const double width = 30 - layer * 6.5;
            flame.moveTo(35 - width, base);
            const int tips = 5 - layer / 2;
            for (int i = 0; i <= tips * 2; ++i) {
                const double x = 35 - width + i * width / tips;
                const bool tip = i % 2 == 1;
                const double wave = n.value(i * 3.1 + layer * 7, std::cos(phase) * 1.5 + std::sin(phase) * 1.5 + 10);
                const double height =
                    tip ? (52 - layer * 10) * (0.6 + 0.5 * wave) * (1 - std::fabs(x - 35) / 60) : 14 - layer * 2;
                flame.lineTo(x + (tip ? 3 * std::sin(phase + i) : 0), base - height);
            }
            flame.lineTo(35 + width, base);
            flame.closeSubpath();
            p.setBrush(WithAlpha(layers[layer], 230));
            p.drawPath(flame);
        }
        // Logs.
        p.setBrush(QColor(90, 50, 25));
        p.setPen(QPen(QColor(40, 20, 5), 1));
        p.save();
        p.translate(35, 82);
        p.rotate(-10);
        p.drawRoundedRect(QRectF(-30, -5, 60, 10), 4, 4);
        p.rotate(20);
        p.drawRoundedRect(QRectF(-30, -5, 60, 10), 4, 4);
        p.restore();
        p.setBrush(QColor(255, 120, 20, 180));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(35, 86), 16, 3);
    });
}

// ---- message window ----------------------------------------------------------------------------------

Animation WinCup() {
    return MakeAnimation(100, 100, kFrames, 70, [](QPainter& p, int f) {
        const double t = Lift(f, kFrames, {{0, 0}, {14, 1}});
        QRadialGradient glow(QPointF(50, 48), 48);
        glow.setColorAt(0, QColor(255, 240, 150, static_cast<int>(200 * t)));
        glow.setColorAt(1, QColor(255, 200, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(50, 48), 48, 48);
        DrawCup(p, QPointF(50, 54 - 6 * t), 62, QColor(235, 185, 40));
        p.setBrush(QColor(255, 255, 210));
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + t * M_PI;
            const double r = 20 + 24 * t;
            p.setOpacity(t);
            p.drawPath(StarPath(QPointF(50 + r * std::cos(a), 48 + r * std::sin(a)), 6, 2.2, 4, a));
        }
        p.setOpacity(1);
    });
}

Animation LostCloud() {
    return MakeAnimation(100, 100, kFrames, 70, [](QPainter& p, int f) {
        const double t = Lift(f, kFrames, {{0, 0}, {14, 1}});
        // A draughts piece that sinks under a rain cloud.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(50, 92), 30, 5);
        const QPointF piece(50, 74 + 4 * t);
        QRadialGradient g(piece - QPointF(8, 6), 40);
        g.setColorAt(0, QColor(240, 120, 120));
        g.setColorAt(1, QColor(120, 10, 10));
        p.setBrush(g);
        p.setPen(QPen(QColor(60, 0, 0), 1.2));
        p.drawEllipse(piece, 28, 14);
        p.setPen(QPen(QColor(40, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(piece + QPointF(-10, -4), piece + QPointF(-5, -2));
        p.drawLine(piece + QPointF(10, -4), piece + QPointF(5, -2));
        p.drawArc(QRectF(piece.x() - 7, piece.y() + 1, 14, 8), 20 * 16, 140 * 16);
        // Cloud and rain.
        p.setPen(Qt::NoPen);
        const QColor cloud = Mix(QColor(200, 200, 210), QColor(90, 95, 110), t);
        p.setBrush(cloud);
        for (const auto& c : {QPointF(34, 26), QPointF(50, 18), QPointF(66, 26), QPointF(50, 30)}) {
            p.drawEllipse(c, 16, 12);
        }
        Rng rng(3);
        p.setPen(QPen(QColor(80, 120, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
        const int drops = static_cast<int>(18 * t);
        for (int i = 0; i < drops; ++i) {
            const double x = rng.range(24, 76);
            const double y = 40 + std::fmod(rng.range(0, 30) + f * 4, 30);
            p.drawLine(QPointF(x, y), QPointF(x - 1.5, y + 5));
        }
    });
}

Animation SafeBig(bool full) {
    return MakeAnimation(110, 120, kFrames, 70, [full](QPainter& p, int f) {
        const double open = Lift(f, kFrames, {{0, 0}, {10, 1}, {15, 1}});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(55, 114), 50, 5);
        DrawSafe(p, QRectF(6, 6, 98, 106), open, full, f);
    });
}

Animation Sign(int kind) {
    // 0 leave (door and arrow), 1 back (curved arrow), 2 "!" in a triangle, 3 "?" in a circle.
    return MakeAnimation(80, 80, kFrames, 80, [kind](QPainter& p, int f) {
        const double phase = f * 2 * M_PI / kFrames;
        const double pulse = 0.5 + 0.5 * std::sin(phase);
        p.setPen(Qt::NoPen);
        if (kind == 0) {
            p.setBrush(QColor(120, 70, 30));
            p.setPen(QPen(QColor(50, 25, 5), 2));
            p.drawRect(QRectF(12, 10, 30, 62));
            p.setBrush(QColor(250, 240, 200));
            p.drawPolygon(QPolygonF({QPointF(42, 10), QPointF(54, 16), QPointF(54, 66), QPointF(42, 72)}));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 180, 60));
            const double x = 44 + 10 * pulse;
            p.drawPolygon(QPolygonF({QPointF(x, 34), QPointF(x + 14, 34), QPointF(x + 14, 26), QPointF(x + 28, 41),
                                     QPointF(x + 14, 56), QPointF(x + 14, 48), QPointF(x, 48)}));
        } else if (kind == 1) {
            p.save();
            p.translate(40, 40);
            p.rotate(-25 * pulse);
            QPainterPath arrow;
            arrow.arcMoveTo(QRectF(-26, -26, 52, 52), 200);
            arrow.arcTo(QRectF(-26, -26, 52, 52), 200, -250);
            p.setPen(QPen(QColor(30, 110, 220), 9, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arrow);
            const QPointF tip = arrow.pointAtPercent(0);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 110, 220));
            p.drawPolygon(QPolygonF({tip + QPointF(-12, -4), tip + QPointF(10, -8), tip + QPointF(2, 14)}));
            p.restore();
        } else if (kind == 2) {
            p.save();
            p.translate(40, 44);
            p.rotate(8 * std::sin(phase));
            QPolygonF tri({QPointF(0, -34), QPointF(34, 28), QPointF(-34, 28)});
            p.setBrush(Mix(QColor(250, 200, 0), QColor(255, 240, 80), pulse));
            p.setPen(QPen(QColor(60, 40, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolygon(tri);
            DrawOutlinedText(p, QPointF(0, 6), QStringLiteral("!"), SansFont(40), QColor(30, 20, 0), QColor(30, 20, 0),
                             0);
            p.restore();
        } else {
            const double squeeze = std::cos(phase);
            p.save();
            p.translate(40, 40);
            p.scale(std::max(0.08, std::fabs(squeeze)), 1);
            QRadialGradient g(QPointF(-8, -8), 44);
            g.setColorAt(0, QColor(120, 180, 255));
            g.setColorAt(1, QColor(20, 60, 170));
            p.setBrush(g);
            p.setPen(QPen(QColor(10, 30, 90), 2));
            p.drawEllipse(QPointF(0, 0), 34, 34);
            DrawOutlinedText(p, QPointF(0, 0), QStringLiteral("?"), SansFont(44), Qt::white, QColor(10, 30, 90), 2);
            p.restore();
        }
    });
}

Animation Welcome() {
    return MakeAnimation(100, 60, kFrames, 80, [](QPainter& p, int f) {
        const double phase = f * 2 * M_PI / kFrames;
        // Two pieces bowing to each other, with sparkles between them.
        for (int side : {-1, 1}) {
            const double bow = 0.5 + 0.5 * std::sin(phase + (side > 0 ? M_PI / 2 : 0));
            p.save();
            p.translate(50 + side * 28, 50);
            p.rotate(side * -18 * bow);
            const QColor c = side < 0 ? QColor(240, 240, 230) : QColor(210, 30, 30);
            QRadialGradient g(QPointF(-5, -20), 26);
            g.setColorAt(0, Lighter(c, 0.4));
            g.setColorAt(1, Darker(c, 0.35));
            p.setBrush(g);
            p.setPen(QPen(Darker(c, 0.6), 1));
            p.drawEllipse(QPointF(0, -18), 15, 17);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 20, 40));
            p.drawEllipse(QPointF(-5, -21), 2, 2.5);
            p.drawEllipse(QPointF(5, -21), 2, 2.5);
            p.setPen(QPen(QColor(60, 10, 10), 1.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(-5, -17, 10, 6), 200 * 16, 140 * 16);
            p.restore();
        }
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            const double a = phase + i * 2.1;
            p.setBrush(WithAlpha(QColor(255, 220, 60), static_cast<int>(140 + 110 * std::sin(a))));
            p.drawPath(StarPath(QPointF(50 + 8 * std::cos(a), 22 + 10 * std::sin(a * 0.5)), 5, 2, 5, a));
        }
    });
}

Animation SmallGear() {
    return MakeAnimation(48, 48, kFrames, 60, [](QPainter& p, int f) {
        // Turns one tooth per four frames: frames 1 and 3 both show a whole gear at ease.
        const double a = f * (2 * M_PI / 10) / 4;
        DrawGear(p, QPointF(24, 24), 20, 10, a, QColor(190, 196, 205));
        DrawGear(p, QPointF(36, 36), 9, 6, -a * 10 / 6.0 + 0.3, QColor(220, 180, 80));
    });
}

Animation WavingFlag(const QString& code) {
    QSvgRenderer svg(QStringLiteral("/usr/share/iso-flags-svg/country-4x3/%1.svg").arg(code));
    QImage flat = Canvas(48, 32);
    {
        QPainter fp(&flat);
        fp.setRenderHint(QPainter::Antialiasing);
        svg.render(&fp, QRectF(0, 0, 48, 32));
    }
    return MakeAnimation(64, 48, kFrames, 80, [flat](QPainter& p, int f) {
        const double phase = f * 2 * M_PI / kFrames;
        // Pole.
        p.setPen(Qt::NoPen);
        QLinearGradient pole(4, 0, 9, 0);
        pole.setColorAt(0, QColor(120, 90, 50));
        pole.setColorAt(1, QColor(60, 40, 20));
        p.setBrush(pole);
        p.drawRect(QRectF(5, 4, 4, 44));
        p.setBrush(QColor(230, 190, 70));
        p.drawEllipse(QPointF(7, 4), 3, 3);
        // The cloth, each column shifted and shaded by a travelling wave that grows away from the pole.
        for (int x = 0; x < flat.width(); ++x) {
            const double amp = 2.8 * x / flat.width();
            const double wave = std::sin(phase - x * 0.22);
            const double dy = amp * wave;
            const double shade = 0.85 + 0.2 * std::cos(phase - x * 0.22);
            QImage column = flat.copy(x, 0, 1, flat.height());
            p.drawImage(QPointF(9 + x, 8 + dy), column);
            p.fillRect(QRectF(9 + x, 8 + dy, 1, flat.height()),
                       shade > 1 ? QColor(255, 255, 255, static_cast<int>((shade - 1) * 400))
                                 : QColor(0, 0, 0, static_cast<int>((1 - shade) * 300)));
        }
    });
}

Animation Star(const QColor& colour) {
    return MakeAnimation(48, 48, kFrames, 70, [colour](QPainter& p, int f) {
        const double phase = f * 2 * M_PI / kFrames;
        QRadialGradient glow(QPointF(24, 24), 24);
        glow.setColorAt(0, WithAlpha(Lighter(colour, 0.5), 150 + static_cast<int>(60 * std::sin(phase))));
        glow.setColorAt(1, WithAlpha(colour, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(24, 24), 24, 24);
        p.save();
        p.translate(24, 24);
        p.scale(std::max(0.15, std::fabs(std::cos(phase / 2))), 1);
        QRadialGradient g(QPointF(-5, -6), 22);
        g.setColorAt(0, Lighter(colour, 0.7));
        g.setColorAt(1, Darker(colour, 0.35));
        p.setBrush(g);
        p.setPen(QPen(Darker(colour, 0.6), 1));
        p.drawPath(StarPath(QPointF(0, 1), 19, 8, 5));
        p.restore();
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawPath(StarPath(QPointF(15 + 18 * (f % 8) / 8.0, 12), 3, 0.8, 4));
    });
}

Animation Coin() {
    return MakeAnimation(96, 96, kFrames, 70, [](QPainter& p, int f) {
        const double phase = f * 2 * M_PI / kFrames;
        const double sx = std::cos(phase);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(48, 90), 30, 4);
        p.save();
        p.translate(48, 46);
        // Edge thickness shows while the coin is turned.
        const double w = std::max(0.06, std::fabs(sx)) * 38;
        p.setBrush(QColor(170, 120, 20));
        p.drawEllipse(QPointF(sx >= 0 ? -3 * (1 - std::fabs(sx)) : 3 * (1 - std::fabs(sx)), 0),
                      w + 3 * (1 - std::fabs(sx)), 38);
        QRadialGradient g(QPointF(-10 * sx, -12), 50);
        g.setColorAt(0, QColor(255, 240, 150));
        g.setColorAt(0.5, QColor(235, 185, 40));
        g.setColorAt(1, QColor(150, 100, 10));
        p.setBrush(g);
        p.setPen(QPen(QColor(120, 80, 10), 1.5));
        p.drawEllipse(QPointF(0, 0), w, 38);
        p.scale(std::max(0.06, std::fabs(sx)), 1);
        p.setPen(QPen(QColor(150, 100, 10), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 30, 30);
        DrawOutlinedText(p, QPointF(0, 1), QStringLiteral("V"), SerifFont(40), QColor(255, 230, 120),
                         QColor(120, 80, 10), 2);
        p.restore();
    });
}

// ---- the side-to-move indicator of the game screen: a hand pointing right, nudging to and fro --------

Animation PointingHand() {
    return MakeAnimation(32, 32, kFrames, 60, [](QPainter& p, int f) {
        const double dx = 4 * std::sin(f * 2 * M_PI / kFrames);
        p.translate(dx, 0);
        const QColor skin(250, 218, 180);
        const QColor line(110, 60, 20);
        QPainterPath hand;
        hand.addRoundedRect(QRectF(3, 11, 14, 14), 4, 4);        // the palm
        hand.addRoundedRect(QRectF(12, 11, 17, 5.5), 2.7, 2.7);  // the index finger
        for (int i = 0; i < 3; ++i) {
            hand.addRoundedRect(QRectF(12, 16 + i * 3.2, 7.5, 3.6), 1.8, 1.8);  // the folded fingers
        }
        hand.addRoundedRect(QRectF(6, 7, 5, 7), 2.5, 2.5);  // the thumb
        QLinearGradient g(0, 8, 0, 27);
        g.setColorAt(0, Lighter(skin, 0.3));
        g.setColorAt(1, Darker(skin, 0.2));
        p.setBrush(g);
        p.setPen(QPen(line, 1.2));
        p.drawPath(hand.simplified());
        p.setPen(QPen(WithAlpha(line, 150), 0.8));
        for (int i = 1; i < 3; ++i) {
            p.drawLine(QPointF(13, 16 + i * 3.2), QPointF(18.5, 16 + i * 3.2));
        }
        // A cuff.
        p.setPen(QPen(QColor(20, 40, 110), 1));
        p.setBrush(QColor(60, 100, 200));
        p.drawRoundedRect(QRectF(0, 12, 4, 12), 1.5, 1.5);
    });
}

}  // namespace

void AddAnimations(Catalog& catalog) {
    catalog.addAnimation(QStringLiteral("GPopR"), Figure(QColor(214, 30, 30)));
    catalog.addAnimation(QStringLiteral("GPopW"), Figure(QColor(240, 238, 228)));
    catalog.addAnimation(QStringLiteral("GPopB"), Figure(QColor(36, 70, 190)));
    catalog.addAnimation(QStringLiteral("GPopF"), Figure(QColor(150, 66, 170)));
    catalog.addAnimation(QStringLiteral("GPopY"), Figure(QColor(236, 190, 64)));
    catalog.addAnimation(QStringLiteral("GRose"), Rose());
    catalog.addAnimation(QStringLiteral("GExit"), ExitDoor());
    catalog.addAnimation(QStringLiteral("GOptions"), Options());
    catalog.addAnimation(QStringLiteral("GPCL"), Computer(false));
    catalog.addAnimation(QStringLiteral("GPCR"), Computer(true));
    catalog.addAnimation(QStringLiteral("GSafeMSm"), SafeSmall());
    catalog.addAnimation(QStringLiteral("GLarezR"), Chest());
    catalog.addAnimation(QStringLiteral("GWindow"), Window());
    catalog.addAnimation(QStringLiteral("GKamin"), Fire());
    catalog.addAnimation(QStringLiteral("GWin"), WinCup());
    catalog.addAnimation(QStringLiteral("GWon"), LostCloud());
    catalog.addAnimation(QStringLiteral("GSafeMBg"), SafeBig(true));
    catalog.addAnimation(QStringLiteral("GSafeEBg"), SafeBig(false));
    catalog.addAnimation(QStringLiteral("GExit2"), Sign(0));
    catalog.addAnimation(QStringLiteral("GBack"), Sign(1));
    catalog.addAnimation(QStringLiteral("GZnak1"), Sign(2));
    catalog.addAnimation(QStringLiteral("GZnak2"), Sign(3));
    catalog.addAnimation(QStringLiteral("GWelcome"), Welcome());
    catalog.addAnimation(QStringLiteral("GOptionsSm"), SmallGear());
    catalog.addAnimation(QStringLiteral("GFEng"), WavingFlag(QStringLiteral("gb")));
    catalog.addAnimation(QStringLiteral("GFRus"), WavingFlag(QStringLiteral("ru")));
    catalog.addAnimation(QStringLiteral("GFDeu"), WavingFlag(QStringLiteral("de")));
    catalog.addAnimation(QStringLiteral("GFFra"), WavingFlag(QStringLiteral("fr")));
    catalog.addAnimation(QStringLiteral("StarR0"), Star(QColor(230, 40, 40)));
    catalog.addAnimation(QStringLiteral("StarY0"), Star(QColor(240, 200, 30)));
    catalog.addAnimation(QStringLiteral("StarG0"), Star(QColor(40, 190, 60)));
    catalog.addAnimation(QStringLiteral("GVyxsGIF"), Coin());
    catalog.addAnimation(QStringLiteral("GHand"), PointingHand());
}

}  // namespace assets
