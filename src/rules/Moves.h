#pragma once
// Which pieces may move, captures with the king's landing rule, the legality of a dragged step, the
// fixed order in which the steps of a position are enumerated, and applying one step.

#include <cstdint>
#include <vector>

#include "rules/Board.h"

namespace korvel {

struct Movable {
    MovableMap map;
    bool mustCapture = false;
};

// A set of landing columns 3..10, one bit per column.
using ColumnSet = std::uint16_t;
constexpr bool HasColumn(ColumnSet set, int col) { return (set >> col) & 1u; }

Movable FindMovablePieces(int side, const Board& board);
bool KingCanCapture(const Board& board, int side, int dir, int row, int col);
ColumnSet KingLandingSquares(const Board& board, int side, int dir, int row, int col);

// The one check of a step for either side, used for the local player's drops and for every step the
// opponent offers: both squares in the playing field, the piece one of `side`'s marked in `movable`, and
// the step allowed for that piece (a capture when `movable.mustCapture`). Exactly the steps
// `EnumerateSteps` lists.
bool IsLegalStepOf(const Board& board, int side, const Movable& movable, const Step& step);
// Whether the piece of `side` on (fromRow, fromCol) may step to (toRow, toCol) by the rules; the piece
// has already been found movable.
bool IsLegalPieceStep(const Board& board, int side, int fromRow, int fromCol, bool mustCapture, int toRow, int toCol);
// The same for side 2, the local player.
bool IsLegalStep(const Board& board, int fromRow, int fromCol, bool mustCapture, int toRow, int toCol);

// The steps of the side whose pieces are marked in `movable`, in the order the computer tries them:
// marked squares in scan order, and for each piece its steps towards the opponent's side first.
std::vector<Step> EnumerateSteps(const Board& board, const Movable& movable);
// The steps of the single piece on (row, col), in the same order.
void AppendPieceSteps(const Board& board, int row, int col, bool mustCapture, std::vector<Step>& out);

// Moves the piece; a capture empties every square between the two squares; then crowns men.
// Captured pieces leave the board at once, jump by jump, not at the end of the sequence: a later jump may
// pass over the square of a piece just taken. A man crowned by a jump of a capture goes on capturing as a
// king (`AfterStep` looks for its next jump with the king's moves).
void ApplyStep(Board& board, const Step& step, bool capture);
// Crowns every man standing on its crowning row (row 3 for side 2, row 10 for side 1), not only the man
// that moved: a position read from a file may hold an uncrowned man there.
void PromoteMen(Board& board);

// After a step of `mover` onto (toRow, toCol): recomputes `movable` and tells whether the mover must
// step again (the capturing piece can capture once more). Otherwise `movable` is for the other side.
bool AfterStep(const Board& board, int mover, int toRow, int toCol, bool wasCapture, Movable& movable);

// 0: the game goes on; 1: side 1 has won; 2: side 2 has won. `movable` is that of `sideToMove`.
int CheckGameOver(const Board& board, const Movable& movable, int sideToMove);

}  // namespace korvel
