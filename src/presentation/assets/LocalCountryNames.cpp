#include "LocalCountryNames.h"

namespace korvel {

namespace {

struct Row {
    int continent;
    int number;
    const char* names[3];  // Russian, German, French
};

constexpr Row kRows[] = {
#include "CountryNames.inc"
};

}  // namespace

std::string_view LocalCountryName(int continent, int number, int language) {
    if (language < 1 || language > 3) return {};
    for (const Row& row : kRows)
        if (row.continent == continent && row.number == number) return row.names[language - 1];
    return {};
}

}  // namespace korvel
