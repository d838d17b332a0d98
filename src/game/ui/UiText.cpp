#include "game/ui/UiText.h"

namespace korvel {

namespace {
int g_language = 0;
}

int UiLanguage() { return g_language; }
void SetUiLanguage(int language) { g_language = language >= 0 && language < 4 ? language : 0; }

QString Tx(const char* english) { return QString::fromUtf8(english); }

}  // namespace korvel
