#include "Boards.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Decor.h"
#include "Paint.h"
#include "presentation/BoardGeometry.h"

namespace assets {

using korvel::BoardGeometry;
using korvel::TBoardGeometry;

namespace {

using TextureFn = std::function<QImage(int, int, std::uint32_t)>;

struct PerspectiveShape {
    const TBoardGeometry* g = nullptr;
    double cx = 0;      // the axis of symmetry
    double slope = 0;   // dx/dy of the field's left edge
    double top = 0;     // y of the body's far edge
    double bottom = 0;  // y of the body's near edge
    double sideMargin = 0;
    double thickness = 0;  // front face
    double fieldLeftAt(double y) const { return g->FieldLeft + slope * (y - g->RowLineY[0]); }
    double bodyLeftAt(double y) const { return fieldLeftAt(y) - sideMargin; }
    double mirror(double x) const { return 2 * cx - x; }
    QPolygonF body() const {
        return QPolygonF({QPointF(bodyLeftAt(top), top), QPointF(mirror(bodyLeftAt(top)), top),
                          QPointF(mirror(bodyLeftAt(bottom)), bottom), QPointF(bodyLeftAt(bottom), bottom)});
    }
    QPolygonF front() const {
        return QPolygonF({QPointF(bodyLeftAt(bottom), bottom), QPointF(mirror(bodyLeftAt(bottom)), bottom),
                          QPointF(mirror(bodyLeftAt(bottom)), bottom + thickness),
                          QPointF(bodyLeftAt(bottom), bottom + thickness)});
    }
    QPolygonF field() const {
        const auto& L = g->RowLineLeft;
        const auto& Y = g->RowLineY;
        return QPolygonF(
            {QPointF(L[0], Y[0]), QPointF(mirror(L[0]), Y[0]), QPointF(mirror(L[8]), Y[8]), QPointF(L[8], Y[8])});
    }
};

// How one style looks.
struct Look {
    TextureFn light;
    TextureFn dark;
    TextureFn frame;
    QColor frameLight;
    QColor frameShadow;
    QColor labelFill;
    QColor labelOutline;
    QColor side;                     // front face of a perspective board
    QColor inlay = Qt::transparent;  // a thin line around the field
    std::function<void(QPainter&, const QRectF& frameRect, const QRectF& field)> decorateFlat;
    std::function<void(QPainter&, const PerspectiveShape&)> decoratePerspective;
    std::function<void(QPainter&, const QRectF& cell, bool dark, std::uint32_t seed)> decorateCell;
};

Look MakeLook(TextureFn light, TextureFn dark, TextureFn frame, QColor frameLight, QColor frameShadow, QColor labelFill,
              QColor labelOutline, QColor side, QColor inlay = Qt::transparent) {
    Look look;
    look.light = std::move(light);
    look.dark = std::move(dark);
    look.frame = std::move(frame);
    look.frameLight = frameLight;
    look.frameShadow = frameShadow;
    look.labelFill = labelFill;
    look.labelOutline = labelOutline;
    look.side = side;
    look.inlay = inlay;
    return look;
}

TextureFn Marble(QColor base, QColor vein, double scale = 1.0, double angle = 0.6) {
    return [=](int w, int h, std::uint32_t seed) { return MarbleTexture(w, h, base, vein, seed, scale, angle); };
}
TextureFn Wood(QColor light, QColor dark, double rings = 1.0, bool vertical = false) {
    return [=](int w, int h, std::uint32_t seed) { return WoodTexture(w, h, light, dark, seed, rings, vertical); };
}
TextureFn Metal(QColor base, bool vertical = false) {
    return [=](int w, int h, std::uint32_t seed) { return MetalTexture(w, h, base, seed, vertical); };
}
TextureFn Granite(QColor base, QColor speck) {
    return [=](int w, int h, std::uint32_t seed) { return GraniteTexture(w, h, base, speck, seed); };
}
TextureFn Sand(QColor base) {
    return [=](int w, int h, std::uint32_t seed) { return SandTexture(w, h, base, seed); };
}
TextureFn Cloud(QColor a, QColor b, double scale = 1.0) {
    return [=](int w, int h, std::uint32_t seed) { return CloudTexture(w, h, a, b, seed, scale); };
}
// A texture with stone blocks drawn over it.
TextureFn Blocks(TextureFn inner, QColor mortar, int bw, int bh) {
    return [=](int w, int h, std::uint32_t seed) { return WithBlocks(inner(w, h, seed), mortar, bw, bh, seed); };
}
// Diamond plate for the nuts and bolts board.
TextureFn DiamondPlate(QColor base) {
    return [=](int w, int h, std::uint32_t seed) {
        QImage img = MetalTexture(w, h, base, seed);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int y = 0; y < h + 20; y += 14) {
            for (int x = (y / 14 % 2) * 10; x < w + 20; x += 20) {
                p.save();
                p.translate(x, y);
                p.rotate((y / 14 + x / 20) % 2 == 0 ? 35 : -35);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 0, 70));
                p.drawRoundedRect(QRectF(-6 + 1, -1.5 + 1, 12, 3), 1.5, 1.5);
                p.setBrush(QColor(255, 255, 255, 90));
                p.drawRoundedRect(QRectF(-6, -1.5, 12, 3), 1.5, 1.5);
                p.restore();
            }
        }
        return img;
    };
}
// Horizontal bands of colours with a zig-zag between them, in the manner of woven cloth.
TextureFn Kente() {
    return [](int w, int h, std::uint32_t seed) {
        const QColor colours[] = {QColor(232, 180, 30), QColor(30, 120, 50), QColor(190, 40, 30), QColor(25, 20, 15)};
        QImage img = Canvas(w, h);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const int band = 9;
        for (int y = 0; y < h; y += band) {
            p.fillRect(0, y, w, band, colours[(y / band) % 4]);
        }
        for (int x = 0; x < w; x += 22) {
            const QColor c = colours[(x / 22 + 2) % 4];
            for (int y = 0; y < h; y += 36) {
                QPolygonF diamond(
                    {QPointF(x + 11, y + 4), QPointF(x + 18, y + 18), QPointF(x + 11, y + 32), QPointF(x + 4, y + 18)});
                p.setPen(QPen(Darker(c, 0.4), 1));
                p.setBrush(c);
                p.drawPolygon(diamond);
            }
        }
        const Noise n(seed);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const double t = (n.value(x / 1.5, y / 1.5) - 0.5) * 0.25;
                QColor c = Darker(QColor::fromRgba(line[x]), 0.45);  // subdued, so the labels stand out
                c = t > 0 ? Lighter(c, t) : Darker(c, -t);
                line[x] = c.rgba();
            }
        }
        return img;
    };
}

