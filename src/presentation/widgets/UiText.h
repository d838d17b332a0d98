#pragma once
// The windows' texts from the four-language table in the current language, the current theme and the
// windows' fonts.

#include <QFont>
#include <QString>

#include "presentation/media/Fonts.h"
#include "texts/Texts.h"

namespace korvel {

// The current interface language, 0 English .. 3 French. Setting it also switches Qt's own texts (the
// file dialogs) to the language.
int UiLanguage();
void SetUiLanguage(int language);

// The text of a table entry (`Tx(kTxtScore)`) in the current language. Texts are named by their constant,
// so a misspelt text does not compile.
QString Tx(const TLangText& text);

// The theme of the windows, 0 "Dark blue - green" or 1 "Red-yellow"; the main window keeps it.
int UiTheme();
void SetUiTheme(int theme);

// The character set of the windows' fonts in the current language (204 Russian, 238 otherwise).
int UiCharset();
// A font of the windows in the current language's character set.
QFont UiFont(int pointSize, FontRole role = FontRole::Casual);

}  // namespace korvel
