#include "texts/Texts.h"

namespace korvel {

#define KORVEL_TEXT(name, en, ru, de, fr) const TLangText name{en, ru, de, fr};
#include "texts/TextTable.inc"
#undef KORVEL_TEXT

#define KORVEL_TEXT(name, en, ru, de, fr) &name,
const std::array<const TLangText*, kTextCount> kTextTable{
#include "texts/TextTable.inc"
};
#undef KORVEL_TEXT

std::optional<Language> LanguageFromIndex(int index) {
    if (index < 0 || index >= kLanguageCount) {
        return std::nullopt;
    }
    return static_cast<Language>(index);
}

std::string Lang(const TLangText& text, Language language) {
    return std::string(text[static_cast<std::size_t>(LanguageIndex(language))]);
}

int FontCharset(Language language) { return language == Language::Russian ? 204 : 238; }

}  // namespace korvel