// The 320 x 320 playing field: 64 inlaid squares cut from the two textures at varied places.
QImage RenderField(const Look& look, int style) {
    const int big = 520;
    const QImage lightTex = look.light(big, big, 1000 + style * 17);
    const QImage darkTex = look.dark(big, big, 2000 + style * 31);
    QImage field = Canvas(320, 320, Qt::black);
    QPainter p(&field);
    Rng rng(77 + style);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool dark = (r + c) % 2 == 1;  // rows and columns 3..10: r + c odd is dark as well
            const QImage& tex = dark ? darkTex : lightTex;
            const int ox = rng.below(big - 40);
            const int oy = rng.below(big - 40);
            const QRectF cell(c * 40, r * 40, 40, 40);
            p.drawImage(cell.topLeft(), tex, QRect(ox, oy, 40, 40));
            if (look.decorateCell) {
                look.decorateCell(p, cell, dark, rng.next());
            }
            // Each square is a separate inlaid tile: a light upper-left edge, a darker lower-right edge.
            p.fillRect(QRectF(cell.left(), cell.top(), 40, 1), QColor(255, 255, 255, dark ? 45 : 70));
            p.fillRect(QRectF(cell.left(), cell.top() + 1, 1, 39), QColor(255, 255, 255, dark ? 35 : 55));
            p.fillRect(QRectF(cell.left() + 1, cell.bottom() - 1, 39, 1), QColor(0, 0, 0, 70));
            p.fillRect(QRectF(cell.right() - 1, cell.top() + 1, 1, 38), QColor(0, 0, 0, 60));
        }
    }
    return field;
}

QString LetterLabel(int index, bool reversed) { return QString(QChar(reversed ? 'H' - index : 'A' + index)); }
// Row index 0 is the far row (board row 3).
QString DigitLabel(int rowIndex, bool reversed) { return QString::number(reversed ? rowIndex + 1 : 8 - rowIndex); }

// Draws a label centred on `centre`, kept inside `strip` with a pixel to spare.
void DrawLabel(QPainter& p, const QString& text, QPointF centre, const QFont& font, const Look& look,
               const QRectF& strip) {
    QPainterPath path = TextPath(text, font, centre);
    const QRectF b = path.boundingRect().adjusted(-1.5, -1.5, 1.5, 1.5);
    QPointF shift(0, 0);
    if (b.left() < strip.left()) shift.rx() = strip.left() - b.left();
    if (b.right() > strip.right()) shift.rx() = strip.right() - b.right();
    if (b.top() < strip.top()) shift.ry() = strip.top() - b.top();
    if (b.bottom() > strip.bottom()) shift.ry() = strip.bottom() - b.bottom();
    path.translate(shift);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path, QPen(look.labelOutline, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, look.labelFill);
    p.restore();
}

// ---------------------------------------------------------------------------------------------------
// Flat boards

