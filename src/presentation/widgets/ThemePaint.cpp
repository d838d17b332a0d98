/*
 * Paints theme backgrounds: GradientFill blends two colours row by row, and DialogBackground feeds
 * it the theme's dialog gradient pair.
 */
#include "presentation/widgets/ThemePaint.h"

#include <cmath>

namespace korvel {

void GradientFill(QPainter& p, const QRect& area, const QColor& a, const QColor& b) {
    const int n = area.height();
    for (int i = 0; i < n; ++i) {
        // With a single row f is 0, so the row takes the top colour and n - 1 is never zero; with
        // n = 3 the rows get 0, 0.5 and 1.
        const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x - (x - y) * f)); };
        p.fillRect(area.x(), area.y() + i, area.width(), 1,
                   QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
    }
}

void DialogBackground(QPainter& p, const QRect& area, const TThemeColors& theme) {
    GradientFill(p, area, ToQColor(theme.DialogGradientTop), ToQColor(theme.DialogGradientBottom));
}

}  // namespace korvel
