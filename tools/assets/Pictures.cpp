// The still pictures: the two menu backgrounds "FonB" (theme 0) and "FonG" (theme 1), the caption
// pictures "CAPVEL" + E/R/D/F + Y/G, "Logo", the 48 x 48 side icons, the lamps, the faces, the dragging
// cursor "CURSOR1", and the pictures of the club windows (the scroll "GSvitokBg", "BGAccount", the
// currency pictures, the profile icons, the photo frame and the no-photo pictures, "AdvButR"/"AdvButG").

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <cmath>

#include "Decor.h"
#include "Generators.h"
#include "Paint.h"

namespace assets {

namespace {

const QString kImg = QStringLiteral("img");

// ---- the menu screen ----------------------------------------------------------------------------------

struct RoomColours {
    QColor wall, wallPattern, wainscot, floorLight, floorDark, rug, rugBorder, panel;
};

void DrawFireplace(QPainter& p) {
    // The firebox opening 420..490 x 273..363 is where the fire animation plays.
    const QRectF surround(392, 232, 126, 136);
    const QImage stone = WithBlocks(GraniteTexture(126, 136, QColor(170, 150, 130), QColor(110, 95, 80), 71),
                                    QColor(90, 78, 66), 30, 14, 71);
    p.drawImage(surround.topLeft(), stone);
    p.setPen(QPen(QColor(60, 50, 40), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(surround);
    // Mantel shelf.
    QLinearGradient mantel(0, 222, 0, 236);
    mantel.setColorAt(0, QColor(140, 90, 50));
    mantel.setColorAt(1, QColor(80, 45, 20));
    p.fillRect(QRectF(382, 222, 146, 14), mantel);
    p.setPen(QPen(QColor(40, 20, 5), 1));
    p.drawRect(QRectF(382, 222, 146, 14));
    // Opening with an arch.
    QPainterPath opening;
    opening.moveTo(416, 366);
    opening.lineTo(416, 284);
    opening.quadTo(455, 262, 494, 284);
    opening.lineTo(494, 366);
    opening.closeSubpath();
    p.setBrush(QColor(25, 15, 10));
    p.setPen(QPen(QColor(50, 40, 30), 3));
    p.drawPath(opening);
    // Candlesticks and a clock on the mantel.
    for (double x : {396.0, 514.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 170, 60));
        p.drawRect(QRectF(x - 3, 206, 6, 16));
        p.setBrush(QColor(250, 245, 230));
        p.drawRect(QRectF(x - 2.5, 192, 5, 14));
        p.setBrush(QColor(255, 200, 60));
        p.drawEllipse(QPointF(x, 188), 2.5, 4);
    }
    p.setBrush(QColor(110, 60, 25));
    p.setPen(QPen(QColor(50, 25, 5), 1));
    p.drawRoundedRect(QRectF(440, 186, 30, 36), 6, 6);
    p.setBrush(QColor(245, 240, 220));
    p.drawEllipse(QPointF(455, 201), 10, 10);
    p.setPen(QPen(QColor(20, 20, 20), 1.4));
    p.drawLine(QPointF(455, 201), QPointF(455, 194));
    p.drawLine(QPointF(455, 201), QPointF(460, 203));
}

QImage MenuBackground(const RoomColours& c, std::uint32_t seed) {
    QImage image = Canvas(900, 600, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Wall with a damask pattern.
    p.drawImage(0, 0, CloudTexture(900, 300, Darker(c.wall, 0.08), Lighter(c.wall, 0.06), seed, 2.0));
    p.setPen(Qt::NoPen);
    for (int y = 10; y < 300; y += 50) {
        for (int x = ((y / 50) % 2) * 30; x < 900; x += 60) {
            p.setBrush(WithAlpha(c.wallPattern, 90));
            p.drawPath(StarPath(QPointF(x, y), 9, 3.5, 4));
            p.drawEllipse(QPointF(x, y), 2.5, 2.5);
        }
    }
    QLinearGradient ceilingShade(0, 0, 0, 300);
    ceilingShade.setColorAt(0, QColor(0, 0, 0, 120));
    ceilingShade.setColorAt(0.4, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 900, 300), ceilingShade);
    // Wainscot panels and a dado rail.
    p.drawImage(0, 300, WoodTexture(900, 80, Lighter(c.wainscot, 0.15), Darker(c.wainscot, 0.2), seed + 1, 1.4));
    p.setBrush(Qt::NoBrush);
    for (int x = 10; x < 900; x += 110) {
        DrawBevel(p, QRectF(x, 312, 96, 58), 2, QColor(255, 255, 255, 80), QColor(0, 0, 0, 120), true);
    }
    p.fillRect(QRectF(0, 296, 900, 8), Darker(c.wainscot, 0.3));
    p.fillRect(QRectF(0, 296, 900, 2), Lighter(c.wainscot, 0.4));
    // Floor: planks running away from the viewer.
    const QImage planks = WoodTexture(900, 220, c.floorLight, c.floorDark, seed + 2, 0.7, true);
    p.drawImage(0, 380, planks);
    p.setPen(QPen(QColor(30, 15, 5, 160), 1.2));
    for (int i = -12; i <= 12; ++i) {
        p.drawLine(QPointF(450 + i * 40, 380), QPointF(450 + i * 95, 600));
    }
    for (double y : {410.0, 450.0, 505.0, 570.0}) {
        p.drawLine(QPointF(0, y), QPointF(900, y));
    }
    QLinearGradient floorShade(0, 380, 0, 600);
    floorShade.setColorAt(0, QColor(0, 0, 0, 110));
    floorShade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 380, 900, 220), floorShade);
    // A rug in front of the fireplace.
    p.setPen(QPen(c.rugBorder, 6));
    p.setBrush(c.rug);
    p.drawEllipse(QPointF(455, 470), 250, 62);
    p.setPen(QPen(WithAlpha(c.rugBorder, 180), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(455, 470), 228, 52);
    p.drawEllipse(QPointF(455, 470), 120, 26);
    DrawFireplace(p);
    // A glow from the fire on the floor.
    QRadialGradient glow(QPointF(455, 380), 220);
    glow.setColorAt(0, QColor(255, 170, 60, 70));
    glow.setColorAt(1, QColor(255, 140, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(455, 380), 220, 120);
    // Shelf with the side icons: a panel at the right.
    QPainterPath panel;
    panel.addRoundedRect(QRectF(726, 0, 172, 326), 10, 10);
    DrawSoftShadow(p, panel, 3, 3, 6, 120);
    p.setBrush(WithAlpha(c.panel, 170));
    p.setPen(QPen(WithAlpha(Lighter(c.panel, 0.5), 200), 2));
    p.drawPath(panel);
    // A frame for the caption.
    QPainterPath plaque;
    plaque.addRoundedRect(QRectF(146, 2, 608, 66), 12, 12);
    DrawSoftShadow(p, plaque, 3, 4, 6, 110);
    QLinearGradient pg(0, 2, 0, 68);
    pg.setColorAt(0, WithAlpha(Lighter(c.panel, 0.3), 150));
    pg.setColorAt(1, WithAlpha(Darker(c.panel, 0.3), 150));
    p.setBrush(pg);
    p.setPen(QPen(QColor(220, 180, 80), 2));
    p.drawPath(plaque);
    // The window's sill.
    p.fillRect(QRectF(0, 236, 152, 8), QColor(220, 214, 200));
    p.fillRect(QRectF(0, 244, 152, 3), QColor(120, 110, 95));
    p.end();
    return image;
}

// ---- captions -----------------------------------------------------------------------------------------

QImage Caption(int language, bool yellow) {
    static const char* const kTitles[] = {"Korvel", "Корвель", "Korvel", "Korvel"};
    static const char* const kSubtitles[] = {"Russian draughts", "Русские шашки", "Russische Dame", "Dames russes"};
    QImage image = Canvas(600, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = yellow ? QColor(210, 20, 20) : QColor(20, 150, 40);
    const QColor outline = yellow ? QColor(255, 230, 60) : QColor(240, 250, 200);
    const QColor sub = yellow ? QColor(160, 40, 0) : QColor(10, 90, 30);
    QFont title = ComicFont(46);
    QPainterPath path = TextPath(QString::fromUtf8(kTitles[language]), title, QPointF(0, 0));
    const double titleWidth = path.boundingRect().width();
    QFont subtitle = ComicFont(24);
    subtitle.setItalic(true);
    QPainterPath subPath = TextPath(QString::fromUtf8(kSubtitles[language]), subtitle, QPointF(0, 0));
    const double gap = 22;
    const double total = titleWidth + gap + subPath.boundingRect().width();
    const double left = (600 - total) / 2;
    path.translate(left + titleWidth / 2, 30);
    subPath.translate(left + titleWidth + gap + subPath.boundingRect().width() / 2, 34);
    DrawSoftShadow(p, path, 2, 3, 3, 150);
    QLinearGradient g(0, 8, 0, 52);
    g.setColorAt(0, Lighter(fill, 0.35));
    g.setColorAt(1, Darker(fill, 0.25));
    p.strokePath(path, QPen(outline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(Darker(fill, 0.5), 1.5));
    p.fillPath(path, g);
    p.strokePath(subPath, QPen(outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(subPath, sub);
    // A small piece on each side of the title.
    for (int side : {-1, 1}) {
        const QPointF c(side < 0 ? left - 26 : left + total + 26, 30);
        if (c.x() < 14 || c.x() > 586) {
            continue;
        }
        QRadialGradient pg(c - QPointF(4, 4), 16);
        pg.setColorAt(0, Lighter(fill, 0.5));
        pg.setColorAt(1, Darker(fill, 0.4));
        p.setBrush(pg);
        p.setPen(QPen(outline, 2));
        p.drawEllipse(c, 12, 12);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Darker(fill, 0.5), 1));
        p.drawEllipse(c, 8, 8);
    }
    return image;
}

// ---- icons ----------------------------------------------------------------------------------------------

QImage Icon(int size, const std::function<void(QPainter&)>& paint) {
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

void Glossy(QPainter& p, const QRectF& r, const QColor& colour, bool round = true) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Lighter(colour, 0.35));
    g.setColorAt(1, Darker(colour, 0.35));
    p.setBrush(g);
    p.setPen(QPen(Darker(colour, 0.55), 1.5));
    if (round) {
        p.drawEllipse(r);
    } else {
        p.drawRoundedRect(r, r.width() * 0.2, r.width() * 0.2);
    }
    QLinearGradient shine(r.topLeft(), QPointF(r.left(), r.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.setPen(Qt::NoPen);
    const QRectF top(r.left() + r.width() * 0.12, r.top() + 2, r.width() * 0.76, r.height() * 0.5);
    round ? p.drawEllipse(top) : p.drawRoundedRect(top, 4, 4);
}

void Globe(QPainter& p, const QPointF& c, double r) {
    QRadialGradient sea(c - QPointF(r * 0.35, r * 0.35), r * 1.5);
    sea.setColorAt(0, QColor(120, 190, 255));
    sea.setColorAt(1, QColor(10, 60, 150));
    p.setBrush(sea);
    p.setPen(QPen(QColor(10, 40, 100), 1.2));
    p.drawEllipse(c, r, r);
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r, r);
    p.setClipPath(clip);
    p.setBrush(QColor(60, 160, 60));
    p.setPen(QPen(QColor(30, 100, 30), 0.8));
    QPainterPath land;
    land.moveTo(c + QPointF(-r * 0.7, -r * 0.5));
    land.cubicTo(c + QPointF(-r * 0.2, -r * 0.9), c + QPointF(r * 0.1, -r * 0.3), c + QPointF(-r * 0.2, 0));
    land.cubicTo(c + QPointF(-r * 0.4, r * 0.4), c + QPointF(-r * 0.1, r * 0.8), c + QPointF(-r * 0.5, r * 0.6));
    land.cubicTo(c + QPointF(-r * 0.9, r * 0.2), c + QPointF(-r, -r * 0.2), c + QPointF(-r * 0.7, -r * 0.5));
    p.drawPath(land);
    QPainterPath land2;
    land2.moveTo(c + QPointF(r * 0.3, -r * 0.7));
    land2.cubicTo(c + QPointF(r * 0.9, -r * 0.6), c + QPointF(r * 0.8, r * 0.1), c + QPointF(r * 0.5, r * 0.3));
    land2.cubicTo(c + QPointF(r * 0.3, r * 0.1), c + QPointF(r * 0.1, -r * 0.3), c + QPointF(r * 0.3, -r * 0.7));
    p.drawPath(land2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
    p.drawLine(c + QPointF(-r * 0.9, -r * 0.45), c + QPointF(r * 0.9, -r * 0.45));
    p.drawLine(c + QPointF(-r * 0.9, r * 0.45), c + QPointF(r * 0.9, r * 0.45));
    p.restore();
    QRadialGradient shine(c - QPointF(r * 0.4, r * 0.45), r * 0.6);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r, r);
}

void Person(QPainter& p, const QRectF& r, const QColor& shirt, const QColor& hair, bool woman) {
    const QPointF head(r.center().x(), r.top() + r.height() * 0.36);
    const double hr = r.width() * 0.2;
    QPainterPath body;
    body.moveTo(r.left() + r.width() * 0.12, r.bottom());
    body.cubicTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.62, r.right() - r.width() * 0.12,
                 r.top() + r.height() * 0.62, r.right() - r.width() * 0.12, r.bottom());
    body.closeSubpath();
    p.setBrush(shirt);
    p.setPen(QPen(Darker(shirt, 0.5), 1));
    p.drawPath(body);
    if (woman) {
        p.setBrush(hair);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(head.x() - hr * 1.25, head.y() - hr * 1.1, hr * 2.5, hr * 2.7), hr, hr);
    }
    p.setBrush(QColor(250, 215, 180));
    p.setPen(QPen(QColor(150, 100, 70), 0.8));
    p.drawEllipse(head, hr, hr * 1.1);
    p.setBrush(hair);
    p.setPen(Qt::NoPen);
    p.drawChord(QRectF(head.x() - hr * 1.05, head.y() - hr * 1.2, hr * 2.1, hr * 1.6), 0, 180 * 16);
}

QImage Lamp(const QColor& colour) {
    return Icon(24, [&](QPainter& p) {
        QRadialGradient halo(QPointF(12, 12), 12);
        halo.setColorAt(0, WithAlpha(colour, 160));
        halo.setColorAt(1, WithAlpha(colour, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(QPointF(12, 12), 12, 12);
        QRadialGradient g(QPointF(9, 8), 11);
        g.setColorAt(0, Lighter(colour, 0.8));
        g.setColorAt(0.5, colour);
        g.setColorAt(1, Darker(colour, 0.45));
        p.setBrush(g);
        p.setPen(QPen(Darker(colour, 0.6), 1));
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.setBrush(QColor(255, 255, 255, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(9.5, 9), 2.5, 2);
    });
}

QImage Badge(const QColor& colour, const QString& glyph, double glyphSize = 18) {
    return Icon(32, [&](QPainter& p) {
        Glossy(p, QRectF(2, 2, 28, 28), colour, false);
        DrawOutlinedText(p, QPointF(16, 16.5), glyph, SansFont(glyphSize), Qt::white, Darker(colour, 0.6), 1.5);
    });
}

QImage Cursor() {
    QImage image = Icon(32, [](QPainter& p) {
        // A closed hand holding a piece.
        QRadialGradient piece(QPointF(13, 21), 12);
        piece.setColorAt(0, QColor(255, 255, 255, 200));
        piece.setColorAt(1, QColor(160, 160, 160, 200));
        p.setBrush(QColor(250, 220, 190));
        p.setPen(QPen(QColor(60, 30, 10), 1.3));
        QPainterPath hand;
        hand.addRoundedRect(QRectF(7, 9, 18, 14), 5, 5);
        for (int i = 0; i < 4; ++i) {
            hand.addRoundedRect(QRectF(8 + i * 4.3, 5, 4.6, 9), 2.3, 2.3);
        }
        hand.addRoundedRect(QRectF(3, 12, 8, 5), 2.5, 2.5);
        p.drawPath(hand.simplified());
        p.setPen(QPen(QColor(60, 30, 10), 0.8));
        for (int i = 1; i < 4; ++i) {
            p.drawLine(QPointF(8 + i * 4.3, 7), QPointF(8 + i * 4.3, 12));
        }
    });
    image.setText(QStringLiteral("HotSpot"), QStringLiteral("16,14"));
    return image;
}

QImage Scroll() {
    QImage image = Canvas(630, 500);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(50, 34, 530, 432);
    QImage paper = CloudTexture(530, 432, QColor(244, 228, 186), QColor(222, 196, 140), 88, 1.4);
    QPainterPath edge;
    edge.addRoundedRect(sheet, 6, 6);
    DrawSoftShadow(p, edge, 4, 5, 8, 120);
    p.save();
    p.setClipPath(edge);
    p.drawImage(sheet.topLeft(), paper);
    QRadialGradient vignette(sheet.center(), 340);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(110, 70, 20, 110));
    p.fillRect(sheet, vignette);
    p.restore();
    for (double y : {34.0, 466.0}) {
        QLinearGradient roll(0, y - 18, 0, y + 18);
        roll.setColorAt(0, QColor(170, 130, 70));
        roll.setColorAt(0.4, QColor(250, 236, 200));
        roll.setColorAt(1, QColor(150, 110, 50));
        p.setBrush(roll);
        p.setPen(QPen(QColor(100, 70, 30), 1.5));
        p.drawRoundedRect(QRectF(34, y - 18, 562, 36), 18, 18);
        for (double x : {26.0, 604.0}) {
            QRadialGradient knob(QPointF(x - 3, y - 4), 14);
            knob.setColorAt(0, QColor(200, 140, 70));
            knob.setColorAt(1, QColor(90, 50, 15));
            p.setBrush(knob);
            p.drawEllipse(QPointF(x, y), 12, 14);
        }
    }
    return image;
}

QImage PhotoFrame() {
    QImage image = Canvas(240, 290);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRect(QRectF(0, 0, 240, 290));
    QPainterPath hole;
    hole.addRect(QRectF(20, 20, 200, 250));
    frame = frame.subtracted(hole);
    QLinearGradient gold(0, 0, 240, 290);
    gold.setColorAt(0, QColor(255, 230, 140));
    gold.setColorAt(0.3, QColor(200, 150, 40));
    gold.setColorAt(0.6, QColor(250, 210, 100));
    gold.setColorAt(1, QColor(140, 90, 20));
    p.fillPath(frame, gold);
    p.setPen(QPen(QColor(110, 70, 10), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 238, 288));
    p.drawRect(QRectF(20, 20, 200, 250));
    p.setPen(QPen(QColor(255, 240, 180, 180), 1));
    p.drawRect(QRectF(8, 8, 224, 274));
    p.setPen(QPen(QColor(120, 80, 10, 200), 1));
    p.drawRect(QRectF(14, 14, 212, 262));
    for (const QPointF& c : {QPointF(10, 10), QPointF(230, 10), QPointF(10, 280), QPointF(230, 280)}) {
        p.setBrush(QColor(255, 235, 150));
        p.setPen(QPen(QColor(120, 80, 10), 1));
        p.drawPath(StarPath(c, 8, 3, 4));
    }
    return image;
}

QImage NoPhoto(bool woman) {
    QImage image = Canvas(200, 250);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 250);
    bg.setColorAt(0, woman ? QColor(250, 220, 235) : QColor(210, 225, 250));
    bg.setColorAt(1, woman ? QColor(220, 170, 200) : QColor(150, 175, 220));
    p.fillRect(QRectF(0, 0, 200, 250), bg);
    Person(p, QRectF(20, 40, 160, 210), woman ? QColor(200, 90, 140) : QColor(60, 90, 170),
           woman ? QColor(120, 60, 30) : QColor(70, 50, 30), woman);
    DrawOutlinedText(p, QPointF(100, 22), QStringLiteral("?"), SansFont(26), Qt::white, QColor(80, 80, 110), 2);
    return image;
}

QImage AccountBackground() {
    QImage image = CloudTexture(730, 610, QColor(90, 100, 220), QColor(110, 200, 230), 99, 3.0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(5);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(rng.range(0, 730), rng.range(0, 610));
        p.setPen(QPen(QColor(255, 255, 255, 40), 2));
        p.setBrush(QColor(255, 255, 255, 25));
        p.drawEllipse(c, 16, 16);
        p.drawEllipse(c, 10, 10);
    }
    return image;
}

QImage CoinPicture(bool treasure) {
    return Icon(128, [treasure](QPainter& p) {
        auto coin = [&](const QPointF& c, double r) {
            QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.4);
            g.setColorAt(0, QColor(255, 240, 150));
            g.setColorAt(0.5, QColor(235, 185, 40));
            g.setColorAt(1, QColor(150, 100, 10));
            p.setBrush(g);
            p.setPen(QPen(QColor(120, 80, 10), 1.5));
            p.drawEllipse(c, r, r);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(150, 100, 10), 1.5));
            p.drawEllipse(c, r * 0.8, r * 0.8);
            DrawOutlinedText(p, c, QStringLiteral("V"), SerifFont(r * 1.1), QColor(255, 230, 120), QColor(120, 80, 10),
                             1.5);
        };
        if (!treasure) {
            coin(QPointF(64, 64), 56);
            return;
        }
        // A pile of coins in front of an open sack.
        QRadialGradient sack(QPointF(54, 50), 70);
        sack.setColorAt(0, QColor(200, 160, 100));
        sack.setColorAt(1, QColor(120, 80, 40));
        p.setBrush(sack);
        p.setPen(QPen(QColor(70, 40, 15), 1.5));
        QPainterPath bag;
        bag.moveTo(40, 30);
        bag.cubicTo(0, 60, 10, 118, 64, 118);
        bag.cubicTo(118, 118, 128, 60, 88, 30);
        bag.closeSubpath();
        p.drawPath(bag);
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(64, 30), 26, 8);
        for (int i = 0; i < 4; ++i) {
            coin(QPointF(30 + i * 22, 100 - (i % 2) * 8), 16);
        }
        coin(QPointF(64, 84), 18);
    });
}

