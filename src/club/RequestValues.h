#pragma once
// The values of the requests that carry a record, in the order of their fields in the catalogue
// (ClubRequests.h), ready for BuildRequestBody. Integers go as plain decimal text, reals through
// WireFloat.

#include <string>
#include <string_view>
#include <vector>

#include "club/ClubRecords.h"

namespace korvel {

// The program version that world entries carry in "R8".
inline constexpr std::string_view kWorldEntryVersion = "4.0";

// `CreateUser`: nick, pw, city, country1, country2, sex, email, dater, R01..R06.
std::vector<std::string> CreateUserValues(const TVyxUser& user);

// `SaveInfo`: nick, "0", the fourteen profile fields in the order of the wire.
std::vector<std::string> SaveInfoValues(std::string_view nick, const TInfo14& info);

// `SaveGameRecord`: nick, pw, rating, best, kon, win, won, nih, sco, konl, winl, wonl, nihl, scol, R1, R2.
std::vector<std::string> SaveGameRecordValues(std::string_view nick, std::string_view pw, const TVyxGame& game);

// `WriteWorldEntry`: the list, nick, city, country, score, R7, "4.0", R9, R10 without the "*" that the
// body adds after it.
std::vector<std::string> WorldEntryValues(int listNumber, const TVyxRecord& entry);

// `CreateTourParticipant`: game, nick, country, city, sex, email, key, date1, rating, sessions, date2,
// R13, R14, R15.
std::vector<std::string> TourParticipantValues(int gameId, const TVyxTour& participant);

// `UpdateTourRating`: game, nick, key, rating, sessions, date2.
std::vector<std::string> TourRatingValues(int gameId, const TVyxTour& participant);

// The lobby's create table: game, nick, rating, ip, port, key, R1, R2, R3.
std::vector<std::string> TourTableValues(int gameId, const TVyxTable& table);

}  // namespace korvel
