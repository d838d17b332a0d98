#pragma once
// The club account's rating for this game and the moves of its results record around a rated game: the
// loss recorded on the server before the first move, the real result that replaces it, and the local
// player slot the game plays with.

#include <string>
#include <string_view>

#include "club/ClubRecords.h"
#include "storage/PlayerSlot.h"

namespace korvel {

// Sco / Kon + Kon / 1000; 0 before the first game (Kon 0).
double RatingOf(const TVyxGame& game);

// To three decimals, halves to even.
double RoundRating3(double rating);

// The rating as the top-ten page shows it: three decimals after a decimal comma ("0,500", "2,000",
// "-0,195").
std::string FormatRating3(double rating);

// The record the server gets when a rated game starts: one more game, lost (Kon, Won, KonL, WonL + 1,
// Sco, ScoL - 1), the rating of the new values to three decimals, and the series fields back to 0 when
// the series has reached 10 games.
TVyxGame WithProvisionalLoss(TVyxGame game);

// The record after a rated game from the club slot's counters: the rating of the slot; Best raised to the
// series score when a series of 10 is complete; the totals; the series fields from the slot, or 0 when
// the series is complete.
TVyxGame WithSlotResult(TVyxGame game, const TPlayerSlot& slot);

// The local player slot of the club account: the first 10 characters of the nick, the counters of the
// record, the texts their plain decimal numbers cut to the field's width, ratings 0 with empty texts.
TPlayerSlot GameToSlot(std::string_view nick, const TVyxGame& game);

}  // namespace korvel