void AddProfileIcons(Catalog& catalog) {
    struct Item {
        const char* name;
        QColor colour;
        const char* glyph;
    };
    const Item items[] = {
        {"GAcName1", QColor(60, 120, 200), ""},
        {"GAcName2", QColor(90, 90, 180), ""},
        {"GAcAbout", QColor(40, 150, 160), "i"},
        {"GAcTelephone", QColor(40, 160, 70), "\u260E"},
        {"GAcEMail", QColor(200, 120, 30), "@"},
        {"GAcWebSite", QColor(30, 110, 200), "www"},
        {"GAcSkype", QColor(0, 160, 230), "S"},
        {"GAcOK", QColor(240, 130, 20), "ok"},
        {"GAcVK", QColor(70, 110, 160), "vk"},
        {"GAcTelegram", QColor(40, 160, 220), "\u27A4"},
        {"GAcFaceBook", QColor(60, 90, 160), "f"},
        {"GAcTwitter", QColor(30, 160, 240), "t"},
        {"GAcInstagramm", QColor(190, 50, 140), "\u25CE"},
        {"GAcYouTube", QColor(220, 30, 30), "\u25B6"},
    };
    for (const Item& item : items) {
        const QString glyph = QString::fromUtf8(item.glyph);
        QImage icon;
        if (glyph.isEmpty()) {
            icon = Icon(32, [&](QPainter& p) {
                Glossy(p, QRectF(2, 2, 28, 28), item.colour, false);
                Person(p, QRectF(7, 6, 18, 22), QColor(250, 250, 250), QColor(60, 40, 20), false);
            });
        } else {
            icon = Badge(item.colour, glyph, glyph.size() > 2 ? 10 : 17);
        }
        catalog.addPng(kImg, QString::fromLatin1(item.name), icon);
    }
}

