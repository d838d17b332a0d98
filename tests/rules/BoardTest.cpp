#include <gtest/gtest.h>

#include "rules/Board.h"
#include "support/Positions.h"

namespace korvel {
namespace {

TEST(Board, InitialPositionHasTwelveMenEachOnTheDarkSquaresOfTheHomeRows) {
    const Board b = testing::StartBoard();
    EXPECT_EQ(CountCode(b, TopMan), 12);
    EXPECT_EQ(CountCode(b, BottomMan), 12);
    EXPECT_EQ(CountCode(b, TopKing) + CountCode(b, BottomKing), 0);
    EXPECT_EQ(CountPieces(b), 24);
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 12; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const auto code = b.at(r, c);
            const std::uint8_t expected = !IsFieldSquare(r, c)                        ? OffBoard
                                          : (!IsDarkSquare(r, c) || r == 6 || r == 7) ? Empty
                                          : r <= 5                                    ? TopMan
                                                                                      : BottomMan;
            EXPECT_EQ(code, expected);
        }
}

TEST(Board, LookingTwoSquaresBeyondAnyFieldSquareStaysInsideTheBorder) {
    const Board b = testing::StartBoard();
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c)
            for (int d = 1; d <= 4; ++d)
                for (int k = 1; k <= 2; ++k) {
                    const int tr = r + k * kDirRow[d], tc = c + k * kDirCol[d];
                    const int index = SquareIndex(tr, tc);
                    ASSERT_GE(index, 0);
                    ASSERT_LT(index, 144);
                    if (!IsFieldSquare(tr, tc)) {
                        EXPECT_EQ(b.cells[static_cast<std::size_t>(index)], OffBoard);
                    }
                }
}

TEST(Board, SquareNamesFollowTheSideThatPlaysWhite) {
    struct Case {
        int firstSide, row, col;
        const char* name;
    } cases[] = {
        {1, 3, 10, "A1"}, {1, 10, 3, "H8"}, {1, 3, 4, "G1"}, {1, 10, 9, "B8"},
        {2, 10, 3, "A1"}, {2, 3, 10, "H8"}, {2, 8, 5, "C3"}, {2, 7, 6, "D4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SquareName(c.row, c.col, c.firstSide), c.name);
    }
}

TEST(Board, PeerCoordinatesMirrorTheBoard) {
    EXPECT_EQ(PeerCoordinate(3), 10);
    EXPECT_EQ(PeerCoordinate(4), 9);
    for (int v = 3; v <= 10; ++v) EXPECT_EQ(PeerCoordinate(PeerCoordinate(v)), v);
    // A dark square stays dark on the peer's board.
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c) EXPECT_EQ(IsDarkSquare(r, c), IsDarkSquare(PeerCoordinate(r), PeerCoordinate(c)));
}

}  // namespace
}  // namespace korvel
