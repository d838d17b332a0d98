#include "Anim.h"

#include "Paint.h"

namespace assets {

Animation MakeAnimation(int width, int height, int frames, int delayMs, const FramePainter& paint) {
    Animation animation;
    for (int f = 0; f < frames; ++f) {
        QImage image = Canvas(width, height);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paint(p, f);
        p.end();
        animation.frames.append(image.convertToFormat(QImage::Format_ARGB32));
        animation.delays.append(delayMs);
    }
    return animation;
}

double Lift(int frame, int frames, const std::vector<std::pair<int, double>>& keys) {
    if (keys.size() == 1) {
        return keys.front().second;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& [f0, v0] = keys[i];
        const auto& [f1raw, v1] = keys[(i + 1) % keys.size()];
        const int f1 = f1raw <= f0 ? f1raw + frames : f1raw;
        int f = frame;
        if (f < f0) {
            f += frames;
        }
        if (f >= f0 && f <= f1) {
            const double t = f1 == f0 ? 0.0 : static_cast<double>(f - f0) / (f1 - f0);
            return v0 + (v1 - v0) * SmoothStep(0, 1, t);
        }
    }
    return keys.front().second;
}

}  // namespace assets
