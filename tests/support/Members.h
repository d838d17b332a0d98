#pragma once
// A local club member for tests: a name, a password coded with the delivered settings, and a record of
// `games` games whose wins and losses give `score`, the rest drawn.

#include <algorithm>
#include <string>

#include "game/LocalTournament.h"
#include "storage/InstallationSettings.h"
#include "storage/PlayerSlot.h"

namespace korvel::testing {

inline TPlayerSlot Member(const std::string& name, const std::string& password, int score, int games) {
    static const InstallationSettings settings = DefaultInstallationSettings();
    TPlayerSlot p;
    p.Name = name;
    p.SetPassword(password, settings);
    p.Games = games;
    p.Wins = std::max(score, 0);
    p.Losses = std::max(-score, 0);
    p.Draws = games - p.Wins - p.Losses;
    p.Score = score;
    p.SeriesGames = games % kSeriesLength;
    p.RefreshTexts();
    return p;
}

}  // namespace korvel::testing
