#pragma once
// Small helpers for building positions in tests: a board from eight rows of digits (rows 3..10, columns
// 3..10, the saved-game layout), and random positions reached by play or by placing pieces.

#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/Moves.h"

namespace korvel::testing {

inline Board BoardFromRows(const std::array<const char*, 8>& rows) {
    Board b = Board::Cleared();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            b.at(r + 3, c + 3) = static_cast<std::uint8_t>(rows[static_cast<std::size_t>(r)][c] - '0');
    return b;
}

inline Board StartBoard() {
    Board b;
    SetInitialPosition(b);
    return b;
}

// A position reached from the start by `plies` random complete moves, side 1 to move at the end when
// possible. Returns false when the game ended on the way.
inline bool RandomPlayout(std::mt19937& rng, int plies, Board& board) {
    board = StartBoard();
    int side = 2;
    // An odd number of moves from the start leaves side 1 to move.
    for (int i = 0; i < (plies | 1); ++i) {
        Movable m = FindMovablePieces(side, board);
        bool capture = m.mustCapture, again = true;
        while (again) {
            const auto steps = EnumerateSteps(board, m);
            if (steps.empty()) return false;
            const Step s = steps[std::uniform_int_distribution<std::size_t>(0, steps.size() - 1)(rng)];
            ApplyStep(board, s, capture);
            again = AfterStep(board, side, s.toRow, s.toCol, capture, m);
            capture = again;
        }
        side = 3 - side;
    }
    return FindMovablePieces(1, board).map.CountMarked() > 0;
}

// A board drawn as eight rows (rows 3..10 from the top, columns 3..10 from the left): '.' empty,
// 'm'/'k' a man or king of side 1, 'M'/'K' of side 2.
inline Board MakeBoard(const std::vector<std::string>& rows) {
    Board b = Board::Cleared();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            b.at(r + 3, c + 3) = ch == 'm'   ? TopMan
                                 : ch == 'M' ? BottomMan
                                 : ch == 'k' ? TopKing
                                 : ch == 'K' ? BottomKing
                                             : Empty;
        }
    return b;
}

// Random pieces on random dark squares; a man may stand uncrowned on its crowning row, as a position read
// from a file may have it.
inline Board RandomPlacement(std::mt19937& rng, int pieces1, int pieces2, int kingPercent) {
    Board b = Board::Cleared();
    std::uniform_int_distribution<int> row(3, 10), col(3, 10), pct(0, 99);
    auto place = [&](int side) {
        for (;;) {
            const int r = row(rng), c = col(rng);
            if (!IsDarkSquare(r, c) || b.at(r, c) != Empty) continue;
            const bool king = pct(rng) < kingPercent;
            b.at(r, c) = static_cast<std::uint8_t>(king ? side + 2 : side);
            return;
        }
    };
    for (int i = 0; i < pieces1; ++i) place(1);
    for (int i = 0; i < pieces2; ++i) place(2);
    return b;
}

}  // namespace korvel::testing
