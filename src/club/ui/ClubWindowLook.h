#pragma once
// What the statistics and chat windows share of their look: the push buttons in the theme's colours (greyed
// when disabled) and a caption drawn over a dark shadow, readable on either theme's gradient.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace korvel {

struct TThemeColors;

QString ClubButtonStyle(const TThemeColors& colours);
void DrawShadowedCaption(QPainter& painter, const QRect& area, const QString& caption, const QColor& colour);

}  // namespace korvel
