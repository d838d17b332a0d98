#include "presentation/MoveMarks.h"

#include <QPen>

namespace korvel {
namespace {

struct MarkColours {
    QColor fill;
    QColor bright;
};

// Amber for the opponent's move and cyan for a hint: neither is a colour of a board, a piece set or a
// theme, and both stay apart from the red, blue, yellow and violet pieces.
MarkColours ColoursOf(MarkKind kind) {
    switch (kind) {
        case MarkKind::MoveStart: return {QColor(255, 176, 0, 70), QColor(255, 200, 40)};
        case MarkKind::MoveLanding: return {QColor(255, 176, 0, 130), QColor(255, 200, 40)};
        case MarkKind::Hint: return {QColor(0, 220, 255, 120), QColor(90, 240, 255)};
    }
    return {};
}

double LineX(const TBoardGeometry& g, int line, int division) {
    const double left = g.RowLineLeft[static_cast<std::size_t>(line)];
    const double width = g.TopLineWidth + 2.0 * (g.FieldLeft - left);
    return left + division * width / 8.0;
}

}  // namespace

QPolygonF CellOutline(int style, int row, int col) {
    const TBoardGeometry& g = BoardGeometry(style);
    if (!IsPerspectiveStyle(style)) {
        const double left = CellLeft(g, col), top = CellTop(g, row), size = g.CellSize;
        return QPolygonF({QPointF(left, top), QPointF(left + size, top), QPointF(left + size, top + size),
                          QPointF(left, top + size)});
    }
    const int far = row - 3, near = row - 2, a = col - 3, b = col - 2;
    const double yFar = g.RowLineY[static_cast<std::size_t>(far)];
    const double yNear = g.RowLineY[static_cast<std::size_t>(near)];
    return QPolygonF({QPointF(LineX(g, far, a), yFar), QPointF(LineX(g, far, b), yFar),
                      QPointF(LineX(g, near, b), yNear), QPointF(LineX(g, near, a), yNear)});
}

void PaintCellMark(QPainter& painter, int style, int row, int col, MarkKind kind) {
    const MarkColours colours = ColoursOf(kind);
    const QPolygonF outline = CellOutline(style, row, col);
    // Inset the outline a little towards the cell's centre, so neighbouring marks stay apart.
    QPointF centre;
    for (const QPointF& p : outline) centre += p / outline.size();
    QPolygonF inner;
    for (const QPointF& p : outline) inner << centre + (p - centre) * 0.88;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.fill);
    painter.drawPolygon(inner);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(20, 20, 20, 200), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(inner);
    painter.setPen(QPen(colours.bright, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(inner);
    painter.restore();
}

void PaintMoveMarks(QPainter& painter, int style, const std::vector<CellRef>& squares) {
    for (std::size_t i = 0; i < squares.size(); ++i)
        PaintCellMark(painter, style, squares[i].row, squares[i].col,
                      i == 0 ? MarkKind::MoveStart : MarkKind::MoveLanding);
}

}  // namespace korvel
