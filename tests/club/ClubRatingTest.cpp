#include "club/ClubRating.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ClubRating, FormatRating3) {
    struct Row {
        double rating;
        const char* text;
    };
    const Row rows[] = {{0.5, "0,500"}, {2.0, "2,000"},    {0.25, "0,250"},   {-0.195, "-0,195"},
                        {0.0, "0,000"}, {1.0005, "1,000"}, {1.0015, "1,002"}, {12.3456, "12,346"}};
    for (const auto& row : rows) EXPECT_EQ(FormatRating3(row.rating), row.text) << row.rating;
}

TEST(ClubRating, AWonGameAfterFourGamesWithOneWin) {
    TVyxGame game;
    game.Kon = 4;
    game.Win = 1;
    game.Won = 3;
    game.Sco = -2;
    TPlayerSlot slot = GameToSlot("amber", game);
    slot.Games = 5;
    slot.Wins = 2;
    slot.Score = -1;
    slot.SeriesGames = 5;
    const TVyxGame after = WithSlotResult(game, slot);
    EXPECT_EQ(after.Kon, 5);
    EXPECT_EQ(after.Sco, -1);
    EXPECT_DOUBLE_EQ(after.Rating, -0.195);
    EXPECT_EQ(FormatRating3(after.Rating), "-0,195");
    EXPECT_EQ(RatingOf(after), after.Rating);
}

TEST(ClubRating, ALostRatedGameLeavesTheServerWhereTheProvisionalLossPutIt) {
    TVyxGame game;
    game.Kon = 4;
    game.Win = 1;
    game.Won = 3;
    game.Sco = -2;
    game.KonL = 4;
    game.WinL = 1;
    game.WonL = 3;
    game.ScoL = -2;
    const TVyxGame provisional = WithProvisionalLoss(game);
    EXPECT_EQ(provisional.Kon, 5);
    EXPECT_EQ(provisional.Won, 4);
    EXPECT_EQ(provisional.Sco, -3);
    EXPECT_EQ(provisional.KonL, 5);
    EXPECT_DOUBLE_EQ(provisional.Rating, -0.595);

    // The game is lost: the slot counts the loss as the provisional record did.
    TPlayerSlot slot = GameToSlot("amber", game);
    slot.Games = 5, slot.Losses = 4, slot.Score = -3;
    slot.SeriesGames = 5, slot.SeriesLosses = 4, slot.SeriesScore = -3;
    EXPECT_EQ(WithSlotResult(game, slot), provisional);
}

TEST(ClubRating, TheTenthGameOfASeries) {
    TVyxGame game;
    game.Best = 2;
    game.Kon = 19;
    game.KonL = 9;
    game.ScoL = 3;
    EXPECT_EQ(WithProvisionalLoss(game).KonL, 0);
    EXPECT_EQ(WithProvisionalLoss(game).ScoL, 0);

    TPlayerSlot slot = GameToSlot("amber", game);
    slot.Games = 20;
    slot.SeriesGames = 10;
    slot.SeriesScore = 4;
    const TVyxGame after = WithSlotResult(game, slot);
    EXPECT_EQ(after.Best, 4);
    EXPECT_EQ(after.KonL, 0);
    EXPECT_EQ(after.ScoL, 0);
    slot.SeriesScore = 1;
    EXPECT_EQ(WithSlotResult(game, slot).Best, 2);
}

TEST(ClubRating, GameToSlotCutsButDoesNotAlign) {
    TVyxGame game;
    game.Kon = 1234567;
    game.Sco = -12;
    game.KonL = 7;
    game.ScoL = -12345;
    const TPlayerSlot slot = GameToSlot("Александрович", game);
    EXPECT_EQ(slot.Name, "Александро");
    EXPECT_EQ(slot.Games, 1234567);
    EXPECT_EQ(slot.GamesText, "123456");
    EXPECT_EQ(slot.ScoreText, "-12");
    EXPECT_EQ(slot.SeriesGamesText, "7");
    EXPECT_EQ(slot.SeriesScoreText, "-123");
    EXPECT_EQ(slot.Rating, 0);
    EXPECT_EQ(slot.RatingText, "");
    EXPECT_EQ(slot.Password, "");
}

}  // namespace
}  // namespace korvel
