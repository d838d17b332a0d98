#include "Paint.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double Fade(double t) { return t * t * (3.0 - 2.0 * t); }

int ToByte(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

}  // namespace

double Noise::lattice(int x, int y) const { return Hash(x, y, m_seed) / 4294967295.0; }

double Noise::value(double x, double y) const {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double a = lattice(ix, iy);
    const double b = lattice(ix + 1, iy);
    const double c = lattice(ix, iy + 1);
    const double d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Noise::fbm(double x, double y, int octaves) const {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * value(x + i * 17.3, y - i * 9.1);
        total += weight;
        x *= 2.0;
        y *= 2.0;
        weight *= 0.5;
    }
    return sum / total;
}

double Noise::turbulence(double x, double y, int octaves) const {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * std::fabs(2.0 * value(x + i * 31.7, y + i * 5.3) - 1.0);
        total += weight;
        x *= 2.0;
        y *= 2.0;
        weight *= 0.5;
    }
    return sum / total;
}

std::uint32_t Rng::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

double Rng::uniform() { return next() / 4294967296.0; }

QColor Mix(const QColor& a, const QColor& b, double t) {
    t = Clamp01(t);
    return QColor(ToByte(a.red() + (b.red() - a.red()) * t), ToByte(a.green() + (b.green() - a.green()) * t),
                  ToByte(a.blue() + (b.blue() - a.blue()) * t), ToByte(a.alpha() + (b.alpha() - a.alpha()) * t));
}

QColor Lighter(const QColor& c, double amount) { return Mix(c, QColor(255, 255, 255, c.alpha()), amount); }
QColor Darker(const QColor& c, double amount) { return Mix(c, QColor(0, 0, 0, c.alpha()), amount); }
QColor WithAlpha(const QColor& c, int alpha) {
    QColor r = c;
    r.setAlpha(alpha);
    return r;
}
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double SmoothStep(double edge0, double edge1, double x) {
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

QImage Shade(int width, int height, const std::function<QColor(double, double)>& shader) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = shader(x, y).rgba();
        }
    }
    return image;
}

QImage MarbleTexture(int w, int h, const QColor& base, const QColor& accent, std::uint32_t seed, double scale,
                     double veinAngle) {
    const Noise n(seed);
    const Noise n2(seed + 101);
    const double ca = std::cos(veinAngle);
    const double sa = std::sin(veinAngle);
    return Shade(w, h, [&](double x, double y) {
        const double sx = x / (70.0 * scale);
        const double sy = y / (70.0 * scale);
        const double turb = n.turbulence(sx, sy, 5);
        const double along = (x * ca + y * sa) / (38.0 * scale);
        const double v = std::fabs(std::sin(along + turb * 6.5));
        const double vein = std::pow(1.0 - v, 7.0);
        const double fine = std::pow(1.0 - std::fabs(std::sin(along * 2.7 + n2.turbulence(sx * 2, sy * 2, 4) * 9)), 14);
        const double cloud = n2.fbm(sx * 1.5, sy * 1.5, 4);
        QColor c = Mix(Darker(base, 0.12), Lighter(base, 0.12), cloud);
        c = Mix(c, accent, 0.85 * vein + 0.35 * fine);
        return c;
    });
}

QImage WoodTexture(int w, int h, const QColor& light, const QColor& dark, std::uint32_t seed, double ringScale,
                   bool vertical) {
    const Noise n(seed);
    const Noise grain(seed + 7);
    return Shade(w, h, [&](double x, double y) {
        const double u = vertical ? y : x;  // along the grain
        const double v = vertical ? x : y;  // across the grain
        const double warp = n.fbm(u / 160.0, v / 40.0, 4) * 9.0;
        const double rings = std::fmod(v / (9.0 * ringScale) + warp + 1000.0, 1.0);
        const double ring = SmoothStep(0.0, 0.55, rings) * (1.0 - SmoothStep(0.75, 1.0, rings));
        const double streak = grain.fbm(u / 90.0, v / 1.6, 3);
        const double fleck = grain.value(u / 3.0, v / 0.9);
        double t = 0.55 * ring + 0.35 * streak + 0.1 * fleck;
        return Mix(light, dark, Clamp01(t));
    });
}

QImage MetalTexture(int w, int h, const QColor& base, std::uint32_t seed, bool vertical) {
    const Noise n(seed);
    const Noise sheen(seed + 3);
    return Shade(w, h, [&](double x, double y) {
        const double u = vertical ? y : x;
        const double v = vertical ? x : y;
        const double brush = n.fbm(u / 120.0, v / 0.8, 3);
        const double glow = sheen.fbm(u / 200.0 + v / 300.0, v / 150.0, 2);
        QColor c = Mix(Darker(base, 0.18), Lighter(base, 0.22), 0.65 * brush + 0.35 * glow);
        return c;
    });
}

QImage GraniteTexture(int w, int h, const QColor& base, const QColor& speck, std::uint32_t seed) {
    const Noise n(seed);
    const Noise s(seed + 13);
    return Shade(w, h, [&](double x, double y) {
        const double cloud = n.fbm(x / 40.0, y / 40.0, 5);
        QColor c = Mix(Darker(base, 0.15), Lighter(base, 0.12), cloud);
        const double sp = s.value(x / 1.7, y / 1.7);
        if (sp > 0.86) {
            c = Mix(c, speck, (sp - 0.86) / 0.14 * 0.9);
        } else if (sp < 0.1) {
            c = Darker(c, 0.25 * (0.1 - sp) / 0.1);
        }
        return c;
    });
}

