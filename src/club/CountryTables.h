#pragma once
// The country tables of the club: six continents, each a table of countries numbered from 0 ("Unknown"),
// and the flag code that names a country everywhere in the club: the continent digit "1".."6", "-" and
// the country's number as three digits ("1-001" is Russia, the default). A country has a display name
// (English in every interface language) and a wire name, the form the account sends to the club server:
// the display name with "_" for every space, or a fixed abbreviation where that would pass 15 characters.

#include <optional>
#include <string>
#include <string_view>

#include "storage/Result.h"
#include "texts/Texts.h"

namespace korvel {

inline constexpr int kContinentCount = 6;

// The number of countries of a continent (1..6), "Unknown" included; 0 for any other digit.
int ContinentEntryCount(int continent);

// The continent's name in four languages; nothing outside 1..6.
const TLangText* ContinentName(int continent);

struct CountryNames {
    std::string_view displayName;
    std::string wireName;
};

// The names of a country. A number outside the continent's table, or a continent outside 1..6, gives
// "Unknown".
CountryNames CountryEntry(int continent, int number);

struct FlagCode {
    int continent = 1;
    int number = 1;
    bool operator==(const FlagCode&) const = default;
};

// "d-nnn" with digits; nothing for any other shape.
std::optional<FlagCode> ParseFlagCode(std::string_view code);

std::string MakeFlagCode(FlagCode code);

// The country a flag code names, or why it names none: not a flag code, or a continent or number outside
// the tables.
Result<CountryNames> LookupFlagCode(std::string_view code);

// The flag picture to draw for a code: the continent's list and the picture number, for codes inside the
// tables only; nothing means draw nothing. "d-000" draws the picture of "Unknown".
std::optional<FlagCode> FlagPicture(std::string_view code);

}  // namespace korvel