QImage Logo() {
    return Icon(72, [](QPainter& p) {
        QRadialGradient g(QPointF(30, 30), 44);
        g.setColorAt(0, QColor(255, 120, 120));
        g.setColorAt(0.5, QColor(200, 20, 20));
        g.setColorAt(1, QColor(100, 0, 0));
        p.setBrush(QColor(0, 0, 0, 80));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(38, 42), 30, 28);
        p.setBrush(g);
        p.setPen(QPen(QColor(255, 220, 90), 2.5));
        p.drawEllipse(QPointF(36, 40), 30, 28);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 220, 90, 180), 1.2));
        p.drawEllipse(QPointF(36, 40), 22, 20);
        QPainterPath crown;
        crown.moveTo(20, 46);
        crown.lineTo(18, 26);
        crown.lineTo(28, 36);
        crown.lineTo(36, 20);
        crown.lineTo(44, 36);
        crown.lineTo(54, 26);
        crown.lineTo(52, 46);
        crown.closeSubpath();
        QLinearGradient gold(0, 20, 0, 46);
        gold.setColorAt(0, QColor(255, 245, 160));
        gold.setColorAt(1, QColor(200, 140, 20));
        p.setBrush(gold);
        p.setPen(QPen(QColor(110, 60, 0), 1.2));
        p.drawPath(crown);
        DrawOutlinedText(p, QPointF(36, 56), QStringLiteral("K"), SerifFont(14), QColor(255, 230, 120),
                         QColor(90, 0, 0), 1.5);
    });
}

}  // namespace

