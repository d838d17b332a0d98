#pragma once
// The window's texts by their English entry in the four-language table, in the current language.

#include <QString>

namespace korvel {

// The current interface language, 0 English .. 3 French.
int UiLanguage();
void SetUiLanguage(int language);

// The text of the table entry whose English text is `english`, in the current language; the English
// text itself while that entry is missing.
QString Tx(const char* english);

}  // namespace korvel
