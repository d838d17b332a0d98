#include "engine/Bitboard.h"

namespace korvel::bb {

Position FromBoard(const Board& board) {
    Position p;
    for (int sq = 0; sq < 32; ++sq) switch (board.at(RowOf(sq), ColOf(sq))) {
            case TopMan: p.men[1] |= Bit(sq); break;
            case BottomMan: p.men[2] |= Bit(sq); break;
            case TopKing: p.kings[1] |= Bit(sq); break;
            case BottomKing: p.kings[2] |= Bit(sq); break;
            default: break;
        }
    return p;
}

Board ToBoard(const Position& p) {
    Board b = Board::Cleared();
    for (int sq = 0; sq < 32; ++sq) {
        const Bits m = Bit(sq);
        auto& cell = b.at(RowOf(sq), ColOf(sq));
        if (p.men[1] & m) cell = TopMan;
        if (p.men[2] & m) cell = BottomMan;
        if (p.kings[1] & m) cell = TopKing;
        if (p.kings[2] & m) cell = BottomKing;
    }
    return b;
}

}  // namespace korvel::bb
