#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/Moves.h"
#include "support/Positions.h"

namespace korvel {
namespace {

// Counts complete moves (a step, or a whole capture sequence by one piece) to the given depth, on the
// plain 144-byte rules.
std::uint64_t Perft(const Board& b, int side, int depth);

std::uint64_t FinishCapture(const Board& b, int side, int row, int col, int depth) {
    std::vector<Step> steps;
    AppendPieceSteps(b, row, col, true, steps);
    std::uint64_t n = 0;
    for (const Step& s : steps) {
        Board child = b;
        ApplyStep(child, s, true);
        Movable m;
        if (AfterStep(child, side, s.toRow, s.toCol, true, m))
            n += FinishCapture(child, side, s.toRow, s.toCol, depth);
        else
            n += depth == 1 ? 1 : Perft(child, 3 - side, depth - 1);
    }
    return n;
}

std::uint64_t Perft(const Board& b, int side, int depth) {
    const Movable m = FindMovablePieces(side, b);
    std::uint64_t n = 0;
    for (const Step& s : EnumerateSteps(b, m)) {
        Board child = b;
        ApplyStep(child, s, m.mustCapture);
        Movable after;
        if (AfterStep(child, side, s.toRow, s.toCol, m.mustCapture, after))
            n += FinishCapture(child, side, s.toRow, s.toCol, depth);
        else
            n += depth == 1 ? 1 : Perft(child, 3 - side, depth - 1);
    }
    return n;
}

TEST(Perft, StartingPositionMatchesThePublishedCounts) {
    // Published Russian draughts perft from the starting position (white to move), made under the
    // over-the-board rule that captured pieces stay until the move ends: 7, 49, 302, 1469, 7482, 37986,
    // 190146, 929905, 4570667 for depths 1..9. This game removes a captured piece at once, which agrees up
    // to depth 7 and first differs at depth 8 (929982); see the position below for why.
    const std::uint64_t published[] = {7, 49, 302, 1469, 7482, 37986, 190146};
    const Board start = testing::StartBoard();
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Perft(start, 2, d), published[d - 1]);
    }
}

TEST(Perft, ImmediateRemovalLetsACrownedManRunBackOverThePieceItTook) {
    // Side 2's man on (5, 6) takes (4, 7) and is crowned on (3, 8). Over the board the taken man would
    // still block the diagonal back towards (7, 4); here it is gone at once, so the new king goes on to
    // take (7, 4) as well and side 1 is left without pieces: one move, and no reply.
    const Board b = testing::BoardFromRows({"00000000", "00001000", "00020000", "00000000",  //
                                            "01000000", "00000000", "00000000", "00000000"});
    EXPECT_EQ(Perft(b, 2, 1), 1u);
    EXPECT_EQ(Perft(b, 2, 2), 0u);  // over the board: 2 (the man on (7, 4) would have two steps)
}

}  // namespace
}  // namespace korvel