QImage SandTexture(int w, int h, const QColor& base, std::uint32_t seed) {
    const Noise n(seed);
    const Noise g(seed + 5);
    return Shade(w, h, [&](double x, double y) {
        const double ripple = std::sin(y / 5.0 + n.fbm(x / 60.0, y / 60.0, 3) * 8.0) * 0.5 + 0.5;
        const double grain = g.value(x / 1.2, y / 1.2);
        return Mix(Darker(base, 0.1), Lighter(base, 0.1), 0.45 * ripple + 0.55 * grain);
    });
}

QImage CloudTexture(int w, int h, const QColor& a, const QColor& b, std::uint32_t seed, double scale) {
    const Noise n(seed);
    return Shade(w, h, [&](double x, double y) { return Mix(a, b, n.fbm(x / (60 * scale), y / (60 * scale), 5)); });
}

QImage WithBlocks(QImage img, const QColor& mortar, int bw, int bh, std::uint32_t seed) {
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Rng rng(seed);
    const int w = img.width();
    const int h = img.height();
    for (int row = 0; row * bh < h; ++row) {
        const int y = row * bh;
        p.fillRect(0, y, w, 2, mortar);
        p.fillRect(0, y + 2, w, 1, Lighter(mortar, 0.35));
        const int shift = (row % 2) * bw / 2;
        for (int x = -shift; x < w; x += bw) {
            p.fillRect(x, y, 2, bh, mortar);
            const double shade = rng.range(-0.1, 0.1);
            p.fillRect(QRectF(x + 2, y + 2, bw - 2, bh - 2), shade > 0
                                                                 ? QColor(255, 255, 255, static_cast<int>(shade * 255))
                                                                 : QColor(0, 0, 0, static_cast<int>(-shade * 255)));
        }
    }
    return img;
}

void DrawBevel(QPainter& p, const QRectF& rect, int width, const QColor& light, const QColor& shadow, bool sunken) {
    p.save();
    p.setPen(Qt::NoPen);
    const QColor top = sunken ? shadow : light;
    const QColor bottom = sunken ? light : shadow;
    for (int i = 0; i < width; ++i) {
        const double a = 1.0 - static_cast<double>(i) / width;
        const QRectF r = rect.adjusted(i, i, -i, -i);
        QColor t = top;
        t.setAlphaF(t.alphaF() * a);
        QColor b = bottom;
        b.setAlphaF(b.alphaF() * a);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), t);
        p.fillRect(QRectF(r.left(), r.top() + 1, 1, r.height() - 1), t);
        p.fillRect(QRectF(r.left() + 1, r.top() + r.height() - 1, r.width() - 1, 1), b);
        p.fillRect(QRectF(r.left() + r.width() - 1, r.top() + 1, 1, r.height() - 2), b);
    }
    p.restore();
}

void BlurImage(QImage& image, int radius) {
    if (radius < 1) {
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> buffer(static_cast<size_t>(std::max(w, h)) * 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                buffer[4 * x] = qAlpha(line[x]);
                buffer[4 * x + 1] = qRed(line[x]);
                buffer[4 * x + 2] = qGreen(line[x]);
                buffer[4 * x + 3] = qBlue(line[x]);
            }
            for (int x = 0; x < w; ++x) {
                int s[4] = {0, 0, 0, 0};
                int count = 0;
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) {
                    for (int c = 0; c < 4; ++c) {
                        s[c] += buffer[4 * k + c];
                    }
                    ++count;
                }
                line[x] = qRgba(s[1] / count, s[2] / count, s[3] / count, s[0] / count);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const QRgb px = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
                buffer[4 * y] = qAlpha(px);
                buffer[4 * y + 1] = qRed(px);
                buffer[4 * y + 2] = qGreen(px);
                buffer[4 * y + 3] = qBlue(px);
            }
            for (int y = 0; y < h; ++y) {
                int s[4] = {0, 0, 0, 0};
                int count = 0;
                for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k) {
                    for (int c = 0; c < 4; ++c) {
                        s[c] += buffer[4 * k + c];
                    }
                    ++count;
                }
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
                    qRgba(s[1] / count, s[2] / count, s[3] / count, s[0] / count);
            }
        }
    }
}

void DrawSoftShadow(QPainter& p, const QPainterPath& path, double dx, double dy, double blur, int alpha) {
    const QRectF bounds = path.boundingRect().adjusted(-blur * 2 - 2, -blur * 2 - 2, blur * 2 + 2, blur * 2 + 2);
    QImage shadow(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter sp(&shadow);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.translate(-bounds.topLeft());
        sp.fillPath(path, QColor(0, 0, 0, alpha));
    }
    BlurImage(shadow, std::max(1, static_cast<int>(blur / 2)));
    p.drawImage(bounds.topLeft() + QPointF(dx, dy), shadow);
}

QPainterPath TextPath(const QString& text, const QFont& font, const QPointF& centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    path.translate(centre - b.center());
    return path;
}

void DrawOutlinedText(QPainter& p, const QPointF& centre, const QString& text, const QFont& font, const QColor& fill,
                      const QColor& outline, double outlineWidth, bool shadow) {
    const QPainterPath path = TextPath(text, font, centre);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (shadow) {
        DrawSoftShadow(p, path, 2, 2, 3, 140);
    }
    if (outlineWidth > 0) {
        p.strokePath(path, QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.fillPath(path, fill);
    p.restore();
}

QFont ComicFont(double pixelSize, bool bold) {
    QFont f(QStringLiteral("Comic Neue"));
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont SansFont(double pixelSize, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont SerifFont(double pixelSize, bool bold) {
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPainterPath StarPath(const QPointF& centre, double outer, double inner, int points, double rotation) {
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

QImage Canvas(int w, int h, const QColor& fill) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

}  // namespace assets
