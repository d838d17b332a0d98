#include "storage/PlayerSlot.h"

#include <gtest/gtest.h>

#include "storage/InstallationSettings.h"

namespace korvel {
namespace {

TEST(EloRating, FactorDependsOnTheOwnRatingAndHalvesRoundToEven) {
    const struct {
        int own, opponent;
        double score;
        int expected;
    } rows[] = {
        {1499, 1499, 1.0, 1514},                           // 30 x 0.5
        {1500, 1500, 1.0, 1508},                           // 15 x 0.5 = 7.5, 1507.5 rounds to the even 1508
        {1500, 1500, 0.0, 1492},                           // 1492.5 rounds to the even 1492
        {2399, 2399, 1.0, 2406},                           // 2406.5 rounds to the even 2406
        {2400, 2400, 1.0, 2405},                           // 10 x 0.5
        {1200, 1200, 0.5, 1200},                           // a draw between equals changes nothing
        {2000, 2000, 0.5, 2000}, {1200, 1600, 1.0, 1227},  // 30 x (1 - 1/11) = 27.27
        {1600, 1200, 0.0, 1586},                           // 15 x (0 - 10/11) = -13.6
        {1200, 1600, 0.5, 1212},                           // 30 x (0.5 - 1/11) = 12.27
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.own << " vs " << row.opponent << " scoring " << row.score);
        EXPECT_EQ(EloRating(row.own, row.opponent, row.score), row.expected);
    }
}

TEST(PlayerSlot, TextsAreRightAlignedToTheirFieldWidths) {
    TPlayerSlot slot;
    slot.Games = 123;
    slot.Wins = 100;
    slot.Losses = 20;
    slot.Draws = 3;
    slot.Score = -80;
    slot.SeriesGames = 3;
    slot.SeriesWins = 1;
    slot.SeriesLosses = 2;
    slot.SeriesDraws = 0;
    slot.SeriesScore = -1;
    slot.Rating = 987;
    slot.ComputerRating = 1413;
    slot.RefreshTexts();
    EXPECT_EQ(slot.GamesText, "   123");
    EXPECT_EQ(slot.DrawsText, "     3");
    EXPECT_EQ(slot.ScoreText, "    -80");
    EXPECT_EQ(slot.SeriesGamesText, " 3");
    EXPECT_EQ(slot.SeriesDrawsText, " 0");
    EXPECT_EQ(slot.SeriesScoreText, "  -1");
    EXPECT_EQ(slot.RatingText, " 987");
    EXPECT_EQ(slot.ComputerRatingText, "1413");
    slot.ResetSeries();
    EXPECT_EQ(slot.SeriesScoreText, "   0");
    EXPECT_EQ(slot.SeriesWinsText, " 0");
    EXPECT_EQ(slot.GamesText, "   123");
}

TEST(PlayerSlot, ANewSlotHasZeroCountersAndRatings1200) {
    const TPlayerSlot slot;
    TPlayerSlot refreshed = slot;
    refreshed.RefreshTexts();
    EXPECT_EQ(refreshed, slot);
    EXPECT_EQ(slot.Rating, 1200);
    EXPECT_EQ(slot.ComputerRating, 1200);
    EXPECT_FALSE(slot.IsEmpty());
    EXPECT_TRUE(EmptyPlayerSlot().IsEmpty());
}

TEST(PlayerSlot, PasswordsArePaddedToFiveAndStoredAsSevenCodedCharactersAndThreeSpaces) {
    const InstallationSettings settings = DefaultInstallationSettings();
    const struct {
        const char* typed;
        const char* padded;
    } rows[] = {{"", "     "}, {"ab", "ab   "}, {"12345", "12345"}, {"123456", "12345"}, {"пароль", "парол"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TPlayerSlot slot;
        slot.SetPassword(row.typed, settings);
        EXPECT_EQ(slot.Password, row.padded);
        ASSERT_EQ(slot.PasswordCoded.size(), 10u);
        EXPECT_EQ(slot.PasswordCoded.substr(7), "   ");
        EXPECT_EQ(DecodeMemberPassword(slot.PasswordCoded, settings), row.padded);
    }
}

}  // namespace
}  // namespace korvel
