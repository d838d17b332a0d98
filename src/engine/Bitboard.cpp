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

}  // namespace korvel::bb
