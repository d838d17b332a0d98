#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/Evaluate.h"
#include "support/Positions.h"

namespace korvel {
namespace {

Board With(std::initializer_list<std::tuple<int, int, SquareCode>> pieces) {
    Board b = Board::Cleared();
    for (auto [r, c, code] : pieces) b.at(r, c) = code;
    return b;
}

TEST(Evaluate, ScoresMaterialAndTheKnownKingEndings) {
    struct Case {
        const char* name;
        Board board;
        double expected;
    } cases[] = {
        {"starting position", testing::StartBoard(), 0.0},
        {"one man up", With({{5, 4, TopMan}, {5, 6, TopMan}, {8, 3, BottomMan}}), 1.0},
        {"king against a man", With({{5, 4, TopKing}, {8, 3, BottomMan}}), 1.5 - 0.0001},
        {"king behind on material", With({{5, 4, TopKing}, {8, 3, BottomKing}, {8, 5, BottomMan}}), -1.0},
        {"four kings against one, men about",
         With({{3, 4, TopKing},
               {3, 6, TopKing},
               {4, 3, TopKing},
               {4, 5, TopKing},
               {9, 10, BottomKing},
               {8, 3, BottomMan},
               {8, 5, BottomMan}}),
         28.0},
        {"three kings, one on the long diagonal",
         With({{4, 9, TopKing}, {3, 4, TopKing}, {3, 6, TopKing}, {9, 10, BottomKing}}), 29.0},
        {"three kings, the lone king holds the long diagonal",
         With({{4, 9, TopKing}, {3, 4, TopKing}, {3, 6, TopKing}, {9, 4, BottomKing}}), 0.5},
        {"three kings, nobody on the long diagonal",
         With({{3, 4, TopKing}, {3, 6, TopKing}, {3, 8, TopKing}, {9, 10, BottomKing}}), 5.0 - 0.0001 * 3},
        {"mirror: three side-2 kings on the long diagonal",
         With({{4, 9, BottomKing}, {3, 4, BottomKing}, {3, 6, BottomKing}, {9, 10, TopKing}}), -29.0},
        {"formation 33-a", With({{5, 6, TopKing}, {8, 5, TopKing}, {8, 7, TopKing}, {4, 7, BottomKing}}), 33.0},
        {"formation 34-a", With({{5, 6, TopKing}, {8, 7, TopKing}, {10, 7, TopKing}, {7, 4, BottomKing}}), 34.0},
        {"rule 4: kings on (8, 5), (7, 8) and (8, 7)",
         With({{8, 5, TopKing}, {7, 8, TopKing}, {8, 7, TopKing}, {3, 4, BottomKing}}), 32.0},
        {"no side-2 pieces", With({{5, 4, TopMan}}), 100.0},
        {"no side-1 pieces", With({{8, 3, BottomMan}}), -100.0},
        {"no pieces at all", Board::Cleared(), -100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Evaluate(c.board), c.expected);
    }
}

TEST(KingHuntEndgame, CountsKingsOnly) {
    EXPECT_TRUE(
        KingHuntEndgame(With({{3, 4, TopKing}, {3, 6, TopKing}, {3, 8, TopKing}, {9, 4, BottomKing}, {5, 4, TopMan}})));
    EXPECT_TRUE(KingHuntEndgame(
        With({{3, 4, TopKing}, {3, 6, TopKing}, {3, 8, TopKing}, {3, 10, TopKing}, {9, 4, BottomKing}})));
    EXPECT_FALSE(KingHuntEndgame(With({{3, 4, TopKing}, {3, 6, TopKing}, {9, 4, BottomKing}})));
    EXPECT_FALSE(KingHuntEndgame(
        With({{3, 4, TopKing}, {3, 6, TopKing}, {3, 8, TopKing}, {9, 4, BottomKing}, {9, 6, BottomKing}})));
}

TEST(KingSpread, GivingUpAKingThatHoldsTheEnemyOnTheEdgeCosts36) {
    const Board held = With({{8, 5, TopKing}, {10, 5, BottomKing}, {3, 4, TopKing}, {3, 6, TopKing}});
    EXPECT_EQ(KingSpread(held, {8, 5, 7, 4}), 36.0);
    // Another king's step: the hold is taken off the copy, so only the other kings are measured, and with
    // no side-2 piece left on the copy each keeps 12.
    EXPECT_EQ(KingSpread(held, {3, 4, 4, 5}), 12.0);
    // Without a hold: the largest of the kings' distances to their nearest side-2 piece.
    const Board loose = With({{5, 4, TopKing}, {3, 10, TopKing}, {6, 5, BottomKing}});
    EXPECT_DOUBLE_EQ(KingSpread(loose, {5, 4, 4, 3}), std::sqrt(9.0 + 25.0));
}

}  // namespace
}  // namespace korvel
