#include "presentation/widgets/WindowStyle.h"

#include "presentation/media/Fonts.h"

namespace korvel {

// Builds the windows' fonts by fetching the game font for the family's role and language at point
// size 10. It then replaces that size with the pixel height and sets the style flags.
QFont WindowFont(const QString& family, int pixelHeight, Language language, bool bold, bool italic) {
    QFont font = GameFont(FontRoleOf(family), 10, language);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont WindowFontForText(const QString& family, int pixelHeight, Language language, const QString& text, bool bold) {
    QFont font = GameFontForText(FontRoleOf(family), 10, language, text);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace korvel
