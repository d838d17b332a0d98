#pragma once
// The hint: the step the computer's search would choose for the local player. The search always plays
// side 1, so the local player's position is handed to it turned round with the colours exchanged, the
// way each copy of a network game sees its own pieces at the bottom; its step is turned back.

#include "rules/Board.h"
#include "rules/Moves.h"

namespace korvel {

struct SearchView {
    Board board;
    Movable movable;
};

// Side 2's position (and its movable pieces, a capture under way included) as side 1's.
SearchView LocalPlayerAsSearchSide(const Board& board, const Movable& movable);
// A step found on that view, on the game's board.
Step FromSearchView(const Step& step);

}  // namespace korvel
