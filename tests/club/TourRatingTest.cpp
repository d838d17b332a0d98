#include "club/TourRating.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TVyxTour Participant(double rating, int sessions) {
    TVyxTour t;
    t.GID = 24;
    t.Nick = "amber";
    t.Key = "K3y";
    t.Rating = rating;
    t.Sessions = sessions;
    t.Date2 = "01.02.2026";
    return t;
}

TEST(TourRating, ProvisionalLossChargesTheLossAddsASessionAndDatesIt) {
    struct Case {
        double own, opponent;
        double charged;
    };
    const Case cases[] = {
        {1000.0, 1000.0, 985.0},   // 30 x (0 - 0.5)
        {1000.0, 1400.5, 997.0},   // opponent to 1400 (halves to even): 1000 - 30 / 11
        {1499.6, 1500.0, 1492.0},  // own to 1500: factor 15, 1492.5 halves to even
        {2400.0, 2400.0, 2395.0},  // factor 10
    };
    for (const Case& c : cases) {
        const TVyxTour after = WithProvisionalTourLoss(Participant(c.own, 7), c.opponent, "16.12.2026");
        EXPECT_EQ(after.Rating, c.charged) << c.own << " vs " << c.opponent;
        EXPECT_EQ(after.Sessions, 8);
        EXPECT_EQ(after.Date2, "16.12.2026");
        EXPECT_EQ(after.Nick, "amber");
        EXPECT_EQ(after.Key, "K3y");
    }
}

TEST(TourRating, ResultReplacesTheProvisionalLossFromThePreGameRating) {
    struct Case {
        int gameResult;
        double rating;
    };
    // 1000 against 1000: lost 985, won 1015, drawn (also by repetition) unchanged.
    const Case cases[] = {{1, 985.0}, {2, 1015.0}, {3, 1000.0}, {4, 1000.0}};
    for (const Case& c : cases) {
        const TVyxTour charged = WithProvisionalTourLoss(Participant(1000.0, 0), 1000.0, "16.12.2026");
        const TVyxTour after = WithTourResult(charged, 1000.0, 1000.0, c.gameResult);
        EXPECT_EQ(after.Rating, c.rating) << c.gameResult;
        EXPECT_EQ(after.Sessions, 1) << "the session was counted once, at the start";
        EXPECT_EQ(after.Date2, "16.12.2026");
    }
    // The opponent's rating counts: a win against a stronger player gains more.
    EXPECT_EQ(WithTourResult(Participant(985.0, 1), 1000.0, 1400.0, 2).Rating, 1027.0);
}

TEST(TourRating, DateText) {
    EXPECT_EQ(TourDateText(2026, 12, 16), "16.12.2026");
    EXPECT_EQ(TourDateText(2027, 1, 5), "05.01.2027");
}

}  // namespace
}  // namespace korvel
