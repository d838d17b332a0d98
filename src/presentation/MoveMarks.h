#pragma once
// Marks on the board picture, drawn under the pieces: the squares of the opponent's last move (its start
// square and every landing square of a capture) and the step a hint proposes. A mark is a translucent
// fill of the cell with a two-tone outline, dark outside and bright inside, so that it reads on light and
// dark squares of every board style and beside the colours of both themes. Flat styles mark the cell's
// square; perspective styles the quadrilateral between the two row lines that bound the cell.

#include <QPainter>
#include <QPolygonF>

#include <vector>

#include "presentation/BoardGeometry.h"

namespace korvel {

enum class MarkKind {
    MoveStart,    // the square the opponent's move left
    MoveLanding,  // a square it landed on
    Hint,         // both squares of a proposed step
};

// The outline of a cell (rows and columns 3..10) on the board picture of a style.
QPolygonF CellOutline(int style, int row, int col);

void PaintCellMark(QPainter& painter, int style, int row, int col, MarkKind kind);

// The marks of a move: its first square as the start, the others as landings.
void PaintMoveMarks(QPainter& painter, int style, const std::vector<CellRef>& squares);

}  // namespace korvel