QImage RenderFlat(int style, const Look& look, bool reversed) {
    const TBoardGeometry& g = BoardGeometry(style);
    const int size = g.ImageWidth;
    QImage image = look.frame(size, g.ImageHeight, 3000 + style);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frameRect(0, 0, size, g.ImageHeight);
    const QRectF field(g.FieldLeft, g.FieldTop, 320, 320);
    const int border = g.FieldLeft;
    DrawBevel(p, frameRect, std::max(2, border / 6), look.frameLight, look.frameShadow);
    if (look.inlay.alpha() > 0 && border >= 18) {
        const double d = border * 0.45;
        p.setPen(QPen(look.inlay, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frameRect.adjusted(d, d, -d, -d));
    }
    if (look.decorateFlat) {
        look.decorateFlat(p, frameRect, field);
    }
    DrawBevel(p, field.adjusted(-3, -3, 3, 3), 3, look.frameLight, look.frameShadow, true);
    p.drawImage(field.topLeft(), RenderField(look, style));

    const QRect letters = LettersStripRect(style);
    const QRect digits = DigitsStripRect(style);
    const double letterSize = std::min(16.0, letters.height() * 0.95);
    const double digitSize = std::min(16.0, std::max(10.0, digits.width() * 1.15));
    const QFont letterFont = SansFont(letterSize);
    const QFont digitFont = SansFont(digitSize);
    for (int i = 0; i < 8; ++i) {
        DrawLabel(p, LetterLabel(i, reversed), QPointF(korvel::CellLeft(g, i + 3) + 20, letters.center().y() + 0.5),
                  letterFont, look, letters);
        DrawLabel(p, DigitLabel(i, reversed), QPointF(digits.center().x() + 0.5, korvel::CellTop(g, i + 3) + 20),
                  digitFont, look, digits);
    }
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Perspective boards

namespace {

constexpr int kPerspectiveLetterHeight = 18;

PerspectiveShape ShapeOf(int style) {
    const TBoardGeometry& g = BoardGeometry(style);
    PerspectiveShape s;
    s.g = &g;
    s.cx = g.FieldLeft + g.TopLineWidth / 2.0;
    s.slope = static_cast<double>(g.RowLineLeft[8] - g.FieldLeft) / (g.RowLineY[8] - g.RowLineY[0]);
    s.top = std::max(1.0, g.RowLineY[0] - 14.0);
    const double lettersBottom = g.LettersY + kPerspectiveLetterHeight;
    const double bottomMargin = std::max(24.0, lettersBottom + 3 - g.RowLineY[8]);
    s.bottom = g.RowLineY[8] + bottomMargin;
    s.thickness = std::clamp(g.ImageHeight - 1 - s.bottom, 0.0, 16.0);
    s.sideMargin = std::min(26.0, s.fieldLeftAt(s.bottom) - 2);
    return s;
}

// Maps the flat field into the row bands: each band's top and bottom lines are cut into eight equal parts
// and a pixel's place across the band is read along the line between them.
void DrawPerspectiveField(QImage& target, const PerspectiveShape& s, const QImage& field) {
    const TBoardGeometry& g = *s.g;
    const QImage src = field.convertToFormat(QImage::Format_ARGB32);
    auto sample = [&](double u, double v) {
        u = std::clamp(u - 0.5, 0.0, 318.999);
        v = std::clamp(v - 0.5, 0.0, 318.999);
        const int x0 = static_cast<int>(u);
        const int y0 = static_cast<int>(v);
        const double fx = u - x0;
        const double fy = v - y0;
        auto px = [&](int x, int y) { return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x]; };
        const QRgb a = px(x0, y0), b = px(x0 + 1, y0), c = px(x0, y0 + 1), d = px(x0 + 1, y0 + 1);
        auto ch = [&](int (*f)(QRgb)) {
            return (f(a) * (1 - fx) + f(b) * fx) * (1 - fy) + (f(c) * (1 - fx) + f(d) * fx) * fy;
        };
        return std::array<double, 3>{ch(qRed), ch(qGreen), ch(qBlue)};
    };
    for (int y = g.RowLineY[0]; y < g.RowLineY[8]; ++y) {
        const double yc = y + 0.5;
        int k = 0;
        while (k < 7 && yc >= g.RowLineY[k + 1]) {
            ++k;
        }
        const double t = (yc - g.RowLineY[k]) / (g.RowLineY[k + 1] - g.RowLineY[k]);
        const double left = g.RowLineLeft[k] + (g.RowLineLeft[k + 1] - g.RowLineLeft[k]) * t;
        const double right = s.mirror(left);
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = static_cast<int>(std::floor(left)); x <= static_cast<int>(std::ceil(right)); ++x) {
            if (x < 0 || x >= target.width()) {
                continue;
            }
            const double coverage = std::clamp(std::min(x + 1 - left, right - x), 0.0, 1.0);
            if (coverage <= 0) {
                continue;
            }
            const double u = (x + 0.5 - left) / (right - left) * 320.0;
            const double v = (k + t) * 40.0;
            const auto c = sample(u, v);
            const QRgb under = line[x];
            auto blend = [&](double f, int b) {
                return static_cast<int>(std::lround(f * coverage + b * (1 - coverage)));
            };
            line[x] = qRgba(blend(c[0], qRed(under)), blend(c[1], qGreen(under)), blend(c[2], qBlue(under)), 255);
        }
    }
}

// Magenta where the picture is transparent; no other pixel is exactly magenta.
QImage OnMagenta(const QImage& image) {
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(in[x]) < 128) {
                o[x] = qRgb(255, 0, 255);
            } else {
                QRgb c = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
                if (c == qRgb(255, 0, 255)) {
                    c = qRgb(254, 0, 255);
                }
                o[x] = c;
            }
        }
    }
    return out;
}

