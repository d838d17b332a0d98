#include "club/TourRating.h"

#include <cmath>
#include <cstdio>

#include "storage/PlayerSlot.h"

namespace korvel {

int TourRatingInteger(double rating) {
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(rating));
}

TVyxTour WithProvisionalTourLoss(TVyxTour record, double opponentRating, std::string date2) {
    record.Rating = EloRating(TourRatingInteger(record.Rating), TourRatingInteger(opponentRating), 0.0);
    record.Sessions += 1;
    record.Date2 = std::move(date2);
    return record;
}

TVyxTour WithTourResult(TVyxTour record, double preGameRating, double opponentRating, int gameResult) {
    const double score = gameResult == 1 ? 0.0 : gameResult == 2 ? 1.0 : 0.5;
    record.Rating = EloRating(TourRatingInteger(preGameRating), TourRatingInteger(opponentRating), score);
    return record;
}

std::string TourDateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    return text;
}

}  // namespace korvel