void AddPictures(Catalog& catalog) {
    catalog.addJpeg(
        kImg, QStringLiteral("FonB"),
        MenuBackground({QColor(40, 90, 110), QColor(150, 220, 200), QColor(60, 70, 90), QColor(150, 110, 70),
                        QColor(100, 65, 35), QColor(30, 80, 60), QColor(200, 170, 80), QColor(20, 50, 80)},
                       1));
    catalog.addJpeg(
        kImg, QStringLiteral("FonG"),
        MenuBackground({QColor(150, 50, 40), QColor(250, 210, 120), QColor(110, 60, 30), QColor(170, 120, 70),
                        QColor(110, 70, 35), QColor(150, 30, 30), QColor(240, 200, 80), QColor(110, 40, 20)},
                       2));
    static const char kLetters[] = "ERDF";
    for (int language = 0; language < 4; ++language) {
        for (bool yellow : {false, true}) {
            catalog.addPng(kImg,
                           QStringLiteral("CAPVEL") + QLatin1Char(kLetters[language]) +
                               (yellow ? QLatin1Char('Y') : QLatin1Char('G')),
                           Caption(language, yellow));
        }
    }
    catalog.addPng(kImg, QStringLiteral("Logo"), Logo());
    catalog.addPng(kImg, QStringLiteral("Earth48"), Icon(48, [](QPainter& p) { Globe(p, QPointF(24, 24), 21); }));
    catalog.addPng(kImg, QStringLiteral("GChat048"), Icon(48, [](QPainter& p) {
                       for (int i = 0; i < 2; ++i) {
                           const QRectF r = i == 0 ? QRectF(2, 4, 32, 24) : QRectF(14, 18, 32, 24);
                           const QColor c = i == 0 ? QColor(60, 140, 230) : QColor(250, 190, 40);
                           QPainterPath bubble;
                           bubble.addRoundedRect(r, 9, 9);
                           QPainterPath tail;
                           tail.moveTo(r.left() + (i ? 22 : 8), r.bottom() - 2);
                           tail.lineTo(r.left() + (i ? 28 : 4), r.bottom() + 7);
                           tail.lineTo(r.left() + (i ? 14 : 16), r.bottom() - 2);
                           tail.closeSubpath();
                           p.setBrush(c);
                           p.setPen(QPen(Darker(c, 0.5), 1.2));
                           p.drawPath(bubble.united(tail));
                           p.setPen(Qt::NoPen);
                           p.setBrush(QColor(255, 255, 255, 220));
                           for (int d = 0; d < 3; ++d) {
                               p.drawEllipse(QPointF(r.left() + 9 + d * 7, r.center().y()), 2.2, 2.2);
                           }
                       }
                   }));
    catalog.addPng(kImg, QStringLiteral("Android"), Icon(48, [](QPainter& p) {
                       Glossy(p, QRectF(12, 2, 24, 44), QColor(120, 190, 40), false);
                       p.fillRect(QRectF(15, 8, 18, 30), QColor(20, 40, 20));
                       DrawMiniBoard(p, QRectF(16, 15, 16, 16));
                       p.setBrush(QColor(230, 240, 220));
                       p.setPen(Qt::NoPen);
                       p.drawEllipse(QPointF(24, 42), 2, 2);
                   }));
    catalog.addPng(kImg, QStringLiteral("Windows"), Icon(48, [](QPainter& p) {
                       p.setBrush(QColor(200, 200, 205));
                       p.setPen(QPen(QColor(80, 80, 85), 1.2));
                       p.drawRoundedRect(QRectF(3, 6, 42, 30), 3, 3);
                       p.fillRect(QRectF(6, 9, 36, 24), QColor(40, 90, 170));
                       DrawMiniBoard(p, QRectF(14, 10, 20, 20));
                       p.setBrush(QColor(150, 150, 155));
                       p.drawRect(QRectF(20, 36, 8, 6));
                       p.drawRoundedRect(QRectF(12, 42, 24, 4), 2, 2);
                   }));
    catalog.addPng(kImg, QStringLiteral("Account48"), Icon(48, [](QPainter& p) {
                       Glossy(p, QRectF(2, 2, 44, 44), QColor(70, 120, 200));
                       Person(p, QRectF(10, 8, 28, 36), QColor(250, 250, 250), QColor(70, 50, 30), false);
                   }));
    catalog.addPng(kImg, QStringLiteral("Stat48"), Icon(48, [](QPainter& p) {
                       p.setBrush(QColor(250, 250, 245));
                       p.setPen(QPen(QColor(90, 90, 90), 1.2));
                       p.drawRoundedRect(QRectF(3, 3, 42, 42), 5, 5);
                       const QColor colours[] = {QColor(230, 60, 60), QColor(240, 190, 40), QColor(60, 170, 70),
                                                 QColor(60, 120, 220)};
                       const double heights[] = {14, 24, 19, 32};
                       for (int i = 0; i < 4; ++i) {
                           Glossy(p, QRectF(8 + i * 9, 40 - heights[i], 7, heights[i]), colours[i], false);
                       }
                       p.setPen(QPen(QColor(60, 60, 60), 1.5));
                       p.drawLine(QPointF(6, 41), QPointF(43, 41));
                   }));
    catalog.addPng(kImg, QStringLiteral("WTour48"), Icon(48, [](QPainter& p) {
                       Globe(p, QPointF(24, 28), 18);
                       DrawCup(p, QPointF(24, 20), 30, QColor(240, 190, 40));
                   }));
    catalog.addPng(kImg, QStringLiteral("Help48"), Icon(48, [](QPainter& p) {
                       Glossy(p, QRectF(3, 3, 42, 42), QColor(40, 150, 90));
                       DrawOutlinedText(p, QPointF(24, 24), QStringLiteral("?"), SansFont(30), Qt::white,
                                        QColor(10, 70, 30), 2);
                   }));
    catalog.addPng(kImg, QStringLiteral("Store48"), Icon(48, [](QPainter& p) {
                       p.setBrush(Qt::NoBrush);
                       p.setPen(QPen(QColor(120, 60, 20), 3));
                       p.drawArc(QRectF(15, 4, 18, 18), 0, 180 * 16);
                       Glossy(p, QRectF(6, 14, 36, 32), QColor(240, 140, 30), false);
                       p.setPen(Qt::NoPen);
                       p.setBrush(Qt::white);
                       p.drawPath(StarPath(QPointF(24, 30), 9, 4, 5));
                   }));
    catalog.addPng(kImg, QStringLiteral("Attention48"), Icon(48, [](QPainter& p) {
                       QPolygonF tri({QPointF(24, 4), QPointF(45, 42), QPointF(3, 42)});
                       p.setBrush(QColor(250, 200, 0));
                       p.setPen(QPen(QColor(80, 50, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                       p.drawPolygon(tri);
                       DrawOutlinedText(p, QPointF(24, 28), QStringLiteral("!"), SansFont(26), QColor(40, 20, 0),
                                        QColor(40, 20, 0), 0);
                   }));
    catalog.addPng(kImg, QStringLiteral("LampR24"), Lamp(QColor(230, 30, 30)));
    catalog.addPng(kImg, QStringLiteral("LampY24"), Lamp(QColor(250, 200, 20)));
    catalog.addPng(kImg, QStringLiteral("LampG24"), Lamp(QColor(30, 200, 50)));
    catalog.addPng(kImg, QStringLiteral("FaceMan16"), Icon(16, [](QPainter& p) {
                       Person(p, QRectF(0, 0, 16, 16), QColor(50, 90, 200), QColor(80, 50, 20), false);
                   }));
    catalog.addPng(kImg, QStringLiteral("FaceWoman16"), Icon(16, [](QPainter& p) {
                       Person(p, QRectF(0, 0, 16, 16), QColor(220, 80, 150), QColor(150, 80, 20), true);
                   }));
    catalog.addPng(kImg, QStringLiteral("CURSOR1"), Cursor());
    for (bool green : {false, true}) {
        catalog.addPng(kImg, green ? QStringLiteral("AdvButG") : QStringLiteral("AdvButR"),
                       Icon(51, [green](QPainter& p) {
                           Glossy(p, QRectF(3, 3, 45, 45), green ? QColor(40, 180, 60) : QColor(220, 40, 40));
                           p.setPen(Qt::NoPen);
                           p.setBrush(QColor(255, 250, 200));
                           p.drawPath(StarPath(QPointF(25.5, 26), 15, 6.5, 5));
                       }));
    }
    for (int i = 0; i < 2; ++i) {
        catalog.addPng(kImg, QStringLiteral("Sprite%1").arg(i + 1), Icon(16, [i](QPainter& p) {
                           const QColor c = i == 0 ? QColor(255, 220, 60) : QColor(120, 220, 255);
                           p.setPen(QPen(Darker(c, 0.5), 1));
                           p.setBrush(c);
                           p.drawPath(StarPath(QPointF(8, 8.5), 7.5, 3, 5));
                       }));
    }
    catalog.addPng(kImg, QStringLiteral("GSvitokBg"), Scroll());
    catalog.addJpeg(kImg, QStringLiteral("BGAccount"), AccountBackground());
    catalog.addPng(kImg, QStringLiteral("GVyxs128"), CoinPicture(false));
    catalog.addPng(kImg, QStringLiteral("GVyxsT128"), CoinPicture(true));
    catalog.addPng(kImg, QStringLiteral("GAcFrame"), PhotoFrame());
    catalog.addPng(kImg, QStringLiteral("GAcNoM"), NoPhoto(false));
    catalog.addPng(kImg, QStringLiteral("GAcNoF"), NoPhoto(true));
    AddProfileIcons(catalog);
}

}  // namespace assets
