#include "club/ui/ClubWindowLook.h"

#include <QPainter>

#include "presentation/ThemeColors.h"
#include "presentation/widgets/ThemePaint.h"

namespace korvel {

QString ClubButtonStyle(const TThemeColors& c) {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 2px outset %3; border-radius: 4px; }"
               "QPushButton:hover { background: %4; color: %5; }"
               "QPushButton:disabled { background: rgb(200, 200, 200); color: rgb(120, 120, 120); }")
        .arg(ToQColor(c.ButtonColor).name(), ToQColor(c.ButtonFontColor).name(), ToQColor(c.ButtonLightColor).name(),
             ToQColor(c.ButtonHotColor).name(), ToQColor(c.ButtonHotFontColor).name());
}

void DrawShadowedCaption(QPainter& painter, const QRect& area, const QString& caption, const QColor& colour) {
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawText(area.translated(2, 2), Qt::AlignCenter, caption);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter, caption);
}

}  // namespace korvel
