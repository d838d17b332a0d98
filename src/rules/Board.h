#pragma once
// The position of Russian draughts as every part of the program sees it: a 12 x 12 array of bytes whose
// two outer rings are a border, so that a man's capture can look two squares ahead without a bounds
// check. Rows and columns run 1..12; the playing field is rows and columns 3..10, row 3 at the top.

#include <array>
#include <cstdint>
#include <string>

namespace korvel {

enum SquareCode : std::uint8_t {
    Empty = 0,
    TopMan = 1,     // side 1, the opponent at the top
    BottomMan = 2,  // side 2, the local player at the bottom
    TopKing = 3,
    BottomKing = 4,
    OffBoard = 9,
};

constexpr int kFirstRow = 3;
constexpr int kLastRow = 10;

constexpr int SquareIndex(int row, int col) { return 12 * (row - 1) + (col - 1); }
constexpr bool IsDarkSquare(int row, int col) { return (row + col) % 2 == 1; }
constexpr bool IsFieldSquare(int row, int col) {
    return row >= kFirstRow && row <= kLastRow && col >= kFirstRow && col <= kLastRow;
}

// Pieces of side s carry the codes s and s + 2.
constexpr bool IsPieceOfSide(std::uint8_t code, int side) { return code == side || code == side + 2; }
constexpr bool IsEnemyOf(std::uint8_t code, int side) { return IsPieceOfSide(code, 3 - side); }
constexpr bool IsKing(std::uint8_t code) { return code == TopKing || code == BottomKing; }

// Diagonal directions 1..4 as (row step, column step).
constexpr int kDirRow[5] = {0, -1, +1, -1, +1};
constexpr int kDirCol[5] = {0, +1, +1, -1, -1};

struct Board {
    std::array<std::uint8_t, 144> cells{};

    std::uint8_t at(int row, int col) const { return cells[SquareIndex(row, col)]; }
    std::uint8_t& at(int row, int col) { return cells[SquareIndex(row, col)]; }
    bool operator==(const Board&) const = default;

    // All squares Empty inside the field, OffBoard on the border.
    static Board Cleared();
};

// A second array with the same indexing: 1 marks a piece of the side to move that may move now.
struct MovableMap {
    std::array<std::uint8_t, 144> cells{};

    std::uint8_t at(int row, int col) const { return cells[SquareIndex(row, col)]; }
    std::uint8_t& at(int row, int col) { return cells[SquareIndex(row, col)]; }
    bool operator==(const MovableMap&) const = default;
    int CountMarked() const;
};

// One step: a non-capturing move or one jump of a capture sequence.
struct Step {
    int fromRow = 0, fromCol = 0, toRow = 0, toCol = 0;
    bool operator==(const Step&) const = default;
};

void SetInitialPosition(Board& board);
// A board written as eight rows of eight characters, rows 3..10 from the top and columns 3..10 from the
// left, for tests and the engine's command line: each square either as its code in digits ('0'..'4', the
// saved-game layout) or as a letter ('.' empty, 'm'/'k' a man or king of side 1, 'M'/'K' of side 2).
// Any other character leaves the square empty.
Board BoardFromRows(const std::array<const char*, 8>& rows);
// Pieces on the playing field: 0..32, since a position read from a file may fill every dark square.
inline constexpr int kDarkSquares = 32;
int CountPieces(const Board& board);
int CountCode(const Board& board, std::uint8_t code);
bool HasTopKing(const Board& board);

// The letter-digit name of a square, oriented so that white always has "A1" in its left-hand corner.
std::string SquareName(int row, int col, int firstSide);

// A square of one copy seen from the peer's copy in a network game.
constexpr int PeerCoordinate(int rowOrCol) { return 13 - rowOrCol; }

}  // namespace korvel
