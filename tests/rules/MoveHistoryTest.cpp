#include <gtest/gtest.h>

#include "rules/MoveHistory.h"

namespace korvel {
namespace {

MoveHistory Fresh() {
    MoveHistory h;
    h.Reset({"16.12.2026", "12:00", "You - Computer", ""});
    return h;
}

TEST(MoveHistory, WhiteOpensALineAndBlackCompletesIt) {
    // The local player (side 2) plays white: C3 is (8, 5), D4 (7, 6), F6 (5, 8), E5 (6, 7).
    MoveHistory h = Fresh();
    h.RecordMove(2, 2, 8, 5, 7, 6);
    ASSERT_EQ(h.lines.size(), 5u);
    EXPECT_EQ(h.lines[4], "01. C3:D4");
    EXPECT_EQ(h.moveNumber, 1);
    h.RecordMove(1, 2, 5, 8, 6, 7);
    EXPECT_EQ(h.lines[4], "01. C3:D4 F6:E5");
    EXPECT_EQ(h.moveNumber, 2);
}

TEST(MoveHistory, TheComputerPlayingWhiteNamesSquaresFromItsSide) {
    MoveHistory h = Fresh();
    h.RecordMove(1, 1, 5, 8, 6, 7);  // seen from side 1, (5, 8) is C3 and (6, 7) is D4
    EXPECT_EQ(h.lines[4], "01. C3:D4");
}

TEST(MoveHistory, MoveNumbersAboveNineHaveNoLeadingZero) {
    MoveHistory h = Fresh();
    for (int i = 0; i < 99; ++i) {
        h.RecordMove(2, 2, 8, 5, 7, 6);
        h.RecordMove(1, 2, 7, 6, 8, 5);
    }
    EXPECT_EQ(h.lines[12].substr(0, 4), "09. ");
    EXPECT_EQ(h.lines[13].substr(0, 4), "10. ");
    h.RecordMove(2, 2, 8, 5, 7, 6);
    EXPECT_EQ(h.lines.back(), "100. C3:D4");
}

TEST(MoveHistory, BlackMovingFirstAfterALoadStillOpensTheLine) {
    MoveHistory h = Fresh();
    h.RecordMove(1, 2, 5, 8, 6, 7);
    EXPECT_EQ(h.lines[4], "01. ... F6:E5");
    EXPECT_EQ(h.moveNumber, 2);
    h.RecordMove(2, 2, 8, 5, 7, 6);
    EXPECT_EQ(h.lines[5], "02. C3:D4");
}

TEST(MoveHistory, ThreeRepetitionsOfTwoFullMovesAreADraw) {
    MoveHistory h = Fresh();
    const int x[4] = {9, 4, 8, 5}, y[4] = {8, 5, 9, 4};
    bool drawnEarly = false;
    for (int i = 0; i < 6; ++i) {
        const int* m = i % 2 == 0 ? x : y;
        h.RecordMove(2, 2, m[0], m[1], m[2], m[3]);
        h.RecordMove(1, 2, 13 - m[0], 13 - m[1], 13 - m[2], 13 - m[3]);
        if (i < 5) drawnEarly |= h.IsRepetitionDraw();
    }
    EXPECT_FALSE(drawnEarly);
    EXPECT_EQ(h.moveNumber, 7);
    EXPECT_TRUE(h.IsRepetitionDraw());
    // A different seventh move breaks the cycle.
    h.RecordMove(2, 2, 10, 3, 9, 4);
    h.RecordMove(1, 2, 3, 10, 4, 9);
    EXPECT_FALSE(h.IsRepetitionDraw());
}

}  // namespace
}  // namespace korvel
