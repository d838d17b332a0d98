#include "game/ui/UiText.h"

#include <QCoreApplication>
#include <string_view>
#include <unordered_map>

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

QString Tx(const char* english) {
    // Entries that share their English text carry the same message, so the first one serves.
    static const auto* const kByEnglish = [] {
        auto* map = new std::unordered_map<std::string_view, const TLangText*>;
        for (const TLangText* text : kTextTable) map->emplace((*text)[0], text);
        return map;
    }();
    const auto it = kByEnglish->find(english);
    if (it == kByEnglish->end()) return QString::fromUtf8(english);
    return Tx(*it->second);
}

QString Tx(const TLangText& text) { return QString::fromStdString(Lang(text, static_cast<Language>(g_language))); }

}  // namespace korvel
