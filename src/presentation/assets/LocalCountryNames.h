#pragma once
// The names of the club's countries in the interface languages other than English, compiled in from
// Debian's iso-codes (ISO 3166 and its translations) at build time. English keeps the tables' own names.

#include <string_view>

namespace korvel {

// The name of entry `number` of `continent` (1..6) in `language` (1 Russian, 2 German, 3 French); empty
// for English, for "Unknown" and for an entry without a translation.
std::string_view LocalCountryName(int continent, int number, int language);

}  // namespace korvel
