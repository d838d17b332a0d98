#include "club/AnswerReaders.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(AnswerReaders, AnEmptyAnswerHoldsNothing) {
    for (const char* marker : {"ok", "no", "is"}) EXPECT_FALSE(HasMarker("", marker));
    EXPECT_FALSE(DollarSectionText(""));
    EXPECT_TRUE(DollarSection("", ' ').empty());
    EXPECT_TRUE(TildeSection("").empty());
    EXPECT_TRUE(StarRecords("", 10).empty());
    EXPECT_FALSE(LastDollarNumber(""));
    EXPECT_FALSE(LastDollarOk(""));
    EXPECT_FALSE(LastDollarNumberOfAny(""));
}

TEST(AnswerReaders, TheLastCharacterIsNeverData) {
    struct Row {
        const char* answer;
        std::optional<std::uint64_t> number;
    };
    const Row rows[] = {
        {"$12", 1},
        {"$12\n", 12},
        {"$12#", 12},
        {"$37", 3},
        {"$", std::nullopt},
        {"12$", std::nullopt},
        {"$5#$7#", 7},
        {"$5#$x#", std::nullopt},
        {"$-3#", std::nullopt},
        {"$99999999999999999999#", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(LastDollarNumber(row.answer), row.number) << row.answer;

    EXPECT_EQ(DollarSection("$a b cd", ' '), (Tokens{"a", "b", "c"}));
    EXPECT_EQ(DollarSection("$a b cd$", ' '), (Tokens{"a", "b", "cd"}));
    EXPECT_EQ(DollarSection("x$a  b$c d$", ' '), (Tokens{"a", "", "b"}));
    EXPECT_TRUE(DollarSection("abc$", ' ').empty());
    EXPECT_EQ(TildeSection("$Ann~~I play$"), (Tokens{"Ann", "", "I play"}));
}

TEST(AnswerReaders, LastDollarOkWantsTheSecondAndThirdCharacters) {
    EXPECT_TRUE(LastDollarOk("$ ok#"));
    EXPECT_TRUE(LastDollarOk("$1ok#"));
    EXPECT_TRUE(LastDollarOk("$no#$1ok"));
    EXPECT_FALSE(LastDollarOk("$ok#"));
    EXPECT_FALSE(LastDollarOk("$ o"));
    EXPECT_FALSE(LastDollarOk("$1ok#$no#"));
    EXPECT_FALSE(LastDollarOk("$1no#"));
    EXPECT_FALSE(LastDollarOk("1ok#"));
}

TEST(AnswerReaders, StarRecordsScanFromEachDollar) {
    EXPECT_EQ(StarRecords("$1 amber 1850*\r\n$2 jade 1700.5*", 10),
              (std::vector<Tokens>{{"1", "amber", "1850"}, {"2", "jade", "1700.5"}}));
    EXPECT_EQ(StarRecords("$a*$b*$c*", 2), (std::vector<Tokens>{{"a"}, {"b"}}));
    // Without a "*" a record runs to before the last character.
    EXPECT_EQ(StarRecords("$no#", 10), (std::vector<Tokens>{{"no"}}));
    // The scan goes on after the "$", so a "$" inside a record starts another.
    EXPECT_EQ(StarRecords("$a$b*", 10), (std::vector<Tokens>{{"a$b"}, {"b"}}));
}

TEST(AnswerReaders, TheOwnPlaceIsTheLastDollarFollowedByANumber) {
    EXPECT_EQ(LastDollarNumberOfAny("$12n"), 12u);
    EXPECT_EQ(LastDollarNumberOfAny("$12"), 1u);
    EXPECT_EQ(LastDollarNumberOfAny("$4#$x#"), 4u);
    EXPECT_FALSE(LastDollarNumberOfAny("$no#"));
}

TEST(AnswerReaders, DataSectionsAndRefusals) {
    EXPECT_EQ(DataSections("$a b*$c*x"), (std::vector<std::string_view>{"a b", "c"}));
    EXPECT_EQ(DataSections("$no#"), (std::vector<std::string_view>{"no"}));

    struct Row {
        const char* answer;
        bool refusal;
    };
    const Row rows[] = {
        {"", true},
        {"<html>Not found</html>", true},
        {"$no#", true},
        {"$no#\r\n", true},
        {"no$1ok#", true},
        {"$1ok#", false},
        {"$Snowville Russia 1-001 M anna.nord@mail.no 01.02.2020 xxx xxx xxx 5 0 0$", false},
        {"$Nora~Noble~no comment~~~~~~~~~~~~$", false},
    };
    for (const auto& row : rows) EXPECT_EQ(IsRefusal(row.answer), row.refusal) << row.answer;
}

TEST(AnswerReaders, StricterStatusChecks) {
    for (const char* ok : {"$1ok#", "$ ok#", "$ok#", "$1ok#\n"}) EXPECT_TRUE(IsSuccess(ok)) << ok;
    for (const char* bad : {"", "ok", "$no#", "$1no#", "$is#", "book", "$book$", "$1ok#$no#"}) {
        EXPECT_FALSE(IsSuccess(bad)) << bad;
    }
    EXPECT_TRUE(IsSuccess("$1Ok#", "Ok"));
    EXPECT_FALSE(IsSuccess("$1ok#", "Ok"));

    EXPECT_TRUE(IsNickTaken("$is#"));
    EXPECT_TRUE(IsNickTaken("is$1ok#"));
    EXPECT_FALSE(IsNickTaken("$1ok Paris#"));
    EXPECT_FALSE(IsNickTaken("this is no answer"));

    EXPECT_FALSE(IsListRefusal(""));
    EXPECT_FALSE(IsListRefusal("$1 nora Norway*$2 jade Venn*"));
    EXPECT_TRUE(IsListRefusal("$no#"));
}

}  // namespace
}  // namespace korvel
