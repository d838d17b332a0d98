#pragma once
// Every text the program shows, in four languages. A text is always fetched in the current interface
// language; there is no fallback between languages, so every entry holds all four texts (some of them the
// same, as "Setup" in English, German and French). Messages made of pieces are joined by the caller with
// literal separators (": ", "; ", " ", a line break); the pieces keep the spaces they need at their ends.
//
// Plain C++ on purpose: windows, files and tools can all use it without Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// The interface language, stored as a byte in the configuration file.
enum class Language : std::uint8_t {
    English = 0,
    Russian = 1,
    German = 2,
    French = 3,
};

inline constexpr int kLanguageCount = 4;

// The language of a stored byte, or nothing for a value outside 0..3.
std::optional<Language> LanguageFromIndex(int index);
constexpr int LanguageIndex(Language language) { return static_cast<int>(language); }

// One message in the four languages, indexed by Language. Texts are UTF-8.
using TLangText = std::array<std::string_view, kLanguageCount>;

// The text of an entry in the given language.
std::string Lang(const TLangText& text, Language language);

// The character set the fonts of a window get with this language: 204 (Cyrillic) for Russian, 238
// (Central European) for the others.
int FontCharset(Language language);

// The club's name as its title line and chairman line quote it.
inline constexpr std::string_view kClubBrand = "Tessaly";

// The named entries, e.g. kTxtGame, kTxtSingleGameWithPC, kTxtCantFind.
#define KORVEL_TEXT(name, en, ru, de, fr) extern const TLangText name;
#include "texts/TextTable.inc"
#undef KORVEL_TEXT

// Every entry in the table's order.
#define KORVEL_TEXT(name, en, ru, de, fr) +1
inline constexpr std::size_t kTextCount = 0
#include "texts/TextTable.inc"
    ;
#undef KORVEL_TEXT

extern const std::array<const TLangText*, kTextCount> kTextTable;

}  // namespace korvel
