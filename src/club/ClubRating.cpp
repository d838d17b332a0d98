#include "club/ClubRating.h"

#include <cmath>

#include "club/TextChecks.h"
#include "club/WireNumbers.h"

namespace korvel {
namespace {

std::string Cut(int value, int width) { return std::to_string(value).substr(0, static_cast<std::size_t>(width)); }

}  // namespace

double RatingOf(const TVyxGame& game) {
    if (game.Kon == 0) return 0.0;
    return static_cast<double>(game.Sco) / game.Kon + game.Kon / 1000.0;
}

double RoundRating3(double rating) {
    // std::nearbyint rounds in the current mode, which is to nearest with halves to even unless changed.
    return std::nearbyint(rating * 1000.0) / 1000.0;
}

std::string FormatRating3(double rating) {
    std::string text = WireFloat(RoundRating3(rating));
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text + ",000";
    text[point] = ',';
    text.append(3 - std::min<std::size_t>(3, text.size() - point - 1), '0');
    return text;
}

TVyxGame WithProvisionalLoss(TVyxGame game) {
    game.Kon += 1;
    game.Won += 1;
    game.Sco -= 1;
    game.KonL += 1;
    game.WonL += 1;
    game.ScoL -= 1;
    game.Rating = RoundRating3(RatingOf(game));
    if (game.KonL >= kSeriesLength) game.KonL = game.WinL = game.WonL = game.NihL = game.ScoL = 0;
    return game;
}

TVyxGame WithSlotResult(TVyxGame game, const TPlayerSlot& slot) {
    game.Rating = slot.Games > 0 ? static_cast<double>(slot.Score) / slot.Games + slot.Games / 1000.0 : 0.0;
    const bool seriesComplete = slot.SeriesGames >= kSeriesLength;
    if (seriesComplete && game.Best < slot.SeriesScore) game.Best = slot.SeriesScore;
    game.Kon = slot.Games;
    game.Win = slot.Wins;
    game.Won = slot.Losses;
    game.Nih = slot.Draws;
    game.Sco = slot.Score;
    if (seriesComplete) {
        game.KonL = game.WinL = game.WonL = game.NihL = game.ScoL = 0;
    } else {
        game.KonL = slot.SeriesGames;
        game.WinL = slot.SeriesWins;
        game.WonL = slot.SeriesLosses;
        game.NihL = slot.SeriesDraws;
        game.ScoL = slot.SeriesScore;
    }
    return game;
}

TPlayerSlot GameToSlot(std::string_view nick, const TVyxGame& game) {
    TPlayerSlot slot;
    slot.Name = FirstCharacters(nick, kNameWidth);
    slot.Password.clear();
    slot.PasswordCoded.clear();
    slot.Games = game.Kon;
    slot.Wins = game.Win;
    slot.Losses = game.Won;
    slot.Draws = game.Nih;
    slot.Score = game.Sco;
    slot.SeriesGames = game.KonL;
    slot.SeriesWins = game.WinL;
    slot.SeriesLosses = game.WonL;
    slot.SeriesDraws = game.NihL;
    slot.SeriesScore = game.ScoL;
    slot.GamesText = Cut(game.Kon, kCountWidth);
    slot.WinsText = Cut(game.Win, kCountWidth);
    slot.LossesText = Cut(game.Won, kCountWidth);
    slot.DrawsText = Cut(game.Nih, kCountWidth);
    slot.ScoreText = Cut(game.Sco, kScoreWidth);
    slot.SeriesGamesText = Cut(game.KonL, kSeriesCountWidth);
    slot.SeriesWinsText = Cut(game.WinL, kSeriesCountWidth);
    slot.SeriesLossesText = Cut(game.WonL, kSeriesCountWidth);
    slot.SeriesDrawsText = Cut(game.NihL, kSeriesCountWidth);
    slot.SeriesScoreText = Cut(game.ScoL, kSeriesScoreWidth);
    slot.Rating = slot.ComputerRating = 0;
    slot.RatingText.clear();
    slot.ComputerRatingText.clear();
    return slot;
}

}  // namespace korvel
