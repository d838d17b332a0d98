#include "storage/PlayerSlot.h"

#include <cmath>

#include "storage/Cp1251.h"
#include "storage/InstallationSettings.h"
#include "storage/TextLines.h"

namespace korvel {

void TPlayerSlot::RefreshTexts() {
    GamesText = RightAligned(Games, kCountWidth);
    WinsText = RightAligned(Wins, kCountWidth);
    LossesText = RightAligned(Losses, kCountWidth);
    DrawsText = RightAligned(Draws, kCountWidth);
    ScoreText = RightAligned(Score, kScoreWidth);
    SeriesGamesText = RightAligned(SeriesGames, kSeriesCountWidth);
    SeriesWinsText = RightAligned(SeriesWins, kSeriesCountWidth);
    SeriesLossesText = RightAligned(SeriesLosses, kSeriesCountWidth);
    SeriesDrawsText = RightAligned(SeriesDraws, kSeriesCountWidth);
    SeriesScoreText = RightAligned(SeriesScore, kSeriesScoreWidth);
    RatingText = RightAligned(Rating, kRatingWidth);
    ComputerRatingText = RightAligned(ComputerRating, kRatingWidth);
}

void TPlayerSlot::ResetSeries() {
    SeriesGames = SeriesWins = SeriesLosses = SeriesDraws = SeriesScore = 0;
    RefreshTexts();
}

void TPlayerSlot::SetPassword(std::string_view password, const InstallationSettings& settings) {
    Password = Cp1251ToUtf8(PadRight(Utf8ToCp1251(password), kPasswordWidth));
    PasswordCoded = CodeMemberPassword(password, settings);
}

TPlayerSlot EmptyPlayerSlot() {
    TPlayerSlot slot;
    slot.Games = -1;
    slot.RefreshTexts();
    return slot;
}

std::string CodeMemberPassword(std::string_view password, const InstallationSettings& settings) {
    const std::string padded = PadRight(Utf8ToCp1251(password), kPasswordWidth);
    return EncodeText(padded, settings.MemberKey, settings.Cipher) + "   ";
}

std::string DecodeMemberPassword(std::string_view passwordCoded, const InstallationSettings& settings) {
    const std::string plain = DecodeText(passwordCoded.substr(0, 7), settings.MemberKey, settings.Cipher);
    return Cp1251ToUtf8(PadRight(plain, kPasswordWidth));
}

int EloRating(int own, int opponent, double score) {
    const double factor = own < 1500 ? 30.0 : own < 2400 ? 15.0 : 10.0;
    const double expected = 1.0 / (1.0 + std::pow(10.0, (opponent - own) / 400.0));
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(own + factor * (score - expected)));
}

}  // namespace korvel
