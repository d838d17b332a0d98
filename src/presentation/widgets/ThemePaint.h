#pragma once
// The theme's colours on a Qt canvas: an Rgb of the theme tables as a QColor, and `GradientFill`, the
// vertical colour run every screen and dialog is painted with.

#include <QColor>
#include <QPainter>
#include <QRect>

#include "presentation/ThemeColors.h"

namespace korvel {

inline QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Line i of the n lines of `area` gets, per channel, A - (A - B) x i / (n - 1), rounded, drawn as a
// one-pixel high rectangle across the area.
void GradientFill(QPainter& p, const QRect& area, const QColor& top, const QColor& bottom);

// The background of a dialog in the theme: its dialog gradient over `area`.
void DialogBackground(QPainter& p, const QRect& area, const TThemeColors& theme);

}  // namespace korvel
