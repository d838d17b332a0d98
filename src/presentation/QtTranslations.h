#pragma once
// Qt's own texts in the interface language: the file dialogs ("Look in:", "File name:", "Save As"), the
// standard buttons and the edit boxes' context menus. They come from the translations Qt ships (Debian's
// qt6-translations-l10n); English needs none.

#include "texts/Texts.h"

namespace korvel {

// Installs Qt's translations for the language in the running application, in place of those of the
// language before. False when the language needs them and they cannot be found (Qt's texts stay English).
bool UseQtTranslations(Language language);

}  // namespace korvel
