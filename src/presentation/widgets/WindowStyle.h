#pragma once
// What the windows outside a game share: texts of the four-language table as QString, the casual font
// at a pixel height for the interface language, and the theme's colours as QColor.

#include <QColor>
#include <QFont>
#include <QString>

#include "presentation/ThemeColors.h"
#include "presentation/widgets/ThemePaint.h"
#include "texts/Texts.h"

namespace korvel {

inline QString LangText(const TLangText& text, Language language) {
    return QString::fromStdString(Lang(text, language));
}

// "Comic Sans MS" (or another family the windows name) of `pixelHeight` for texts in `language`.
QFont WindowFont(const QString& family, int pixelHeight, Language language, bool bold = false, bool italic = false);

// The same for one text: a text with letters the Latin face lacks takes the Cyrillic face.
QFont WindowFontForText(const QString& family, int pixelHeight, Language language, const QString& text,
                        bool bold = false);

}  // namespace korvel
