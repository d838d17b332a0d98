#include "club/ClubRecords.h"

#include <gtest/gtest.h>

#include "club/AnswerVocabulary.h"
#include "storage/Cp1251.h"

namespace korvel {
namespace {

constexpr auto kLiteral = AnswerReading::Literal;
constexpr auto kMended = AnswerReading::Mended;

const std::string kLoginRecord = Utf8ToCp1251(AnswerRecord(
    {"Snowville", "Norway", "1-035", "W", "nora@mail.no", "01.02.2020", "xxx", "xxx", "xxx", "25", "0", "0"}));

TEST(ClubRecords, LoginReadsTwelveTokens) {
    auto user = ReadLoginAnswer(kLoginRecord, LoginDefaults("nora", "secret"));
    ASSERT_TRUE(user) << user.error();
    EXPECT_EQ(user->Nick, "nora");
    EXPECT_EQ(user->Pw, "secret");
    EXPECT_EQ(user->City, "Snowville");
    EXPECT_EQ(user->Country1, "Norway");
    EXPECT_EQ(user->Country2, "1-035");
    EXPECT_EQ(user->Sex, "W");
    EXPECT_EQ(user->EMail, "nora@mail.no");
    EXPECT_EQ(user->DateR, "01.02.2020");
    EXPECT_EQ(user->R04, 25);

    auto cyrillic = ReadLoginAnswer(Utf8ToCp1251("$Москва Russia 1-001 M a@b.ru 01.01.2021 xxx xxx xxx 0 0 0$"),
                                    LoginDefaults("ivan", "pw12"));
    ASSERT_TRUE(cyrillic);
    EXPECT_EQ(cyrillic->City, "Москва");
}

TEST(ClubRecords, MendedLoginNoLongerRefusesNoInsideData) {
    // "no" in the city and the e-mail refused the login when the whole answer was searched.
    EXPECT_FALSE(ReadLoginAnswer(kLoginRecord, LoginDefaults("nora", "secret"), kLiteral));
    EXPECT_TRUE(ReadLoginAnswer(kLoginRecord, LoginDefaults("nora", "secret"), kMended));

    // An empty answer used to log in with every default; a refusal refuses under both readings.
    auto empty = ReadLoginAnswer("", LoginDefaults("nora", "secret"), kLiteral);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, LoginDefaults("nora", "secret"));
    EXPECT_FALSE(ReadLoginAnswer("", LoginDefaults("nora", "secret"), kMended));
    for (auto reading : {kLiteral, kMended}) {
        EXPECT_FALSE(ReadLoginAnswer(kAnswerNo, LoginDefaults("nora", "secret"), reading));
    }
    EXPECT_FALSE(ReadLoginAnswer("$Oslo Norway 1-035 W$", LoginDefaults("nora", "secret"), kMended));
    EXPECT_FALSE(ReadLoginAnswer("$a b c d e f g h i x 0 0$", LoginDefaults("a", "b"), kMended));
}

TEST(ClubRecords, CreateUserCodes) {
    struct Row {
        std::string_view answer;
        int literal;
        int mended;
    };
    const Row rows[] = {
        {kAnswerOk, 0, 0},
        {kAnswerNickTaken, 1, 1},
        {kAnswerNo, 2, 2},
        {"", 2, 2},
        {"$1ok#\r\nWelcome to Paris", 1, 0},  // "is" inside data
        {"$1ok#$is#", 1, 1},                  // both markers: the nick is taken
        {"<html>ok</html>", 0, 2},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ReadCreateUserAnswer(row.answer, kLiteral), row.literal) << row.answer;
        EXPECT_EQ(ReadCreateUserAnswer(row.answer, kMended), row.mended) << row.answer;
    }
}

TEST(ClubRecords, ProfileAndBalance) {
    const TInfo14 info{
        "Nora", "Noble", "Plays since 1990", "+47", "n@x.no", "skype.no", "nora.no", "ok", "vk", "tg", "fb", "tw",
        "ig",   "yt"};
    const std::string answer = AnswerProfile(InfoWireValues(info));
    EXPECT_EQ(answer, "$Nora~Noble~Plays since 1990~+47~n@x.no~nora.no~skype.no~ok~vk~tg~fb~tw~ig~yt$");
    EXPECT_FALSE(ReadInfoAnswer(answer, kLiteral));
    auto read = ReadInfoAnswer(answer, kMended);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, info);
    EXPECT_FALSE(ReadInfoAnswer("$a~b$", kMended));
    EXPECT_FALSE(ReadInfoAnswer(kAnswerNo, kMended));

    EXPECT_EQ(*ReadVyxsAnswer(AnswerNumber(125)), 125);
    EXPECT_EQ(*ReadVyxsAnswer("$125#", kLiteral), 125);
    EXPECT_FALSE(ReadVyxsAnswer(kAnswerNo, kLiteral));
    EXPECT_FALSE(ReadVyxsAnswer(kAnswerNo, kMended));
    EXPECT_FALSE(ReadVyxsAnswer("", kMended));
}

