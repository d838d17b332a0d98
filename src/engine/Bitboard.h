#pragma once
// The engine's own view of a position: one bit per dark square, numbered in the order the board is scanned
// (rows 3..10, columns 3..10), so that walking the bits from the lowest visits pieces in scan order.
// Square i lies in row 3 + i / 4; rows 3, 5, 7, 9 hold columns 4, 6, 8, 10 and rows 4, 6, 8, 10 hold
// columns 3, 5, 7, 9.

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "rules/Board.h"

namespace korvel::bb {

using Bits = std::uint32_t;

constexpr int RowOf(int sq) { return 3 + sq / 4; }
constexpr int ColOf(int sq) { return ((sq / 4) % 2 == 0 ? 4 : 3) + 2 * (sq % 4); }
constexpr int SquareAt(int row, int col) { return (row - 3) * 4 + (col - ((row - 3) % 2 == 0 ? 4 : 3)) / 2; }
constexpr Bits Bit(int sq) { return Bits(1) << sq; }

constexpr Bits kEvenRows = 0x0F0F0F0Fu;  // rows 3, 5, 7, 9
constexpr Bits kOddRows = 0xF0F0F0F0u;   // rows 4, 6, 8, 10
constexpr Bits kFirstInRow = 0x11111111u;
constexpr Bits kLastInRow = 0x88888888u;
constexpr Bits kRow3 = 0x0000000Fu;
constexpr Bits kRow10 = 0xF0000000u;

// Every bit moved to its neighbour in direction d (1: up-right, 2: down-right, 3: up-left, 4: down-left);
// bits without such a neighbour vanish.
template <int d>
constexpr Bits Shift(Bits b) {
    if constexpr (d == 1) return ((b & kEvenRows & ~kLastInRow) >> 3) | ((b & kOddRows) >> 4);
    if constexpr (d == 2) return ((b & kEvenRows & ~kLastInRow) << 5) | ((b & kOddRows) << 4);
    if constexpr (d == 3) return ((b & kEvenRows) >> 4) | ((b & kOddRows & ~kFirstInRow) >> 5);
    if constexpr (d == 4) return ((b & kEvenRows) << 4) | ((b & kOddRows & ~kFirstInRow) << 3);
    return 0;
}

// Squares outward from a square in a direction, -1 terminated.
struct Rays {
    std::array<std::array<std::array<std::int8_t, 8>, 5>, 32> ray{};
    constexpr Rays() {
        for (int sq = 0; sq < 32; ++sq)
            for (int d = 1; d <= 4; ++d) {
                int r = RowOf(sq) + kDirRow[d], c = ColOf(sq) + kDirCol[d], n = 0;
                while (IsFieldSquare(r, c)) {
                    ray[sq][d][n++] = static_cast<std::int8_t>(SquareAt(r, c));
                    r += kDirRow[d];
                    c += kDirCol[d];
                }
                for (; n < 8; ++n) ray[sq][d][n] = -1;
            }
    }
};
inline constexpr Rays kRays{};

struct Position {
    Bits men[3] = {0, 0, 0};  // indexed by side 1, 2
    Bits kings[3] = {0, 0, 0};

