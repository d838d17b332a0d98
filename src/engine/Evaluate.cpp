#include "engine/Evaluate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace korvel {

namespace {

using Square = std::pair<int, int>;

constexpr Square kLongDiagonal[] = {{3, 10}, {4, 9}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}, {10, 3}};
constexpr Square kUpperDouble[] = {{3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}};
constexpr Square kLowerDouble[] = {{4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}};

// A side-2 king on any of `hunted` while side-1 kings stand on all of `hunters`.
struct Formation {
    std::initializer_list<Square> hunted;
    std::initializer_list<Square> hunters;
};

const Formation kFormations33[] = {
    {{{6, 3}, {5, 4}, {4, 5}, {4, 7}, {5, 8}, {6, 9}, {7, 10}}, {{5, 6}, {8, 5}, {8, 7}}},
    {{{7, 10}, {8, 9}, {9, 8}, {9, 6}, {8, 5}, {7, 4}, {6, 3}}, {{8, 7}, {5, 6}, {5, 8}}},
    {{{3, 6}, {4, 5}, {5, 4}, {7, 4}, {8, 5}, {9, 6}, {10, 7}}, {{6, 5}, {5, 8}, {7, 8}}},
    {{{3, 6}, {4, 7}, {5, 8}, {6, 9}, {8, 9}, {9, 8}, {10, 7}}, {{7, 8}, {6, 5}, {8, 5}}},
};

const Formation kFormations34[] = {
    {{{3, 6}, {4, 5}, {5, 4}, {7, 4}, {8, 5}, {9, 6}}, {{5, 6}, {8, 7}, {10, 7}}},
    {{{3, 6}, {4, 7}, {5, 8}, {6, 9}, {8, 9}, {9, 8}}, {{5, 6}, {8, 7}, {10, 7}}},
    {{{4, 7}, {5, 8}, {6, 9}, {8, 9}, {9, 8}, {10, 7}}, {{8, 7}, {5, 6}, {3, 6}}},
    {{{4, 5}, {5, 4}, {7, 4}, {8, 5}, {9, 6}, {10, 7}}, {{8, 7}, {5, 6}, {3, 6}}},
    {{{6, 3}, {5, 4}, {4, 5}, {4, 7}, {5, 8}, {6, 9}}, {{6, 5}, {7, 8}, {7, 10}}},
    {{{6, 3}, {7, 4}, {8, 5}, {9, 6}, {9, 8}, {8, 9}}, {{6, 5}, {7, 8}, {7, 10}}},
    {{{7, 4}, {8, 5}, {9, 6}, {9, 8}, {8, 9}, {7, 10}}, {{7, 8}, {6, 3}, {6, 5}}},
    {{{5, 4}, {4, 5}, {4, 7}, {5, 8}, {6, 9}, {7, 10}}, {{6, 3}, {6, 5}, {7, 8}}},
};

bool Matches(const Board& b, const Formation& f) {
    const bool hunted =
        std::any_of(f.hunted.begin(), f.hunted.end(), [&](Square s) { return b.at(s.first, s.second) == BottomKing; });
    const bool hunters =
        std::all_of(f.hunters.begin(), f.hunters.end(), [&](Square s) { return b.at(s.first, s.second) == TopKing; });
    return hunted && hunters;
}

// A side-1 king on K holding the side-2 king on E at the edge, with both squares between them empty.
struct Hold {
    Square king;
    Square empty1, empty2;
    Square enemy;
};

constexpr Hold kHolds[] = {
    {{8, 5}, {9, 4}, {9, 6}, {10, 5}}, {{8, 7}, {9, 6}, {9, 8}, {10, 7}}, {{5, 6}, {4, 5}, {4, 7}, {3, 6}},
    {{5, 8}, {4, 7}, {4, 9}, {3, 8}},  {{8, 5}, {7, 4}, {9, 4}, {8, 3}},  {{6, 5}, {5, 4}, {7, 4}, {6, 3}},
    {{7, 8}, {6, 9}, {8, 9}, {7, 10}}, {{5, 8}, {4, 9}, {6, 9}, {5, 10}},
};

}  // namespace

