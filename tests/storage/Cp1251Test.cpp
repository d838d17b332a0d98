#include "storage/Cp1251.h"

#include <gtest/gtest.h>

#include <set>

namespace korvel {
namespace {

TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_TRUE(IsCp1251Encodable(Cp1251ToUtf8(all)));
}

TEST(Cp1251, EveryByteHasItsOwnCodePoint) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = Cp1251CodePoint(static_cast<unsigned char>(b));
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << b;
        EXPECT_EQ(Cp1251Byte(cp), static_cast<unsigned char>(b));
    }
}

TEST(Cp1251, CodePointsOfWellFormedUtf8Only) {
    EXPECT_EQ(Utf8CodePoints("Ёa€"), std::u32string(U"Ёa€"));
    EXPECT_EQ(Utf8CodePoints(""), std::u32string());
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xD0", "\xFF", "a\x80"})
        EXPECT_FALSE(Utf8CodePoints(bad)) << bad;
}

TEST(Cp1251, KnownLetters) {
    struct Row {
        unsigned char byte;
        char32_t codePoint;
    };
    // The on/off letters of the configuration, the ends of the alphabet, Ё/ё and a few signs.
    const Row rows[] = {{0xE8, U'и'}, {0xEB, U'л'}, {0xC0, U'А'}, {0xFF, U'я'}, {0xA8, U'Ё'},
                        {0xB8, U'ё'}, {0x88, U'€'}, {0xB9, U'№'}, {0x41, U'A'}, {0x98, 0x98}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        EXPECT_EQ(Cp1251CodePoint(row.byte), row.codePoint);
    }
    EXPECT_EQ(Utf8ToCp1251("Привет, Korvel"), "\xCF\xF0\xE8\xE2\xE5\xF2, Korvel");
    EXPECT_EQ(Cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
}

TEST(Cp1251, CharactersTheCodePageLacksAndBrokenUtf8BecomeQuestionMarks) {
    const struct {
        const char* name;
        std::string utf8;
        std::string bytes;
    } rows[] = {
        {"Greek",
         "a\xCE\xB1"
         "b",
         "a?b"},
        {"emoji", "\xF0\x9F\x98\x80", "?"},
        {"lone continuation", "\x80x", "?x"},
        {"cut sequence", "x\xD0", "x?"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8ToCp1251(row.utf8), row.bytes);
        EXPECT_FALSE(IsCp1251Encodable(row.utf8));
    }
}

}  // namespace
}  // namespace korvel
