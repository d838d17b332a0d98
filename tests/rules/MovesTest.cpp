#include <gtest/gtest.h>

#include <algorithm>

#include "rules/Moves.h"
#include "support/Positions.h"

namespace korvel {
namespace {

using testing::BoardFromRows;

std::vector<std::pair<int, int>> Marked(const MovableMap& map) {
    std::vector<std::pair<int, int>> out;
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c)
            if (map.at(r, c)) out.emplace_back(r, c);
    return out;
}

TEST(FindMovablePieces, StartingPositionMarksTheFrontRows) {
    const Board b = testing::StartBoard();
    const Movable two = FindMovablePieces(2, b), one = FindMovablePieces(1, b);
    EXPECT_FALSE(two.mustCapture);
    EXPECT_FALSE(one.mustCapture);
    EXPECT_EQ(Marked(two.map), (std::vector<std::pair<int, int>>{{8, 3}, {8, 5}, {8, 7}, {8, 9}}));
    EXPECT_EQ(Marked(one.map), (std::vector<std::pair<int, int>>{{5, 4}, {5, 6}, {5, 8}, {5, 10}}));
}

TEST(FindMovablePieces, ACaptureBackwardsIsCompulsoryAndFreezesTheOtherPieces) {
    const Board b = BoardFromRows({"00000001", "00000000", "00000000", "00200000",  //
                                   "00010000", "00000000", "02000000", "00000000"});
    const Movable m = FindMovablePieces(2, b);
    EXPECT_TRUE(m.mustCapture);
    EXPECT_EQ(Marked(m.map), (std::vector<std::pair<int, int>>{{6, 5}}));
    EXPECT_EQ(EnumerateSteps(b, m), (std::vector<Step>{{6, 5, 8, 7}}));
}

TEST(KingCanCapture, NeedsTheFirstPieceOnTheDiagonalToBeAnEnemyWithRoomBehind) {
    struct Case {
        const char* name;
        std::array<const char*, 8> rows;
        bool expected;
    } cases[] = {
        {"enemy then empty",
         {"00000000", "00000000", "00000000", "00000000", "00000000", "00100000", "00000000", "40000000"},
         true},
        {"own piece first",
         {"00000000", "00000000", "00000000", "00000000", "00000000", "00100000", "02000000", "40000000"},
         false},
        {"two enemies in a row",
         {"00000000", "00000000", "00000000", "00000000", "00010000", "00100000", "00000000", "40000000"},
         false},
        {"enemy at the edge",
         {"00000001", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "40000000"},
         false},
        {"enemy far away",
         {"00000000", "00000000", "00000100", "00000000", "00000000", "00000000", "00000000", "40000000"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KingCanCapture(BoardFromRows(c.rows), 2, 1, 10, 3), c.expected);
    }
}

// A king on (10, 3) takes (8, 5) and may land on (7, 6), (6, 7) or (5, 8); a man of its own on (4, 9)
// ends the diagonal. An enemy on (7, 8) makes (6, 7) the only landing square that goes on capturing.
const std::array<const char*, 8> kLandingRows = {"00000000", "00000020", "00000000", "00000000",
                                                 "00000100", "00100000", "00000000", "40000000"};

TEST(KingLandingSquares, OnlySquaresThatContinueTheCaptureWhenThereAreAny) {
    const Board withFurther = BoardFromRows(kLandingRows);
    EXPECT_EQ(KingLandingSquares(withFurther, 2, 1, 10, 3), ColumnSet(1u << 7));
    Board without = withFurther;
    without.at(7, 8) = Empty;
    EXPECT_EQ(KingLandingSquares(without, 2, 1, 10, 3), ColumnSet((1u << 6) | (1u << 7) | (1u << 8)));
}

TEST(IsLegalStep, AcceptsExactlyTheStepsTheRulesAllow) {
    const Board landing = BoardFromRows(kLandingRows);
    Board open = landing;
    open.at(7, 8) = Empty;
    const Board start = testing::StartBoard();
    const Board backward = BoardFromRows({"00000001", "00000000", "00000000", "00200000",  //
                                          "00010000", "00000000", "02000000", "00000000"});
    struct Case {
        const char* name;
        const Board* board;
        int fr, fc;
        bool must;
        int tr, tc;
        bool expected;
    } cases[] = {
        {"man forward", &start, 8, 5, false, 7, 6, true},
        {"man forward left", &start, 8, 5, false, 7, 4, true},
        {"man two squares", &start, 8, 5, false, 6, 7, false},
        {"man sideways", &start, 8, 5, false, 8, 7, false},
        {"same square", &start, 8, 5, false, 8, 5, false},
        {"man backwards without capture", &backward, 9, 4, false, 10, 5, false},
        {"man captures backwards", &backward, 6, 5, true, 8, 7, true},
        {"man jumps over nothing", &backward, 6, 5, true, 4, 3, false},
        {"king lands where the capture goes on", &landing, 10, 3, true, 6, 7, true},
        {"king lands where it stops", &landing, 10, 3, true, 7, 6, false},
        {"king stops in front of the enemy", &landing, 10, 3, true, 9, 4, false},
        {"king may land anywhere when nothing follows", &open, 10, 3, true, 7, 6, true},
        {"king lands on its own man", &open, 10, 3, true, 4, 9, false},
        {"king slides over a piece", &landing, 10, 3, false, 7, 6, false},
        {"king slides freely", &landing, 10, 3, false, 9, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLegalStep(*c.board, c.fr, c.fc, c.must, c.tr, c.tc), c.expected);
    }
}

// Every pair of squares, for both sides, in random positions with and without captures: the one step
// check accepts exactly the steps the enumeration lists, for the local player and the opponent alike.
TEST(IsLegalStepOf, AcceptsExactlyTheEnumeratedStepsOfEitherSide) {
    std::mt19937 rng(20261216);
    int captures = 0;
    for (int i = 0; i < 300; ++i) {
        const Board b = testing::RandomPlacement(rng, 1 + i % 9, 1 + (i / 9) % 9, 30);
        for (int side = 1; side <= 2; ++side) {
            const Movable m = FindMovablePieces(side, b);
            captures += m.mustCapture;
            const auto listed = EnumerateSteps(b, m);
            for (int fr = 1; fr <= 12; ++fr)
                for (int fc = 1; fc <= 12; ++fc) {
                    if (!IsFieldSquare(fr, fc) || !m.map.at(fr, fc)) continue;
                    for (int tr = 1; tr <= 12; ++tr)
                        for (int tc = 1; tc <= 12; ++tc) {
                            const Step s{fr, fc, tr, tc};
                            const bool expected = std::find(listed.begin(), listed.end(), s) != listed.end();
                            ASSERT_EQ(IsLegalStepOf(b, side, m, s), expected)
                                << "side " << side << " " << fr << "," << fc << " -> " << tr << "," << tc;
                            // The other side may never make it.
                            ASSERT_FALSE(IsLegalStepOf(b, 3 - side, m, s));
                        }
                }
        }
    }
    EXPECT_GT(captures, 50);
}

TEST(EnumerateSteps, KingCapturesListAscendingColumnsAndLookForwardFirst) {
    // A side-1 king on (5, 6) takes side 2's man on (6, 7) and may land on any of the three squares behind.
    const Board b = BoardFromRows({"00000000", "00000000", "00030000", "00002000",  //
                                   "00000000", "00000000", "00000000", "00000000"});
    const Movable m = FindMovablePieces(1, b);
    ASSERT_TRUE(m.mustCapture);
    EXPECT_EQ(EnumerateSteps(b, m), (std::vector<Step>{{5, 6, 7, 8}, {5, 6, 8, 9}, {5, 6, 9, 10}}));
    // Without captures a side-1 king slides down-left, down-right, up-left, up-right, nearest first.
    Board quiet = Board::Cleared();
    quiet.at(4, 5) = TopKing;
    quiet.at(10, 9) = BottomMan;
    const auto steps = EnumerateSteps(quiet, FindMovablePieces(1, quiet));
    EXPECT_EQ(steps, (std::vector<Step>{{4, 5, 5, 4},
                                        {4, 5, 6, 3},
                                        {4, 5, 5, 6},
                                        {4, 5, 6, 7},
                                        {4, 5, 7, 8},
                                        {4, 5, 8, 9},
                                        {4, 5, 9, 10},
                                        {4, 5, 3, 4},
                                        {4, 5, 3, 6}}));
}

// Side 2's man on (5, 6) jumps (4, 7) onto its crowning row and, as a king, runs back over the square it
// has just emptied to take (7, 4).
const std::array<const char*, 8> kCrowningRows = {"00000000", "00001000", "00020000", "00000000",
                                                  "01000000", "00000000", "00000000", "00000000"};

TEST(ApplyStep, AManCrownedDuringACaptureGoesOnAsAKing) {
    Board b = BoardFromRows(kCrowningRows);
    Movable m = FindMovablePieces(2, b);
    ASSERT_TRUE(m.mustCapture);
    ApplyStep(b, {5, 6, 3, 8}, true);
    EXPECT_EQ(b.at(3, 8), BottomKing);
    EXPECT_EQ(b.at(4, 7), Empty);
    EXPECT_TRUE(AfterStep(b, 2, 3, 8, true, m));
    EXPECT_EQ(Marked(m.map), (std::vector<std::pair<int, int>>{{3, 8}}));
    EXPECT_TRUE(m.mustCapture);
    ASSERT_TRUE(IsLegalStep(b, 3, 8, true, 8, 3));
    ApplyStep(b, {3, 8, 8, 3}, true);
    EXPECT_EQ(b.at(7, 4), Empty);
    EXPECT_FALSE(AfterStep(b, 2, 8, 3, true, m));
    EXPECT_EQ(CheckGameOver(b, m, 1), 2);
}

TEST(ApplyStep, AManReachingTheCrowningRowByAStepBecomesAKingAndTheTurnPasses) {
    Board b = Board::Cleared();
    b.at(4, 5) = BottomMan;
    b.at(9, 4) = TopMan;
    Movable m = FindMovablePieces(2, b);
    ApplyStep(b, {4, 5, 3, 6}, false);
    EXPECT_EQ(b.at(3, 6), BottomKing);
    EXPECT_FALSE(AfterStep(b, 2, 3, 6, false, m));
    EXPECT_EQ(Marked(m.map), (std::vector<std::pair<int, int>>{{9, 4}}));
}

TEST(AfterStep, AnotherPieceThatCouldCaptureDoesNotContinueTheMove) {
    // Side 2 takes (7, 4) with the man on (8, 3); its man on (8, 9) could take (7, 8) but the move ends.
    Board b = BoardFromRows({"00000000", "00000000", "00000000", "00000000",  //
                             "01000100", "20000020", "00000000", "00000000"});
    Movable m = FindMovablePieces(2, b);
    ASSERT_EQ(Marked(m.map).size(), 2u);
    ApplyStep(b, {8, 3, 6, 5}, true);
    EXPECT_FALSE(AfterStep(b, 2, 6, 5, true, m));
    EXPECT_EQ(Marked(m.map), (std::vector<std::pair<int, int>>{{7, 8}}));  // side 1's turn, and it must capture
    EXPECT_TRUE(m.mustCapture);
}

TEST(CheckGameOver, ASideWithoutPiecesOrWithoutMovesLoses) {
    Board noSide2 = Board::Cleared();
    noSide2.at(5, 4) = TopMan;
    EXPECT_EQ(CheckGameOver(noSide2, FindMovablePieces(2, noSide2), 2), 1);
    Board noSide1 = Board::Cleared();
    noSide1.at(8, 5) = BottomKing;
    EXPECT_EQ(CheckGameOver(noSide1, FindMovablePieces(1, noSide1), 1), 2);
    // Side 1's man on (9, 4) is blocked by side 2's men on (10, 3) and (10, 5).
    Board blocked = Board::Cleared();
    blocked.at(9, 4) = TopMan;
    blocked.at(10, 3) = BottomMan;
    blocked.at(10, 5) = BottomMan;
    blocked.at(8, 7) = BottomMan;
    EXPECT_EQ(CheckGameOver(blocked, FindMovablePieces(1, blocked), 1), 2);
    EXPECT_EQ(CheckGameOver(blocked, FindMovablePieces(2, blocked), 2), 0);
}

}  // namespace
}  // namespace korvel
