#pragma once
// Small helpers for building positions in tests: a board from eight rows (the rules' `BoardFromRows`, also
// from strings), and random positions reached by play or by placing pieces.

#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/Moves.h"

namespace korvel::testing {

using korvel::BoardFromRows;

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

// `BoardFromRows` of eight strings.
inline Board MakeBoard(const std::vector<std::string>& rows) {
    std::array<const char*, 8> lines{};
    for (std::size_t r = 0; r < lines.size(); ++r) lines[r] = rows[r].c_str();
    return BoardFromRows(lines);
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
