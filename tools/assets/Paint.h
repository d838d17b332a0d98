#pragma once
// Drawing helpers of the asset generator: deterministic noise (a fixed hash, no library random numbers),
// procedural textures (marble, wood, brushed metal, granite, sand), colour arithmetic, bevels, soft
// shadows and outlined text. Every texture is a pure function of its parameters and seed, so every build
// draws the same pixels.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

namespace assets {

// Value noise in 0..1 on an integer lattice, smoothly interpolated.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_seed(seed) {}
    double lattice(int x, int y) const;
    double value(double x, double y) const;
    // Fractal sum of `octaves` layers, each twice the frequency and half the weight; about 0..1.
    double fbm(double x, double y, int octaves) const;
    // Like fbm but with folded layers (sharp ridges), about 0..1.
    double turbulence(double x, double y, int octaves) const;

private:
    std::uint32_t m_seed;
};

// A small deterministic generator for placing things (stars, drops, specks).
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    std::uint32_t next();
    double uniform();  // 0..1
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t m_state;
};

QColor Mix(const QColor& a, const QColor& b, double t);
QColor Lighter(const QColor& c, double amount);  // towards white by amount 0..1
QColor Darker(const QColor& c, double amount);   // towards black by amount 0..1
QColor WithAlpha(const QColor& c, int alpha);
double Clamp01(double v);
double SmoothStep(double edge0, double edge1, double x);

// An image of the given size whose every pixel is shader(x, y).
QImage Shade(int width, int height, const std::function<QColor(double, double)>& shader);

// Textures. `base` is the main colour, `accent` the colour of veins, rings or streaks.
QImage MarbleTexture(int w, int h, const QColor& base, const QColor& accent, std::uint32_t seed, double scale = 1.0,
                     double veinAngle = 0.6);
QImage WoodTexture(int w, int h, const QColor& light, const QColor& dark, std::uint32_t seed, double ringScale = 1.0,
                   bool vertical = false);
QImage MetalTexture(int w, int h, const QColor& base, std::uint32_t seed, bool vertical = false);
QImage GraniteTexture(int w, int h, const QColor& base, const QColor& speck, std::uint32_t seed);
QImage SandTexture(int w, int h, const QColor& base, std::uint32_t seed);
QImage CloudTexture(int w, int h, const QColor& a, const QColor& b, std::uint32_t seed, double scale = 1.0);

// Stone blocks of bw x bh pixels with mortar joints drawn over an image.
QImage WithBlocks(QImage image, const QColor& mortar, int bw, int bh, std::uint32_t seed);

// A raised (or sunken) bevel of `width` pixels inside `rect`.
void DrawBevel(QPainter& p, const QRectF& rect, int width, const QColor& light, const QColor& shadow,
               bool sunken = false);
// A soft drop shadow of `path` offset by (dx, dy) with the given blur radius.
void DrawSoftShadow(QPainter& p, const QPainterPath& path, double dx, double dy, double blur, int alpha = 110);
// Blurs an ARGB image in place (box blur, three passes).
void BlurImage(QImage& image, int radius);

// Text with an outline (and an optional drop shadow), centred on `centre`.
void DrawOutlinedText(QPainter& p, const QPointF& centre, const QString& text, const QFont& font, const QColor& fill,
                      const QColor& outline, double outlineWidth, bool shadow = false);
QPainterPath TextPath(const QString& text, const QFont& font, const QPointF& centre);

// Fonts installed by the project's packages.
QFont ComicFont(double pixelSize, bool bold = true);
QFont SansFont(double pixelSize, bool bold = true);
QFont SerifFont(double pixelSize, bool bold = true);

// A star with `points` tips.
QPainterPath StarPath(const QPointF& centre, double outer, double inner, int points, double rotation = 0);

// A new transparent ARGB image.
QImage Canvas(int w, int h, const QColor& fill = Qt::transparent);

}  // namespace assets
