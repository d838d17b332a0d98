#include "club/CountryTables.h"

#include <array>
#include <span>

namespace korvel {
namespace {

constexpr std::string_view kEurope[] = {"Unknown",
                                        "Russia",
                                        "Albania",
                                        "Andorra",
                                        "Austria",
                                        "Belarus",
                                        "Belgium",
                                        "Bosnia & Herzegovina",
                                        "Bulgaria",
                                        "Croatia",
                                        "Czech Republic",
                                        "Denmark",
                                        "Estonia",
                                        "Faroe Islands",
                                        "Finland",
                                        "France",
                                        "Germany",
                                        "Gibraltar",
                                        "Greece",
                                        "Guernsey",
                                        "Hungary",
                                        "Iceland",
                                        "Ireland",
                                        "Isle of Man",
                                        "Italy",
                                        "Jersey",
                                        "Latvia",
                                        "Liechtenstein",
                                        "Lithuania",
                                        "Luxembourg",
                                        "Macedonia",
                                        "Malta",
                                        "Moldova",
                                        "Monaco",
                                        "Netherlands",
                                        "Norway",
                                        "Poland",
                                        "Portugal",
                                        "Romania",
                                        "San Marino",
                                        "Serbia-Montenegro",
                                        "Slovakia",
                                        "Slovenia",
                                        "Spain",
                                        "Sweden",
                                        "Switzerland",
                                        "Ukraine",
                                        "Vatican City",
                                        "United Kingdom"};
constexpr std::string_view kAsia[] = {"Unknown",
                                      "Afghanistan",
                                      "Armenia",
                                      "Azerbaijan",
                                      "Bahrain",
                                      "Bangladesh",
                                      "Bhutan",
                                      "British Indian Ocean Territory",
                                      "Brunei",
                                      "Cambodia",
                                      "China",
                                      "Cyprus",
                                      "East Timor",
                                      "Georgia",
                                      "Hong Kong",
                                      "India",
                                      "Indonesia",
                                      "Iran",
                                      "Iraq",
                                      "Israel",
                                      "Japan",
                                      "Jordan",
                                      "Kazakhstan",
                                      "Kuwait",
                                      "Kyrgyzstan",
                                      "Laos",
                                      "Lebanon",
                                      "Macau",
                                      "Malaysia",
                                      "Maledives",
                                      "Mongolia",
                                      "Myanmar",
                                      "Nepal",
                                      "North Korea",
                                      "Oman",
                                      "Pakistan",
                                      "Philippines",
                                      "Qatar",
                                      "Saudi Arabia",
                                      "Singapore",
                                      "South Korea",
                                      "Sri-Lanka",
                                      "Syria",
                                      "Taiwan",
                                      "Tajikistan",
                                      "Thailand",
                                      "Turkey",
                                      "Turkmenistan",
                                      "United Arab Emirates",
                                      "Uzbekistan",
                                      "Vietnam",
                                      "Yemen"};
constexpr std::string_view kNorthAmerica[] = {"Unknown",
                                              "Anguilla",
                                              "Antigua and Barbuda",
                                              "Aruba",
                                              "Bahamas",
                                              "Barbados",
                                              "Belize",
                                              "Bermuda",
                                              "British Virgin Islands",
                                              "Canada",
                                              "Cayman Islands",
                                              "Costa Rica",
                                              "Cuba",
                                              "Dominica",
                                              "Dominican Republic",
                                              "El Salvador",
                                              "Greenland",
                                              "Grenada",
                                              "Guatemala",
                                              "Haiti",
                                              "Honduras",
                                              "Jamaica",
                                              "Martinique",
                                              "Mexico",
                                              "Montserrat",
                                              "Nicaragua",
                                              "Panama",
                                              "Puerto Rico",
                                              "Saint Kitts and Nevis",
                                              "Saint Lucia",
                                              "Saint Pierre and Miquelon",
                                              "Saint Vincent and the Grenadines",
                                              "Trinidad and Tobago",
                                              "Turks and Caicos Islands",
                                              "USA",
                                              "Virgin Islands"};
constexpr std::string_view kSouthAmerica[] = {"Unknown",  "Argentina",     "Bolivia",          "Brazil",  "Chile",
                                              "Colombia", "Equador",       "Falkland Islands", "Guyana",  "Paraquay",
                                              "Peru",     "South Georgia", "Suriname",         "Uruquay", "Venezuela"};
constexpr std::string_view kOceania[] = {"Unknown",
                                         "American Samoa",
                                         "Australia",
                                         "Cook Islands",
                                         "Fiji",
                                         "French Polynesia",
                                         "Guam",
                                         "Kiribati",
                                         "Marshall Islands",
                                         "Micronesia",
                                         "Nauru",
                                         "New Zealand",
                                         "Niue",
                                         "Norfolk Island",
                                         "Northern Mariana Islands",
                                         "Palau",
                                         "Papua New Guinea",
                                         "Pitcairn Islands",
                                         "Samoa",
                                         "Solomon Islands",
                                         "Tonga",
                                         "Tuvalu",
                                         "Vanuatu",
                                         "Wallis and Futuna"};
constexpr std::string_view kAfrica[] = {"Unknown",
                                        "Algeria",
                                        "Angola",
                                        "Benin",
                                        "Botswana",
                                        "Burkina Faso",
                                        "Burundi",
                                        "Cameroon",
                                        "Cape Verde",
                                        "Central African Republic",
                                        "Chad",
                                        "Comoros",
                                        "Congo Republic",
                                        "Congo Democratic Republic",
                                        "Djibouti",
                                        "Egypt",
                                        "Equatorial Guinea",
                                        "Eritrea",
                                        "Ethiopia",
                                        "Gabon",
                                        "Gambia",
                                        "Ghana",
                                        "Guinea",
                                        "Guinea-Bissau",
                                        "Ivory Coast (Cote Divoire)",
                                        "Kenya",
                                        "Lesotho",
                                        "Liberia",
                                        "Libya",
                                        "Madagascar",
                                        "Malawi",
                                        "Mali",
                                        "Mauretania",
                                        "Mauritius",
                                        "Morocco",
                                        "Mozambique",
                                        "Namibia",
                                        "Niger",
                                        "Nigeria",
                                        "Rwanda",
                                        "Saint Helena",
                                        "Sao Tome and Principe",
                                        "Senegal",
                                        "Seychelles",
                                        "Sierra Leone",
                                        "Somalia",
                                        "South Africa",
                                        "Sudan",
                                        "Swaziland",
                                        "Tanzania",
                                        "Togo",
                                        "Tunisia",
                                        "Uganda",
                                        "Zambia",
                                        "Zimbabwe"};

constexpr std::array<std::span<const std::string_view>, kContinentCount> kTables = {
    std::span(kEurope),       std::span(kAsia),    std::span(kNorthAmerica),
    std::span(kSouthAmerica), std::span(kOceania), std::span(kAfrica)};

struct Abbreviation {
    int continent;
    int number;
    std::string_view wireName;
};

// Wire names that the server's 15-character field could not hold in full.
constexpr Abbreviation kAbbreviations[] = {
    {1, 7, "Bosnia_Herz."},     {1, 40, "Serbia-Mont."},
    {2, 7, "B.I.O.T."},         {2, 48, "UAE"},
    {3, 2, "Antigua-Barbuda"},  {3, 8, "BVI"},
    {3, 14, "Dominican_Rep."},  {3, 28, "Saint_Kitts_N."},
    {3, 30, "Saint_Pierre_M."}, {3, 31, "S.V._Grenadines"},
    {3, 32, "Trinidad_Tobago"}, {3, 33, "Turks_Caicos_I."},
    {4, 7, "Falkland_Isl."},    {5, 5, "Fr._Polynesia"},
    {5, 8, "Marshall_Isl."},    {5, 14, "N._Mariana_Isl."},
    {5, 16, "Papua_New_G."},    {5, 17, "Pitcairn_Isl."},
    {5, 23, "Wallis-Futuna"},   {6, 9, "CAR"},
    {6, 13, "Congo_DR"},        {6, 16, "Eq._Guinea"},
    {6, 24, "Cote_Divoire"},    {6, 41, "Sao_Tome_Pr."},
};

bool InTables(int continent, int number) {
    return continent >= 1 && continent <= kContinentCount && number >= 0 && number < ContinentEntryCount(continent);
}

}  // namespace

int ContinentEntryCount(int continent) {
    if (continent < 1 || continent > kContinentCount) return 0;
    return static_cast<int>(kTables[static_cast<std::size_t>(continent - 1)].size());
}

const TLangText* ContinentName(int continent) {
    static const std::array<const TLangText*, kContinentCount> names = {
        &kTxtEurope, &kTxtAsia, &kTxtNorthAmerica, &kTxtSouthAmerica, &kTxtOceania, &kTxtAfrica};
    if (continent < 1 || continent > kContinentCount) return nullptr;
    return names[static_cast<std::size_t>(continent - 1)];
}

CountryNames CountryEntry(int continent, int number) {
    if (!InTables(continent, number)) return {"Unknown", "Unknown"};
    CountryNames names;
    names.displayName = kTables[static_cast<std::size_t>(continent - 1)][static_cast<std::size_t>(number)];
    for (const auto& a : kAbbreviations) {
        if (a.continent == continent && a.number == number) {
            names.wireName = a.wireName;
            return names;
        }
    }
    names.wireName = names.displayName;
    for (char& c : names.wireName) {
        if (c == ' ') c = '_';
    }
    return names;
}

std::optional<FlagCode> ParseFlagCode(std::string_view code) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (code.size() != 5 || !digit(code[0]) || code[1] != '-' || !digit(code[2]) || !digit(code[3]) ||
        !digit(code[4])) {
        return std::nullopt;
    }
    return FlagCode{code[0] - '0', (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0')};
}

std::string MakeFlagCode(FlagCode code) {
    std::string text = std::to_string(code.continent) + "-";
    const std::string number = std::to_string(code.number);
    text.append(number.size() < 3 ? 3 - number.size() : 0, '0');
    return text + number;
}

Result<CountryNames> LookupFlagCode(std::string_view code) {
    const auto parsed = ParseFlagCode(code);
    if (!parsed) return Result<CountryNames>::Fail(std::string("\"").append(code).append("\" is not a flag code"));
    if (!InTables(parsed->continent, parsed->number)) {
        return Result<CountryNames>::Fail(std::string("no country ").append(code).append(" in the tables"));
    }
    return Result<CountryNames>::Ok(CountryEntry(parsed->continent, parsed->number));
}

std::optional<FlagCode> FlagPicture(std::string_view code) {
    const auto parsed = ParseFlagCode(code);
    if (!parsed || !InTables(parsed->continent, parsed->number)) return std::nullopt;
    return parsed;
}

}  // namespace korvel