QImage RenderPerspective(int style, const Look& look, bool reversed) {
    const TBoardGeometry& g = BoardGeometry(style);
    const PerspectiveShape s = ShapeOf(style);
    QImage image = Canvas(g.ImageWidth, g.ImageHeight);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath bodyPath;
        bodyPath.addPolygon(s.body());
        bodyPath.closeSubpath();
        const QImage frameTex = look.frame(g.ImageWidth, g.ImageHeight, 3000 + style);
        p.save();
        p.setClipPath(bodyPath);
        p.drawImage(0, 0, frameTex);
        p.restore();
        // Front face, darker towards its foot.
        QLinearGradient front(0, s.bottom, 0, s.bottom + s.thickness);
        front.setColorAt(0, look.side);
        front.setColorAt(1, Darker(look.side, 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(front);
        p.drawPolygon(s.front());
        p.setPen(QPen(Lighter(look.side, 0.3), 1));
        p.drawLine(QPointF(s.bodyLeftAt(s.bottom), s.bottom + 0.5),
                   QPointF(s.mirror(s.bodyLeftAt(s.bottom)), s.bottom + 0.5));
        // Rim of the body: light along the far and left edges, shadow along the right.
        const QPolygonF b = s.body();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(WithAlpha(look.frameLight, 200), 2));
        p.drawLine(b[0] + QPointF(1, 1), b[1] + QPointF(-1, 1));
        p.drawLine(b[0] + QPointF(1, 1), b[3] + QPointF(1, 0));
        p.setPen(QPen(WithAlpha(look.frameShadow, 200), 2));
        p.drawLine(b[1] + QPointF(-1, 1), b[2] + QPointF(-1, 0));
        if (look.inlay.alpha() > 0) {
            const QPolygonF f = s.field();
            const double d = 9;
            QPolygonF inlay({f[0] + QPointF(-d - 2 * d * s.slope * 0, -d), f[1] + QPointF(d, -d),
                             f[2] + QPointF(d + 4, d), f[3] + QPointF(-d - 4, d)});
            p.setPen(QPen(look.inlay, 1.5));
            p.drawPolygon(inlay);
        }
        if (look.decoratePerspective) {
            look.decoratePerspective(p, s);
        }
        // Groove around the field.
        p.setPen(QPen(WithAlpha(look.frameShadow, 230), 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolygon(s.field());
        p.setPen(QPen(WithAlpha(look.frameLight, 160), 1));
        p.drawPolygon(s.field().translated(0.5, 3.5));
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    DrawPerspectiveField(image, s, RenderField(look, style));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect letters = LettersStripRect(style);
        const QRect digits = DigitsStripRect(style);
        const QFont letterFont = SansFont(15);
        const auto& L = g.RowLineLeft;
        const double nearWidth = s.mirror(L[8]) - L[8];
        for (int i = 0; i < 8; ++i) {
            const double x = L[8] + (i + 0.5) * nearWidth / 8;
            DrawLabel(p, LetterLabel(i, reversed), QPointF(x, letters.center().y() + 0.5), letterFont, look, letters);
            const double band = g.RowLineY[i + 1] - g.RowLineY[i];
            const QFont digitFont = SansFont(std::clamp(band * 0.42, 11.0, 16.0));
            const double yc = (g.RowLineY[i] + g.RowLineY[i + 1]) / 2.0;
            const double edge = s.fieldLeftAt(yc);
            const QRectF bounds = TextPath(DigitLabel(i, reversed), digitFont, QPointF()).boundingRect();
            DrawLabel(p, DigitLabel(i, reversed), QPointF(edge - 5 - bounds.width() / 2, yc), digitFont, look, digits);
        }
    }
    return OnMagenta(image);
}

// ---------------------------------------------------------------------------------------------------
// The styles

void FlatRivets(QPainter& p, const QRectF& frame, const QRectF&, const QColor& metal, double inset, double r) {
    const double l = frame.left() + inset, t = frame.top() + inset, rr = frame.right() - inset,
                 b = frame.bottom() - inset;
    for (const QPointF& c : {QPointF(l, t), QPointF(rr, t), QPointF(l, b), QPointF(rr, b)}) {
        DrawRivet(p, c, r, metal);
    }
    for (int i = 1; i < 4; ++i) {
        const double x = l + (rr - l) * i / 4;
        const double y = t + (b - t) * i / 4;
        DrawRivet(p, QPointF(x, t), r * 0.8, metal);
        DrawRivet(p, QPointF(rr, y), r * 0.8, metal);
    }
}

// Points along the body's rim at a distance from the field edge (0 = on the field edge).
QPointF RimPoint(const PerspectiveShape& s, double across, double along, bool rightSide) {
    const double y = s.g->RowLineY[0] + (s.g->RowLineY[8] - s.g->RowLineY[0]) * along;
    const double x = s.fieldLeftAt(y) - across;
    return QPointF(rightSide ? s.mirror(x) : x, y);
}

std::array<QPointF, 4> BodyCorners(const PerspectiveShape& s, double inset) {
    const QPolygonF b = s.body();
    return {b[0] + QPointF(inset, inset * 0.7), b[1] + QPointF(-inset, inset * 0.7),
            b[2] + QPointF(-inset, -inset * 0.7), b[3] + QPointF(inset, -inset * 0.7)};
}

Look StyleLook(int style) {
    Look look;
    switch (style) {
        case 0:  // 2D The Green marble (own)
            look = MakeLook(Marble(QColor(222, 236, 218), QColor(130, 175, 140)),
                            Marble(QColor(30, 92, 58), QColor(200, 235, 210), 0.8, 0.9),
                            Marble(QColor(18, 64, 40), QColor(110, 170, 130), 1.2), QColor(170, 215, 180),
                            QColor(5, 25, 14), QColor(242, 214, 117), QColor(40, 26, 0), QColor(20, 60, 35));
            break;
        case 1:
        case 8:  // The Dark blue marble
            look =
                MakeLook(Marble(QColor(216, 222, 234), QColor(130, 146, 180)),
                         Marble(QColor(27, 42, 92), QColor(160, 180, 228), 0.9, 1.0),
                         Marble(QColor(16, 27, 64), QColor(90, 112, 176), 1.3), QColor(150, 170, 220), QColor(4, 8, 24),
                         QColor(240, 230, 200), QColor(10, 14, 40), QColor(14, 22, 52), QColor(200, 170, 90));
            break;
        case 2:
        case 9:  // The Green marble: malachite bands on the dark squares
            look = MakeLook(Marble(QColor(228, 239, 224), QColor(120, 166, 138)),
                            Wood(QColor(44, 160, 104), QColor(8, 78, 50), 0.45),
                            Wood(QColor(20, 110, 70), QColor(4, 50, 30), 0.6), QColor(120, 210, 160), QColor(2, 28, 16),
                            QColor(255, 236, 170), QColor(0, 40, 20), QColor(8, 60, 38), QColor(214, 180, 90));
            break;
        case 3:  // Turquoise marble
            look = MakeLook(Marble(QColor(230, 244, 241), QColor(140, 201, 192)),
                            Marble(QColor(28, 140, 138), QColor(214, 245, 240), 0.8, 1.1),
                            Marble(QColor(14, 94, 94), QColor(120, 200, 196), 1.2), QColor(150, 230, 225),
                            QColor(2, 40, 40), QColor(255, 255, 255), QColor(0, 60, 60), QColor(10, 70, 70));
            break;
        case 4:
        case 12:  // Maple
            look = MakeLook(Wood(QColor(240, 214, 160), QColor(212, 174, 110), 1.0),
                            Wood(QColor(190, 128, 62), QColor(132, 80, 34), 0.9),
                            Wood(QColor(112, 70, 40), QColor(58, 34, 18), 1.3, true), QColor(190, 140, 90),
                            QColor(30, 16, 6), QColor(255, 230, 170), QColor(50, 25, 5), QColor(80, 48, 24),
                            QColor(230, 200, 130));
            break;
        case 5:
        case 13:  // Mahogany
            look = MakeLook(Wood(QColor(236, 206, 160), QColor(206, 168, 118), 1.1),
                            Wood(QColor(128, 48, 26), QColor(72, 22, 10), 0.8),
                            Wood(QColor(104, 36, 18), QColor(50, 14, 6), 1.2, true), QColor(190, 100, 70),
                            QColor(25, 5, 0), QColor(236, 200, 110), QColor(40, 10, 0), QColor(70, 22, 10),
                            QColor(217, 180, 90));
            break;
        case 6:  // Metal
            look = MakeLook(Metal(QColor(200, 204, 210)), Metal(QColor(74, 80, 90)), Metal(QColor(122, 128, 136), true),
                            QColor(235, 240, 245), QColor(30, 32, 36), QColor(20, 24, 30), QColor(220, 226, 232),
                            QColor(70, 74, 80));
            look.decorateFlat = [](QPainter& p, const QRectF& frame, const QRectF& field) {
                FlatRivets(p, frame, field, QColor(170, 176, 184), 13.5, 4);
            };
            break;
        case 7:  // Sansshit: sandstone and terracotta
            look = MakeLook(Sand(QColor(232, 211, 162)), Granite(QColor(160, 82, 45), QColor(100, 48, 24)),
                            Sand(QColor(190, 150, 96)), QColor(245, 225, 180), QColor(80, 50, 20), QColor(110, 50, 20),
                            QColor(250, 235, 200), QColor(130, 90, 50));
            break;
        case 10:  // Grey marble
            look = MakeLook(Marble(QColor(238, 238, 238), QColor(150, 150, 150)),
                            Marble(QColor(74, 74, 78), QColor(210, 210, 210), 0.9, 1.0),
                            Marble(QColor(46, 46, 48), QColor(140, 140, 140), 1.3), QColor(200, 200, 200),
                            QColor(10, 10, 10), QColor(245, 245, 245), QColor(20, 20, 20), QColor(36, 36, 38),
                            QColor(190, 190, 190));
            break;
        case 11:  // New marble: cream and rosso with a black frame veined in gold
            look =
                MakeLook(Marble(QColor(243, 231, 211), QColor(200, 160, 120)),
                         Marble(QColor(122, 42, 42), QColor(231, 185, 168), 0.9, 0.8),
                         Marble(QColor(26, 26, 26), QColor(184, 155, 94), 1.1), QColor(120, 110, 90), QColor(0, 0, 0),
                         QColor(230, 200, 120), QColor(30, 20, 0), QColor(20, 20, 20), QColor(200, 170, 100));
            break;
        case 14:  // Burmese metal: brass and bronze
            look = MakeLook(Metal(QColor(217, 183, 102)), Metal(QColor(110, 75, 34)), Metal(QColor(90, 62, 28), true),
                            QColor(230, 200, 120), QColor(30, 18, 4), QColor(255, 225, 140), QColor(50, 30, 5),
                            QColor(70, 46, 18), QColor(240, 205, 110));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                for (const QPointF& c : BodyCorners(s, 12)) {
                    DrawRivet(p, c, 5, QColor(220, 180, 90));
                }
            };
            break;
        case 15:  // Whitney metal: silver and steel
            look = MakeLook(Metal(QColor(226, 230, 234)), Metal(QColor(61, 75, 92)), Metal(QColor(168, 176, 184), true),
                            QColor(250, 252, 255), QColor(40, 44, 50), QColor(20, 30, 45), QColor(230, 236, 242),
                            QColor(110, 116, 124));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                for (const QPointF& c : BodyCorners(s, 12)) {
                    DrawRivet(p, c, 5, QColor(200, 206, 214));
                }
                for (int i = 1; i < 8; ++i) {
                    DrawRivet(p, RimPoint(s, 15, i / 8.0, false), 3, QColor(200, 206, 214));
                    DrawRivet(p, RimPoint(s, 15, i / 8.0, true), 3, QColor(200, 206, 214));
                }
            };
            break;
        case 16:  // Island of the Wolf paw: sand and rock on a grassy island
            look = MakeLook(Sand(QColor(236, 214, 160)), Granite(QColor(78, 91, 79), QColor(150, 160, 140)),
                            Cloud(QColor(52, 120, 40), QColor(120, 180, 70), 0.5), QColor(170, 220, 120),
                            QColor(20, 50, 10), QColor(255, 250, 220), QColor(30, 50, 10), QColor(110, 80, 45));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                Rng rng(16);
                for (int i = 0; i < 8; ++i) {
                    DrawPawPrint(p, RimPoint(s, 13, 0.05 + i * 0.125, i % 2 == 0), 5.5, QColor(60, 40, 20, 200),
                                 i % 2 == 0 ? -10 : 10);
                }
                const QPolygonF b = s.body();
                for (int i = 0; i < 14; ++i) {
                    const double x = b[0].x() + 20 + i * (b[1].x() - b[0].x() - 40) / 13.0;
                    DrawPawPrint(p, QPointF(x, s.top + 7), 4.5, QColor(60, 40, 20, 190), 90 + (i % 2 ? 15 : -15));
                }
                p.setPen(QPen(QColor(40, 110, 30), 1.2));
                for (int i = 0; i < 60; ++i) {
                    const double x = rng.range(b[3].x() + 6, b[2].x() - 6);
                    const double y = s.bottom - rng.range(1, 5);
                    p.drawLine(QPointF(x, y), QPointF(x + rng.range(-2, 2), y - rng.range(3, 7)));
                }
            };
            break;
        case 17:  // Ireland
            look = MakeLook(Cloud(QColor(245, 238, 212), QColor(230, 220, 186), 0.7),
                            Cloud(QColor(24, 120, 56), QColor(14, 84, 38), 0.6),
                            Cloud(QColor(16, 80, 36), QColor(8, 52, 22), 0.8), QColor(120, 200, 130), QColor(0, 20, 8),
                            QColor(255, 215, 90), QColor(0, 40, 10), QColor(10, 56, 24), QColor(230, 190, 80));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                for (const QPointF& c : BodyCorners(s, 13)) {
                    DrawShamrock(p, c, 8, QColor(90, 190, 80));
                }
                const QPolygonF b = s.body();
                for (int i = 1; i < 8; ++i) {
                    const double x = b[0].x() + i * (b[1].x() - b[0].x()) / 8.0;
                    DrawShamrock(p, QPointF(x, s.top + 7), 5, QColor(90, 190, 80));
                }
            };
            break;
        case 18:  // Stone
            look = MakeLook(Granite(QColor(190, 184, 174), QColor(110, 106, 99)),
                            Granite(QColor(63, 68, 71), QColor(138, 144, 148)),
                            Blocks(Granite(QColor(140, 133, 122), QColor(90, 85, 78)), QColor(70, 64, 56), 46, 14),
                            QColor(210, 205, 195), QColor(30, 28, 24), QColor(250, 245, 230), QColor(30, 28, 24),
                            QColor(100, 94, 86));
            break;
        case 19:  // Nuts & Bolts
            look = MakeLook(Metal(QColor(184, 189, 194)), Metal(QColor(90, 97, 104)),
                            DiamondPlate(QColor(130, 136, 142)), QColor(230, 234, 238), QColor(30, 32, 36),
                            QColor(255, 210, 60), QColor(30, 30, 30), QColor(80, 84, 90));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                for (const QPointF& c : BodyCorners(s, 11)) {
                    DrawHexBolt(p, c, 6.5, QColor(190, 196, 204), 0.3);
                }
                const QPolygonF b = s.body();
                for (int i = 1; i < 6; ++i) {
                    const double x = b[0].x() + i * (b[1].x() - b[0].x()) / 6.0;
                    DrawHexBolt(p, QPointF(x, s.top + 7), 4.5, QColor(190, 196, 204), i * 0.4);
                }
            };
            look.decorateCell = [](QPainter& p, const QRectF& cell, bool, std::uint32_t) {
                for (const QPointF& c : {cell.topLeft() + QPointF(4, 4), cell.topRight() + QPointF(-4, 4),
                                         cell.bottomLeft() + QPointF(4, -4), cell.bottomRight() + QPointF(-4, -4)}) {
                    DrawRivet(p, c, 1.8, QColor(170, 174, 180));
                }
            };
            break;
        case 20:  // Medieval
            look = MakeLook(Cloud(QColor(236, 218, 172), QColor(214, 190, 140), 0.6),
                            Wood(QColor(100, 64, 34), QColor(56, 34, 16), 0.8),
                            Blocks(Granite(QColor(125, 116, 104), QColor(80, 74, 66)), QColor(60, 54, 46), 40, 16),
                            QColor(200, 190, 170), QColor(30, 26, 20), QColor(255, 225, 150), QColor(40, 20, 0),
                            QColor(90, 82, 72));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                // Battlements along the far edge, a wall with banners and torches under the board.
                const QPolygonF b = s.body();
                const double wallTop = s.bottom + s.thickness;
                const double wallBottom = s.g->ImageHeight - 6;
                const QRectF wall(b[3].x() + 10, wallTop, b[2].x() - b[3].x() - 20, wallBottom - wallTop);
                p.save();
                p.drawImage(wall, Blocks(Granite(QColor(112, 104, 94), QColor(70, 64, 58)), QColor(50, 45, 40), 44, 18)(
                                      static_cast<int>(wall.width()), static_cast<int>(wall.height()), 2020));
                QLinearGradient shade(0, wall.top(), 0, wall.bottom());
                shade.setColorAt(0, QColor(0, 0, 0, 140));
                shade.setColorAt(0.3, QColor(0, 0, 0, 0));
                p.fillRect(wall, shade);
                const double merlon = 26;
                for (double x = b[0].x() + 4; x + merlon <= b[1].x() - 4; x += merlon * 1.6) {
                    QRectF m(x, s.top - 18, merlon, 20);
                    if (m.top() < 0) m.setTop(0);
                    p.drawImage(m, Blocks(Granite(QColor(125, 116, 104), QColor(80, 74, 66)), QColor(60, 54, 46), 26,
                                          10)(static_cast<int>(m.width()), static_cast<int>(m.height()),
                                              static_cast<std::uint32_t>(x)));
                    p.setPen(QPen(QColor(30, 26, 20), 1));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(m);
                }
                DrawBanner(p, QRectF(wall.left() + 60, wallTop + 12, 52, 110), QColor(150, 20, 30),
                           QColor(230, 190, 70), 0);
                DrawBanner(p, QRectF(wall.right() - 112, wallTop + 12, 52, 110), QColor(20, 50, 140),
                           QColor(230, 190, 70), 1);
                DrawTorch(p, QPointF(wall.center().x() - 70, wallTop + 70), 60, 0.4);
                DrawTorch(p, QPointF(wall.center().x() + 70, wallTop + 70), 60, 0.6);
                // An arched gate in the middle of the wall.
                QPainterPath gate;
                const QRectF gr(wall.center().x() - 36, wallTop + 40, 72, wall.bottom() - wallTop - 40);
                gate.moveTo(gr.bottomLeft());
                gate.lineTo(gr.left(), gr.top() + 36);
                gate.arcTo(QRectF(gr.left(), gr.top(), 72, 72), 180, -180);
                gate.lineTo(gr.bottomRight());
                gate.closeSubpath();
                p.setBrush(QColor(40, 26, 14));
                p.setPen(QPen(QColor(30, 26, 20), 3));
                p.drawPath(gate);
                p.setPen(QPen(QColor(70, 70, 74), 3));
                for (double x = gr.left() + 12; x < gr.right(); x += 12) {
                    p.drawLine(QPointF(x, gr.top() + 8), QPointF(x, gr.bottom()));
                }
                for (double y = gr.top() + 30; y < gr.bottom(); y += 18) {
                    p.drawLine(QPointF(gr.left() + 2, y), QPointF(gr.right() - 2, y));
                }
                p.restore();
            };
            break;
        case 21:  // Halloween
            look = MakeLook(Cloud(QColor(245, 146, 36), QColor(220, 110, 20), 0.6),
                            Cloud(QColor(44, 24, 58), QColor(20, 10, 28), 0.7),
                            Cloud(QColor(40, 18, 54), QColor(14, 6, 20), 0.8), QColor(255, 140, 40), QColor(0, 0, 0),
                            QColor(255, 150, 30), QColor(20, 0, 20), QColor(30, 12, 40), QColor(255, 130, 20));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                const auto corners = BodyCorners(s, 14);
                DrawPumpkin(p, corners[2] + QPointF(-2, 2), 15);
                DrawPumpkin(p, corners[3] + QPointF(2, 2), 15);
                DrawCobweb(p, s.body()[0], 34, 0);
                DrawCobweb(p, s.body()[1], 34, 1);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 240, 170));
                p.drawEllipse(QPointF(s.cx, s.top + 2), 11, 11);
                for (int i = 0; i < 3; ++i) {
                    DrawBat(p, QPointF(s.cx - 60 + i * 60, s.top + 6 + (i % 2) * 3), 20, i % 2 ? 0.2 : 0.8);
                }
            };
            break;
        case 22:  // Dessert: vanilla cream and chocolate on a sponge cake
            look = MakeLook(Cloud(QColor(250, 236, 200), QColor(238, 220, 176), 0.5),
                            Cloud(QColor(84, 44, 22), QColor(56, 28, 12), 0.6),
                            Cloud(QColor(206, 146, 82), QColor(176, 112, 56), 0.4), QColor(255, 240, 220),
                            QColor(90, 50, 20), QColor(255, 250, 240), QColor(120, 40, 60), QColor(120, 60, 30));
            look.decorateCell = [](QPainter& p, const QRectF& cell, bool dark, std::uint32_t seed) {
                if (dark) {
                    return;
                }
                Rng rng(seed);
                const QColor colours[] = {QColor(240, 80, 120), QColor(80, 160, 240), QColor(120, 200, 80),
                                          QColor(250, 200, 40)};
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                for (int i = 0; i < 5; ++i) {
                    const QPointF c(cell.left() + rng.range(5, 35), cell.top() + rng.range(5, 35));
                    const double a = rng.range(0, M_PI);
                    p.setPen(QPen(colours[rng.below(4)], 1.6, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(c, c + QPointF(3 * std::cos(a), 3 * std::sin(a)));
                }
                p.restore();
            };
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                // Cream piping along the far edge and the sides, cherries on the corners, icing dripping down the
                // front.
                const QPolygonF b = s.body();
                p.setPen(QPen(QColor(220, 200, 180), 0.8));
                p.setBrush(QColor(255, 250, 240));
                for (double x = b[0].x() + 6; x < b[1].x() - 4; x += 9) {
                    p.drawEllipse(QPointF(x, s.top + 4), 4.5, 3.5);
                }
                for (int i = 0; i <= 20; ++i) {
                    p.drawEllipse(RimPoint(s, 20, i / 20.0, false), 3, 3);
                    p.drawEllipse(RimPoint(s, 20, i / 20.0, true), 3, 3);
                }
                for (const QPointF& c : BodyCorners(s, 12)) {
                    DrawCherry(p, c, 5);
                }
                const double y0 = s.bottom;
                const QColor stripes[] = {QColor(255, 248, 235), QColor(180, 30, 60), QColor(206, 146, 82)};
                for (int i = 0; i < 3; ++i) {
                    p.fillRect(QRectF(b[3].x(), y0 + i * s.thickness / 3, b[2].x() - b[3].x(), s.thickness / 3),
                               stripes[i]);
                }
                Rng rng(22);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(90, 48, 24));
                for (double x = b[3].x() + 4; x < b[2].x() - 4; x += rng.range(10, 22)) {
                    const double len = rng.range(4, s.thickness + 10);
                    p.drawRoundedRect(QRectF(x, y0 - 1, 5, len), 2.5, 2.5);
                }
                p.fillRect(QRectF(b[3].x(), y0 - 1, b[2].x() - b[3].x(), 3), QColor(90, 48, 24));
            };
            break;
        case 23:  // China: rice paper and red lacquer on black lacquer with a golden key fret
            look = MakeLook(Cloud(QColor(244, 232, 204), QColor(230, 214, 180), 0.5),
                            Cloud(QColor(150, 26, 26), QColor(110, 14, 14), 0.6),
                            Cloud(QColor(30, 16, 16), QColor(10, 4, 4), 0.8), QColor(200, 150, 60), QColor(0, 0, 0),
                            QColor(255, 210, 90), QColor(60, 0, 0), QColor(100, 10, 10), QColor(220, 170, 60));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                const QPolygonF b = s.body();
                p.setPen(QPen(QColor(220, 170, 60), 1.4));
                p.setBrush(Qt::NoBrush);
                const double y = s.top + 4;
                for (double x = b[0].x() + 8; x + 10 < b[1].x() - 8; x += 12) {
                    QPainterPath fret;
                    fret.moveTo(x, y + 8);
                    fret.lineTo(x, y);
                    fret.lineTo(x + 8, y);
                    fret.lineTo(x + 8, y + 6);
                    fret.lineTo(x + 3, y + 6);
                    fret.lineTo(x + 3, y + 3);
                    fret.lineTo(x + 5, y + 3);
                    p.drawPath(fret);
                }
                for (const QPointF& c : BodyCorners(s, 12)) {
                    QRadialGradient g(c, 8);
                    g.setColorAt(0, QColor(255, 220, 120));
                    g.setColorAt(1, QColor(170, 110, 20));
                    p.setBrush(g);
                    p.setPen(QPen(QColor(120, 70, 10), 1));
                    p.drawEllipse(c, 7, 7);
                    p.setPen(QPen(QColor(150, 20, 20), 1.5));
                    p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
                    p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
                    p.setBrush(Qt::NoBrush);
                }
            };
            break;
        case 24:  // Africa: ochre and ebony on woven bands
            look = MakeLook(Sand(QColor(218, 164, 90)), Wood(QColor(72, 46, 26), QColor(30, 18, 10), 0.7), Kente(),
                            QColor(250, 220, 120), QColor(20, 10, 0), QColor(255, 235, 160), QColor(40, 20, 0),
                            QColor(60, 36, 18));
            look.decoratePerspective = [](QPainter& p, const PerspectiveShape& s) {
                // A low sun and acacia trees above the far edge.
                const QPolygonF b = s.body();
                const double horizon = s.top;
                QRadialGradient sun(QPointF(s.cx, horizon), 40);
                sun.setColorAt(0, QColor(255, 200, 60));
                sun.setColorAt(1, QColor(230, 90, 20));
                p.setPen(Qt::NoPen);
                p.setBrush(sun);
                p.drawChord(QRectF(s.cx - 40, horizon - 40, 80, 80), 0, 180 * 16);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QColor(30, 20, 10), 2));
                p.drawLine(b[0], b[1]);
            };
            break;
        default: look = StyleLook(0);
    }
    return look;
}

}  // namespace

