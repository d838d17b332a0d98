#include "rules/Board.h"

namespace korvel {

Board Board::Cleared() {
    Board b;
    b.cells.fill(OffBoard);
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) b.at(r, c) = Empty;
    return b;
}

Board BoardFromRows(const std::array<const char*, 8>& rows) {
    Board b = Board::Cleared();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const char ch = rows[static_cast<std::size_t>(r)][c];
            std::uint8_t code = Empty;
            if (ch >= '0' && ch <= '4') code = static_cast<std::uint8_t>(ch - '0');
            if (ch == 'm') code = TopMan;
            if (ch == 'M') code = BottomMan;
            if (ch == 'k') code = TopKing;
            if (ch == 'K') code = BottomKing;
            b.at(r + 3, c + 3) = code;
        }
    return b;
}

int MovableMap::CountMarked() const {
    int n = 0;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) n += at(r, c) != 0;
    return n;
}

void SetInitialPosition(Board& board) {
    board = Board::Cleared();
    for (int c : {4, 6, 8, 10}) {
        board.at(3, c) = TopMan;
        board.at(5, c) = TopMan;
        board.at(9, c) = BottomMan;
    }
    for (int c : {3, 5, 7, 9}) {
        board.at(4, c) = TopMan;
        board.at(8, c) = BottomMan;
        board.at(10, c) = BottomMan;
    }
}

int CountPieces(const Board& board) {
    int n = 0;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) n += board.at(r, c) != Empty;
    return n;
}

int CountCode(const Board& board, std::uint8_t code) {
    int n = 0;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) n += board.at(r, c) == code;
    return n;
}

bool HasTopKing(const Board& board) { return CountCode(board, TopKing) > 0; }

std::string SquareName(int row, int col, int firstSide) {
    std::string name(2, ' ');
    if (firstSide == 1) {
        name[0] = static_cast<char>('A' + (10 - col));
        name[1] = static_cast<char>('1' + (row - 3));
    } else {
        name[0] = static_cast<char>('A' + (col - 3));
        name[1] = static_cast<char>('1' + (10 - row));
    }
    return name;
}

}  // namespace korvel
