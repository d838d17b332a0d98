#pragma once
// One player's local tournament record (`TPlayerSlot`) and the table of them the game keeps
// (`PlayerSlots`, indexed by `GameSlot`): slots 1..5 are the members of the local club stored in the
// members file, 6 is the scratch slot of a new member or of a member being moved in the table, 10 is the
// club account. Every counter is held twice, as the integer for arithmetic and as the right-aligned text
// of its field's fixed width that the windows show and the members file stores; RefreshTexts keeps the
// two in step. Also the rating formula `EloRating`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

struct InstallationSettings;

// Field widths of the texts, as the members file lays them out.
constexpr int kCountWidth = 6;
constexpr int kScoreWidth = 7;
constexpr int kSeriesCountWidth = 2;
constexpr int kSeriesScoreWidth = 4;
constexpr int kRatingWidth = 4;
constexpr int kNameWidth = 10;
constexpr int kPasswordWidth = 5;
constexpr int kStartRating = 1200;
constexpr int kSeriesLength = 10;

struct TPlayerSlot {
    std::string GamesText = "     0";
    int Games = 0;  // -1 marks an empty member slot
    std::string WinsText = "     0";
    int Wins = 0;
    std::string LossesText = "     0";
    int Losses = 0;
    std::string DrawsText = "     0";
    int Draws = 0;
    std::string ScoreText = "      0";
    int Score = 0;
    std::string SeriesGamesText = " 0";
    int SeriesGames = 0;
    std::string SeriesWinsText = " 0";
    int SeriesWins = 0;
    std::string SeriesLossesText = " 0";
    int SeriesLosses = 0;
    std::string SeriesDrawsText = " 0";
    int SeriesDraws = 0;
    std::string SeriesScoreText = "   0";
    int SeriesScore = 0;
    std::string Name;           // UTF-8, without the padding of the file
    std::string Password;       // UTF-8, padded with spaces to 5 characters
    std::string PasswordCoded;  // as the members file stores it: 7 coded characters and 3 spaces
    int Rating = kStartRating;
    int ComputerRating = kStartRating;
    std::string RatingText = "1200";
    std::string ComputerRatingText = "1200";

    bool IsEmpty() const { return Games < 0; }

    // Every text from its integer.
    void RefreshTexts();

    // Counters of the current series back to 0, texts included.
    void ResetSeries();

    // Sets `Password` (cut or padded to 5 characters) and `PasswordCoded` with the members' key.
    void SetPassword(std::string_view password, const InstallationSettings& settings);

    bool operator==(const TPlayerSlot&) const = default;
};

// A member slot marked empty.
TPlayerSlot EmptyPlayerSlot();

// Indexed by `GameSlot` 1..10; element 0 is not used.
using PlayerSlots = std::array<TPlayerSlot, 11>;

// The password as the members file stores it: the password padded with spaces to 5 characters, coded
// (7 characters), then 3 spaces.
std::string CodeMemberPassword(std::string_view password, const InstallationSettings& settings);
// The password from the stored form (its first 7 characters), padded to 5 characters.
std::string DecodeMemberPassword(std::string_view passwordCoded, const InstallationSettings& settings);

// The new rating of a player rated `own` against one rated `opponent` after scoring `score` (1 a win,
// 0.5 a draw, 0 a loss): own + K x (score - 1 / (1 + 10^((opponent - own) / 400))), rounded to the nearest
// integer with halves to even; K is 30 below 1500, 15 from 1500 to 2399 and 10 from 2400.
int EloRating(int own, int opponent, double score);

}  // namespace korvel
