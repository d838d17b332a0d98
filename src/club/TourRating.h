#pragma once
// The online tournament participant's rating around a game at a table: the loss charged when the game
// starts (so a game that is abandoned keeps it) and the real result that replaces it at the end, both
// counted from the rating the participant had before the game.

#include <string>

#include "club/ClubRecords.h"

namespace korvel {

// The participant's side of the online tournament for one run of the program: the record the account
// check read, whether the server confirmed it, and the rating before the game now played at a table.
struct TourSeat {
    TVyxTour OwnTourRecord;
    double PreGameRating = 1000.0;
    bool TourLoggedIn = false;
};

// A rating as the rating formula takes it: to the nearest integer, halves to even.
int TourRatingInteger(double rating);

// The record as it goes to the server when a game at a table starts: the rating of a lost game against
// `opponentRating` (from the record's own rating), one more session, the last game on `date2`.
TVyxTour WithProvisionalTourLoss(TVyxTour record, double opponentRating, std::string date2);

// The record after the game: the rating of the real result (`GameResult` 1 lost, 2 won, 3 or 4 drawn)
// counted from `preGameRating`, which replaces the provisional loss. Sessions and the date stay.
TVyxTour WithTourResult(TVyxTour record, double preGameRating, double opponentRating, int gameResult);

// A date as the tournament keeps it: "dd.MM.yyyy".
std::string TourDateText(int year, int month, int day);

}  // namespace korvel
