#include "club/CountryTables.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(CountryTables, ContinentsAndTheirSizes) {
    const int sizes[] = {49, 52, 36, 15, 24, 55};
    for (int c = 1; c <= kContinentCount; ++c) {
        EXPECT_EQ(ContinentEntryCount(c), sizes[c - 1]);
        EXPECT_EQ(CountryEntry(c, 0).displayName, "Unknown");
    }
    EXPECT_EQ(ContinentEntryCount(7), 0);
    EXPECT_EQ(Lang(*ContinentName(3), Language::Russian), "Северная Америка");
    EXPECT_EQ(Lang(*ContinentName(5), Language::German), "Ozeanien");
    EXPECT_EQ(ContinentName(0), nullptr);
}

TEST(CountryTables, WireNamesFitFifteenCharacters) {
    for (int c = 1; c <= kContinentCount; ++c) {
        for (int n = 0; n < ContinentEntryCount(c); ++n) {
            const auto names = CountryEntry(c, n);
            SCOPED_TRACE(names.displayName);
            EXPECT_LE(names.wireName.size(), 15u);
            EXPECT_EQ(names.wireName.find(' '), std::string::npos);
        }
    }
    EXPECT_EQ(CountryEntry(3, 31).wireName, "S.V._Grenadines");
    EXPECT_EQ(CountryEntry(2, 14).wireName, "Hong_Kong");
    EXPECT_EQ(CountryEntry(1, 1).wireName, "Russia");
    EXPECT_EQ(CountryEntry(6, 24).wireName, "Cote_Divoire");
    EXPECT_EQ(CountryEntry(1, 48).displayName, "United Kingdom");
    EXPECT_EQ(CountryEntry(6, 54).displayName, "Zimbabwe");
    EXPECT_EQ(CountryEntry(5, 11).displayName, "New Zealand");
}

TEST(CountryTables, FlagCodes) {
    EXPECT_EQ(ParseFlagCode("5-011"), (FlagCode{5, 11}));
    EXPECT_EQ(MakeFlagCode({5, 0}), "5-000");
    EXPECT_EQ(MakeFlagCode({1, 1}), "1-001");
    for (const char* bad : {"", "1-01", "1_001", "a-001", "1-0x1", "1-0011"}) EXPECT_FALSE(ParseFlagCode(bad)) << bad;

    EXPECT_EQ(LookupFlagCode("1-001")->displayName, "Russia");
    EXPECT_EQ(LookupFlagCode("3-000")->displayName, "Unknown");
    auto beyond = LookupFlagCode("4-015");
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error(), "no country 4-015 in the tables");
    EXPECT_FALSE(LookupFlagCode("7-001"));
    EXPECT_FALSE(LookupFlagCode("Russia"));
    EXPECT_EQ(CountryEntry(4, 15).displayName, "Unknown");

    EXPECT_EQ(FlagPicture("2-005"), (FlagCode{2, 5}));
    EXPECT_EQ(FlagPicture("6-000"), (FlagCode{6, 0}));
    EXPECT_FALSE(FlagPicture("0-001"));
    EXPECT_FALSE(FlagPicture("#"));
}

}  // namespace
}  // namespace korvel