bool KingOnLongDiagonal(int side, const Board& board) {
    const std::uint8_t king = static_cast<std::uint8_t>(side + 2);
    return std::any_of(std::begin(kLongDiagonal), std::end(kLongDiagonal),
                       [&](Square s) { return board.at(s.first, s.second) == king; });
}

bool KingHuntEndgame(const Board& board) {
    const int k1 = CountCode(board, TopKing), k2 = CountCode(board, BottomKing);
    return (k1 == 3 || k1 == 4) && k2 == 1;
}

double KingHuntScore(const Board& board) {
    double value = 0.0;
    bool onLong = false;
    for (Square s : kLongDiagonal)
        if (s != Square{6, 7} && s != Square{7, 6} && board.at(s.first, s.second) == TopKing) onLong = true;
    int upper = 0, lower = 0;
    for (Square s : kUpperDouble) upper += board.at(s.first, s.second) == TopKing;
    for (Square s : kLowerDouble) lower += board.at(s.first, s.second) == TopKing;
    if (onLong && upper + lower == 2) value = 30.0;
    if (onLong && upper > 0 && lower > 0) value = 31.0;
    auto king = [&](int r, int c) { return board.at(r, c) == TopKing; };
    if ((king(8, 5) || king(5, 8)) && ((king(7, 8) && king(8, 7)) || (king(5, 6) && king(6, 5)))) value = 32.0;
    for (const Formation& f : kFormations33)
        if (Matches(board, f)) {
            value = 33.0;
            break;
        }
    for (const Formation& f : kFormations34)
        if (Matches(board, f)) return 34.0;
    return value;
}

double Evaluate(const Board& board) {
    int m1 = 0, m2 = 0, k1 = 0, k2 = 0;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) switch (board.at(r, c)) {
                case TopMan: ++m1; break;
                case BottomMan: ++m2; break;
                case TopKing: ++k1; break;
                case BottomKing: ++k2; break;
                default: break;
            }
    double e = 2.5 * k1 + m1 - 2.5 * k2 - m2;
    if (k1 > 0 && e > 0) e = e - 0.0001 * k1;
    if (k1 >= 4 && k2 == 1) e = 28.0;
    if (k1 == 3 && k2 == 1 && KingOnLongDiagonal(1, board)) e = 29.0;
    if (k1 == 3 && k2 == 1 && KingOnLongDiagonal(2, board)) e = 0.5;
    if (k2 >= 4 && k1 == 1) e = -28.0;
    if (k2 == 3 && k1 == 1 && KingOnLongDiagonal(2, board)) e = -29.0;
    if (k2 == 3 && k1 == 1 && KingOnLongDiagonal(1, board)) e = -0.5;
    if ((k1 == 3 || k1 == 4) && k2 == 1) {
        const double f = KingHuntScore(board);
        if (f > 1.0) e = f;
    }
    if (m2 == 0 && k2 == 0) e = 100.0;
    if (m1 == 0 && k1 == 0) e = -100.0;
    return e;
}

double KingSpread(const Board& board, const Step& step) {
    Board copy = board;
    for (const Hold& h : kHolds) {
        if (copy.at(h.king.first, h.king.second) == TopKing && copy.at(h.empty1.first, h.empty1.second) == Empty &&
            copy.at(h.empty2.first, h.empty2.second) == Empty && copy.at(h.enemy.first, h.enemy.second) == BottomKing) {
            copy.at(h.king.first, h.king.second) = Empty;
            copy.at(h.enemy.first, h.enemy.second) = Empty;
            if (step.fromRow == h.king.first && step.fromCol == h.king.second) return 36.0;
        }
    }
    copy.at(step.fromRow, step.fromCol) = Empty;
    copy.at(step.toRow, step.toCol) = TopKing;
    double largest = 0.0;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            if (copy.at(r, c) != TopKing) continue;
            double nearest = 12.0;
            for (int r2 = kFirstRow; r2 <= kLastRow; ++r2)
                for (int c2 = kFirstRow; c2 <= kLastRow; ++c2) {
                    const auto code = copy.at(r2, c2);
                    if (code != BottomMan && code != BottomKing) continue;
                    const double d = std::sqrt(double((r2 - r) * (r2 - r) + (c2 - c) * (c2 - c)));
                    nearest = std::min(nearest, d);
                }
            largest = std::max(largest, nearest);
        }
    return largest;
}

}  // namespace korvel
