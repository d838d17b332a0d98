#include "presentation/widgets/UiText.h"

#include <QCoreApplication>

#include "presentation/QtTranslations.h"
#include "texts/Texts.h"

namespace korvel {

namespace {
int g_language = 0;
int g_theme = 0;
}  // namespace

int UiLanguage() { return g_language; }
void SetUiLanguage(int language) {
    g_language = language >= 0 && language < 4 ? language : 0;
    // The file dialogs and the other texts of Qt itself follow the language too.
    if (QCoreApplication::instance() != nullptr) UseQtTranslations(static_cast<Language>(g_language));
}

int UiTheme() { return g_theme; }
void SetUiTheme(int theme) { g_theme = theme == 1 ? 1 : 0; }

int UiCharset() { return FontCharset(static_cast<Language>(g_language)); }

QFont UiFont(int pointSize, FontRole role) { return CharsetFont(role, pointSize, UiCharset()); }

QString Tx(const TLangText& text) { return QString::fromStdString(Lang(text, static_cast<Language>(g_language))); }

}  // namespace korvel
