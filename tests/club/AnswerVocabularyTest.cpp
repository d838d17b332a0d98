#include "club/AnswerVocabulary.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(AnswerVocabulary, Writers) {
    EXPECT_EQ(AnswerNumber(37), "$37#");
    EXPECT_EQ(AnswerNumber(0), "$0#");
    EXPECT_EQ(AnswerRecord({"Ostal", "Russia", "1-001"}), "$Ostal Russia 1-001$");
    EXPECT_EQ(AnswerRecord({"a", "", "c"}), "$a  c$");
    EXPECT_EQ(AnswerList({{"1", "amber", "1850"}, {"2", "jade", "1700.5"}}), "$1 amber 1850*$2 jade 1700.5*");
    EXPECT_EQ(AnswerList({}), "");
    EXPECT_EQ(AnswerProfile({"Ann", "", "I play"}), "$Ann~~I play$");
}

TEST(AnswerVocabulary, FreeTextLosesItsGrammarCharacters) {
    EXPECT_EQ(SanitizeToken("New York"), "New_York");
    EXPECT_EQ(SanitizeToken("a$b*c~d#e&f\tg"), "a_b_c_d_e_f_g");
    EXPECT_EQ(SanitizeToken("#"), "#");
    EXPECT_EQ(SanitizeToken("Москва"), "Москва");
    EXPECT_EQ(SanitizeProfileText("I like $ and ~ and\ndraughts"), "I like   and   and draughts");
    EXPECT_EQ(SanitizeProfileText("Smith & Sons, 50% + 1 = *#"), "Smith & Sons, 50% + 1 =   ");

    EXPECT_TRUE(IsCleanToken("amber_1"));
    EXPECT_TRUE(IsCleanToken("Ёлка"));
    for (const char* bad : {"", "a b", "a$", "a*", "~", "#", "a&b", "a\x01"}) EXPECT_FALSE(IsCleanToken(bad)) << bad;
}

}  // namespace
}  // namespace korvel
