#include "game/Hint.h"

namespace korvel {

SearchView LocalPlayerAsSearchSide(const Board& board, const Movable& movable) {
    SearchView view{Board::Cleared(), Movable{}};
    view.movable.mustCapture = movable.mustCapture;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            const auto code = board.at(PeerCoordinate(r), PeerCoordinate(c));
            // Men and kings change sides: 1 <-> 2, 3 <-> 4.
            view.board.at(r, c) =
                code == Empty ? std::uint8_t{Empty} : static_cast<std::uint8_t>(code % 2 == 1 ? code + 1 : code - 1);
            view.movable.map.at(r, c) = movable.map.at(PeerCoordinate(r), PeerCoordinate(c));
        }
    return view;
}

Step FromSearchView(const Step& step) {
    return Step{PeerCoordinate(step.fromRow), PeerCoordinate(step.fromCol), PeerCoordinate(step.toRow),
                PeerCoordinate(step.toCol)};
}

}  // namespace korvel