QRect LettersStripRect(int style) {
    const TBoardGeometry& g = BoardGeometry(style);
    if (!korvel::IsPerspectiveStyle(style)) {
        const int width = 8 * g.CellSize - 2 * (g.LettersX - g.FieldLeft);
        return QRect(g.LettersX, g.LettersY, width, g.ImageHeight - g.LettersY);
    }
    const int width = 2 * g.FieldLeft + g.TopLineWidth - 2 * g.LettersX;
    return QRect(g.LettersX, g.LettersY, width, std::min(kPerspectiveLetterHeight, g.ImageHeight - g.LettersY));
}

QRect DigitsStripRect(int style) {
    const TBoardGeometry& g = BoardGeometry(style);
    if (!korvel::IsPerspectiveStyle(style)) {
        const int height = 8 * g.CellSize - 2 * (g.DigitsY - g.FieldTop);
        return QRect(g.DigitsX, g.DigitsY, g.FieldLeft - g.DigitsX, height);
    }
    // Wide enough for the digit of the far row, which stands furthest right.
    const int width = g.RowLineLeft[0] - 3 - g.DigitsX;
    return QRect(g.DigitsX, g.DigitsY, width, g.RowLineY[8] - g.DigitsY);
}

BoardPictures RenderBoard(int style) {
    const Look look = StyleLook(style);
    BoardPictures pictures;
    const bool perspective = korvel::IsPerspectiveStyle(style);
    pictures.board = perspective ? RenderPerspective(style, look, false) : RenderFlat(style, look, false);
    const QImage reversed = perspective ? RenderPerspective(style, look, true) : RenderFlat(style, look, true);
    pictures.digits = reversed.copy(DigitsStripRect(style));
    pictures.letters = reversed.copy(LettersStripRect(style));
    return pictures;
}

namespace {

void AddBoard(Catalog& catalog, const QString& folder, int style) {
    const BoardPictures pictures = RenderBoard(style);
    const QString name = QString::fromLatin1(korvel::BoardPictureName(style));
    catalog.addPng(folder, name, pictures.board);
    catalog.addPng(folder, name + QLatin1Char('V'), pictures.digits);
    catalog.addPng(folder, name + QLatin1Char('G'), pictures.letters);
}

}  // namespace

void AddOwnBoards(Catalog& catalog) {
    AddBoard(catalog, QStringLiteral("boards"), 0);
    AddBoard(catalog, QStringLiteral("boards"), 7);
}

void AddBundleBoards(Catalog& catalog) {
    for (int style = 1; style < korvel::kBoardStyleCount; ++style) {
        if (!korvel::IsOwnBoardStyle(style)) {
            AddBoard(catalog, QStringLiteral("bundle"), style);
        }
    }
}

}  // namespace assets
