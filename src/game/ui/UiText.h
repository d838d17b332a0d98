#pragma once
// The window's texts by their English entry in the four-language table, in the current language.

#include <QFont>
#include <QString>

#include "presentation/media/Fonts.h"
#include "texts/Texts.h"

namespace korvel {

// The current interface language, 0 English .. 3 French. Setting it also switches Qt's own texts (the
// file dialogs) to the language.
int UiLanguage();
void SetUiLanguage(int language);

// The text of the table entry whose English text is `english`, in the current language; the English
// text itself while that entry is missing.
QString Tx(const char* english);
// The text of a table entry (kTxtScore, ...) in the current language.
QString Tx(const TLangText& text);

// The theme of the windows, 0 "Dark blue - green" or 1 "Red-yellow"; the main window keeps it.
int UiTheme();
void SetUiTheme(int theme);

// The character set of the windows' fonts in the current language (204 Russian, 238 otherwise).
int UiCharset();
// A font of the windows in the current language's character set.
QFont UiFont(int pointSize, FontRole role = FontRole::Casual);

}  // namespace korvel