    Bits Side(int s) const { return men[s] | kings[s]; }
    Bits Occupied() const { return men[1] | men[2] | kings[1] | kings[2]; }
    bool operator==(const Position&) const = default;
};

Position FromBoard(const Board& board);

// ---------------------------------------------------------------------------------------------------
// The rules on bitboards. Each routine answers exactly as its counterpart on the 144-byte board.

inline Bits ManCapturers(Bits men, Bits enemy, Bits empty) {
    return men & (Shift<4>(enemy & Shift<4>(empty)) | Shift<3>(enemy & Shift<3>(empty)) |
                  Shift<2>(enemy & Shift<2>(empty)) | Shift<1>(enemy & Shift<1>(empty)));
}

// The squares outward from each square in each direction as one mask, and each square's neighbour in each
// direction (0 when there is none). A king's first piece along a direction is then one bit scan.
struct RayMasks {
    std::array<std::array<Bits, 5>, 32> ray{};
    std::array<std::array<Bits, 5>, 32> next{};
    constexpr RayMasks() {
        for (int sq = 0; sq < 32; ++sq)
            for (int d = 1; d <= 4; ++d) {
                for (int n = 0; n < 8 && kRays.ray[sq][d][n] >= 0; ++n) ray[sq][d] |= Bit(kRays.ray[sq][d][n]);
                if (kRays.ray[sq][d][0] >= 0) next[sq][d] = Bit(kRays.ray[sq][d][0]);
            }
    }
};
inline constexpr RayMasks kRayMasks{};

// The square of `b` nearest to the start of a ray in direction d (`b` not empty, all on that ray): the rays
// of directions 2 and 4 run to higher square numbers, those of 1 and 3 to lower ones.
template <int d>
inline int Nearest(Bits b) {
    if constexpr (d == 2 || d == 4)
        return std::countr_zero(b);
    else
        return 31 - std::countl_zero(b);
}

// The empty squares a king on `sq` may slide to in direction d: up to the first piece or the edge.
template <int d>
inline Bits SlideSquares(int sq, Bits occupied) {
    const Bits ray = kRayMasks.ray[sq][d], pieces = ray & occupied;
    if (!pieces) return ray;
    const Bits first = Bit(Nearest<d>(pieces));
    return ray & ((d == 2 || d == 4) ? first - 1 : ~(first | (first - 1)));
}

template <int d>
inline bool KingCaptureIn(int sq, Bits occupied, Bits enemy) {
    const Bits pieces = kRayMasks.ray[sq][d] & occupied;
    if (!pieces) return false;
    const int first = Nearest<d>(pieces);
    return (enemy & Bit(first)) && (kRayMasks.next[first][d] & ~occupied);
}

inline bool KingCanCaptureAny(int sq, Bits occupied, Bits enemy) {
    return KingCaptureIn<1>(sq, occupied, enemy) || KingCaptureIn<2>(sq, occupied, enemy) ||
           KingCaptureIn<3>(sq, occupied, enemy) || KingCaptureIn<4>(sq, occupied, enemy);
}

struct Mov {
    Bits map = 0;
    bool must = false;
};

template <int side>
inline Mov FindMovable(const Position& p) {
    constexpr int other = 3 - side;
    const Bits occupied = p.Occupied(), empty = ~occupied, enemy = p.Side(other);
    Mov m;
    m.map = ManCapturers(p.men[side], enemy, empty);
    for (Bits k = p.kings[side]; k; k &= k - 1) {
        const int sq = std::countr_zero(k);
        if (KingCanCaptureAny(sq, occupied, enemy)) m.map |= Bit(sq);
    }
    if (m.map) {
        m.must = true;
        return m;
    }
    if constexpr (side == 1)
        m.map = p.men[1] & (Shift<1>(empty) | Shift<3>(empty));
    else
        m.map = p.men[2] & (Shift<2>(empty) | Shift<4>(empty));
    m.map |= p.kings[side] & (Shift<1>(empty) | Shift<2>(empty) | Shift<3>(empty) | Shift<4>(empty));
    return m;
}

// Whether the piece on `sq` (already crowned if it reached its row) can capture again.
template <int side>
inline bool CanContinue(const Position& p, int sq) {
    const Bits occupied = p.Occupied(), enemy = p.Side(3 - side), m = Bit(sq);
    if (p.kings[side] & m) return KingCanCaptureAny(sq, occupied, enemy);
    return ManCapturers(m, enemy, ~occupied) != 0;
}

struct FastStep {
    std::int8_t from, to, captured;  // captured: -1 when none
};

// The steps of a king capture in direction d (it has one), in ascending column order of the landing squares.
template <int side, int d>
inline int KingCaptureSteps(const Position& p, int sq, FastStep* out) {
    const Bits occupied = p.Occupied(), enemy = p.Side(3 - side);
    const int captured = Nearest<d>(kRayMasks.ray[sq][d] & occupied);
    // The empty squares behind the captured piece, up to the next piece or the edge.
    Bits landings = SlideSquares<d>(captured, occupied);
    // Where a further capture is possible from some of them, only those: tested on a copy with the king and
    // the captured piece taken off, the king not put on the landing square.
    const Bits occCopy = occupied & ~Bit(sq) & ~Bit(captured), enemyCopy = enemy & ~Bit(captured);
    Bits going = 0;
    for (Bits l = landings; l; l &= l - 1)
        if (KingCanCaptureAny(std::countr_zero(l), occCopy, enemyCopy)) going |= l & -l;
    if (going) landings = going;
    // Columns rise with the square number in directions 2 and 3, and fall in directions 1 and 4.
    int n = 0;
    if constexpr (d == 2 || d == 3) {
        for (; landings; landings &= landings - 1)
            out[n++] = {std::int8_t(sq), std::int8_t(std::countr_zero(landings)), std::int8_t(captured)};
    } else {
        for (; landings; landings &= ~(Bits(1) << (31 - std::countl_zero(landings))))
            out[n++] = {std::int8_t(sq), std::int8_t(31 - std::countl_zero(landings)), std::int8_t(captured)};
    }
    return n;
}

// The steps of one piece in the order the computer tries them.
template <int side>
inline int PieceSteps(const Position& p, int sq, bool must, FastStep* out) {
    constexpr int other = 3 - side;
    const Bits occupied = p.Occupied(), enemy = p.Side(other);
    int n = 0;
    const auto& rays = kRays.ray[sq];
    if (p.men[side] & Bit(sq)) {
        // Forward first: side 1 goes down (directions 4, 2), side 2 up (3, 1).
        constexpr int order[4] = {side == 1 ? 4 : 3, side == 1 ? 2 : 1, side == 1 ? 3 : 4, side == 1 ? 1 : 2};
        if (!must) {
            for (int i = 0; i < 2; ++i) {
                const int t = rays[order[i]][0];
                if (t >= 0 && !(occupied & Bit(t))) out[n++] = {std::int8_t(sq), std::int8_t(t), -1};
            }
            return n;
        }
        for (int d : order) {
            const int j = rays[d][0];
            if (j < 0) continue;
            const int t = rays[d][1];
            if (t >= 0 && (enemy & Bit(j)) && !(occupied & Bit(t)))
                out[n++] = {std::int8_t(sq), std::int8_t(t), std::int8_t(j)};
        }
        return n;
    }
    // Side 1 looks down first (directions 4, 2, 3, 1), side 2 up (3, 1, 4, 2).
    constexpr int d1 = side == 1 ? 4 : 3, d2 = side == 1 ? 2 : 1, d3 = side == 1 ? 3 : 4, d4 = side == 1 ? 1 : 2;
    if (!must) {
        for (int d : {d1, d2, d3, d4})
            for (int i = 0; i < 7 && rays[d][i] >= 0 && !(occupied & Bit(rays[d][i])); ++i)
                out[n++] = {std::int8_t(sq), rays[d][i], -1};
        return n;
    }
    if (KingCaptureIn<d1>(sq, occupied, enemy)) n += KingCaptureSteps<side, d1>(p, sq, out + n);
    if (KingCaptureIn<d2>(sq, occupied, enemy)) n += KingCaptureSteps<side, d2>(p, sq, out + n);
    if (KingCaptureIn<d3>(sq, occupied, enemy)) n += KingCaptureSteps<side, d3>(p, sq, out + n);
    if (KingCaptureIn<d4>(sq, occupied, enemy)) n += KingCaptureSteps<side, d4>(p, sq, out + n);
    return n;
}

template <int side>
inline Position Apply(const Position& p, const FastStep& s) {
    Position c = p;
    const Bits from = Bit(s.from), to = Bit(s.to);
    if (c.men[side] & from)
        c.men[side] ^= from | to;
    else
        c.kings[side] ^= from | to;
    if (s.captured >= 0) {
        const Bits x = ~Bit(s.captured);
        c.men[3 - side] &= x;
        c.kings[3 - side] &= x;
    }
    // Every man on its crowning row is crowned, not only the one that moved: a position read from a file
    // may hold a man of either side that stands there uncrowned.
    c.kings[1] |= c.men[1] & kRow10;
    c.men[1] &= ~kRow10;
    c.kings[2] |= c.men[2] & kRow3;
    c.men[2] &= ~kRow3;
    return c;
}

}  // namespace korvel::bb