TEST(ClubRecords, GameRecordNeedsItsFourteenTokensWhenMended) {
    TVyxGame base;
    base.Place = 7;
    const std::string answer =
        AnswerRecord({"-0.195", "3", "5", "1", "3", "1", "-2", "5", "1", "3", "1", "-2", "9", "x"});
    for (auto reading : {kLiteral, kMended}) {
        auto game = ReadGameRecordAnswer(answer, base, reading);
        ASSERT_TRUE(game) << game.error();
        EXPECT_DOUBLE_EQ(game->Rating, -0.195);
        EXPECT_EQ(game->Best, 3);
        EXPECT_EQ(game->Kon, 5);
        EXPECT_EQ(game->Sco, -2);
        EXPECT_EQ(game->ScoL, -2);
        EXPECT_EQ(game->R1, 9);
        EXPECT_EQ(game->R2, "x");
        EXPECT_EQ(game->Place, 7);
    }
    // An empty answer read as a record of zeros; it is a failure now.
    base.Kon = 12;
    auto empty = ReadGameRecordAnswer("", base, kLiteral);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Kon, 0);
    EXPECT_FALSE(ReadGameRecordAnswer("", base, kMended));
    EXPECT_FALSE(ReadGameRecordAnswer("$0.5 1 2$", base, kMended));
    EXPECT_FALSE(ReadGameRecordAnswer("$0.5 x 2 0 0 0 0 0 0 0 0 0 0 #$", base, kLiteral));
}

TEST(ClubRecords, ClubTopTenTakesCountryFromTheFifthTokenWhenThereIsOne) {
    auto rows = ReadClubTopTenAnswer("$1 amber Ostal 1-001*$2 jade Venn Russia 2-005 W 1700.5*");
    ASSERT_TRUE(rows) << rows.error();
    EXPECT_EQ((*rows)[0].Country, "1-001");
    EXPECT_EQ((*rows)[0].Sex, "M");
    EXPECT_EQ((*rows)[1].Country, "2-005");
    EXPECT_EQ((*rows)[1].Sex, "W");
    EXPECT_DOUBLE_EQ((*rows)[1].Rating, 1700.5);
    EXPECT_EQ((*rows)[2].Nick, "");
    EXPECT_FALSE(ReadClubTopTenAnswer("$1 a b c d e 1x2y*"));
}

TEST(ClubRecords, WorldListRowsKeepTheirDefaultsBeyondTheAnswer) {
    auto rows = ReadWorldListAnswer(
        AnswerList({{"1", "77", "9", "amber", "1-001", "Ostal", "M", "4.0", "#", "#"}, {"2", "78", "7", "jade"}}), 24);
    ASSERT_TRUE(rows) << rows.error();
    EXPECT_EQ((*rows)[0].Place, 1);
    EXPECT_EQ((*rows)[0].Score, 9);
    EXPECT_EQ((*rows)[0].City, "Ostal");
    EXPECT_EQ((*rows)[0].R08, "4.0");
    EXPECT_EQ((*rows)[1].Nick, "jade");
    EXPECT_EQ((*rows)[1].Country, "#");
    EXPECT_EQ((*rows)[2].Nick, "#");
    EXPECT_EQ((*rows)[2].R10, "#*");
    EXPECT_EQ((*rows)[2].GID, 24);
    EXPECT_FALSE(ReadWorldListAnswer(kAnswerNo, 24, kLiteral));
    EXPECT_FALSE(ReadWorldListAnswer(kAnswerNo, 24, kMended));
    EXPECT_TRUE(ReadWorldListAnswer("", 24, kMended));
}

TEST(ClubRecords, Statistics) {
    std::vector<std::string> tokens = {"120", "80", "5", "nora"};
    for (int i = 1; i <= 12; ++i) tokens.push_back(std::to_string(i * 10));
    tokens.push_back("3");
    tokens.push_back("z");
    auto stat = ReadStatsAnswer(AnswerList({tokens}), 24);
    ASSERT_TRUE(stat) << stat.error();
    EXPECT_EQ(stat->GID, 24);
    EXPECT_EQ(stat->Stat1, 120);
    EXPECT_EQ(stat->Stat4, "nora");
    EXPECT_EQ(stat->StatX[0], 10);
    EXPECT_EQ(stat->StatX[11], 120);
    EXPECT_EQ(stat->StatY, 3);
    EXPECT_EQ(stat->StatZ, "z");
    EXPECT_TRUE(ReadStatsAnswer("", 24, kLiteral));
    EXPECT_FALSE(ReadStatsAnswer("", 24, kMended));
}

TEST(ClubRecords, TournamentParticipant) {
    TVyxTour base;
    base.Nick = "amber";
    base.Key = "K3y";
    auto read =
        ReadTourParticipantAnswer(AnswerList({{"01.02.2026", "1034.5", "12", "03.04.2026", "0", "0", "#"}}), base);
    EXPECT_EQ(read.code, 0);
    EXPECT_EQ(read.record.Nick, "amber");
    EXPECT_DOUBLE_EQ(read.record.Rating, 1034.5);
    EXPECT_EQ(read.record.Sessions, 12);
    EXPECT_EQ(read.record.Date2, "03.04.2026");
    for (auto reading : {kLiteral, kMended}) {
        EXPECT_EQ(ReadTourParticipantAnswer(kAnswerNo, base, reading).code, 2);
        EXPECT_EQ(ReadTourParticipantAnswer("", base, reading).code, 2);
        EXPECT_EQ(ReadTourParticipantAnswer("$01.02.2026 x*", base, reading).code, 2);
    }
}

TEST(ClubRecords, LobbyTablesKeepWhatWasReadBeforeABadToken) {
    auto read = ReadTourTablesAnswer("$7 amber 1234.5 10.0.0.5 2000*$8 jade 1700 10.0.0.6 x*", 24);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.tables[0].Nick, "amber");
    EXPECT_DOUBLE_EQ(read.tables[0].Rating, 1234.5);
    EXPECT_EQ(read.tables[0].Ip, "10.0.0.5");
    EXPECT_EQ(read.tables[0].Port, 2000);
    EXPECT_EQ(read.tables[1].Nick, "#");

    auto three = ReadTourTablesAnswer(
        AnswerList({{"1", "a", "1000", "h", "1"}, {"2", "b", "1000", "h", "2"}, {"3", "c", "1000", "h", "3"}}), 24);
    ASSERT_TRUE(three.ok()) << three.error;
    EXPECT_EQ(three.tables[2].Nick, "c");
    EXPECT_EQ(three.tables[3].Nick, "#");
    EXPECT_EQ(three.tables[3].GID, 24);
}

TEST(ClubRecords, TournamentTopTen) {
    auto rows = ReadTourTopTenAnswer("$1 amber 1-001 Ostal M 1850 42*$2 jade 2-005 Venn W 1700.5 10*", 24);
    ASSERT_TRUE(rows) << rows.error();
    EXPECT_EQ((*rows)[0].Place, 1);
    EXPECT_EQ((*rows)[0].Country, "1-001");
    EXPECT_EQ((*rows)[0].Sessions, 42);
    EXPECT_EQ((*rows)[1].Sex, "W");
    EXPECT_DOUBLE_EQ((*rows)[1].Rating, 1700.5);
    EXPECT_EQ((*rows)[2].Nick, "#");
    EXPECT_EQ((*rows)[2].Sex, "#");
    EXPECT_TRUE(ReadTourTopTenAnswer("", 24));
}

TEST(ClubRecords, NumbersAndStatuses) {
    EXPECT_EQ(*ReadNumberAnswer("$37#"), 37u);
    EXPECT_EQ(*ReadNumberAnswer("$37"), 3u);
    EXPECT_FALSE(ReadNumberAnswer(kAnswerNo));
    EXPECT_EQ(*ReadTourPlaceAnswer("$12n"), 12u);

    struct Row {
        std::string_view answer;
        StatusRule rule;
        bool literal;
        bool mended;
    };
    const Row rows[] = {
        {kAnswerOk, StatusRule::OkAnywhere, true, true},     {kAnswerOk, StatusRule::LastDollarOk, true, true},
        {kAnswerNo, StatusRule::LastDollarOk, false, false}, {"$1no#", StatusRule::LastDollarOk, false, false},
        {"", StatusRule::LastDollarOk, false, false},        {"Bokov", StatusRule::OkAnywhere, true, false},
        {kAnswerPhotoOk, StatusRule::PhotoOk, true, true},   {kAnswerOk, StatusRule::PhotoOk, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ReadStatusAnswer(row.answer, row.rule, kLiteral), row.literal) << row.answer;
        EXPECT_EQ(ReadStatusAnswer(row.answer, row.rule, kMended), row.mended) << row.answer;
    }
}

}  // namespace
}  // namespace korvel
