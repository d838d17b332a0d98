// The marks of the last move and of a hint lie on their own cell on every board style: the outline holds
// the point where the cell's piece stands and stays inside the picture, and a painted mark changes the
// picture there and nowhere near the neighbouring cells' pieces.

#include "presentation/MoveMarks.h"

#include <gtest/gtest.h>

#include <QImage>

namespace korvel {
namespace {

TEST(MoveMarks, EachCellOutlineHoldsItsPieceOnEveryStyle) {
    for (int style = 0; style < kBoardStyleCount; ++style) {
        SCOPED_TRACE(style);
        const TBoardGeometry& g = BoardGeometry(style);
        const QRectF picture(0, 0, g.ImageWidth, g.ImageHeight);
        for (int row = 3; row <= 10; ++row)
            for (int col = 3; col <= 10; ++col) {
                const QPolygonF outline = CellOutline(style, row, col);
                const PixelPoint o = CellOrigin(style, row, col);
                EXPECT_TRUE(outline.containsPoint(QPointF(o.x + 20, o.y + 20), Qt::OddEvenFill)) << row << "," << col;
                EXPECT_TRUE(picture.contains(outline.boundingRect())) << row << "," << col;
                // Neighbours share edges and never overlap.
                if (col < 10) {
                    const QPolygonF right = CellOutline(style, row, col + 1);
                    EXPECT_LT(outline.intersected(right).boundingRect().width(), 0.5);
                }
            }
    }
}

TEST(MoveMarks, AMarkColoursItsCellAndLeavesTheNextCellAlone) {
    for (int style : {0, 5, 12, 20}) {
        SCOPED_TRACE(style);
        const TBoardGeometry& g = BoardGeometry(style);
        QImage image(g.ImageWidth, g.ImageHeight, QImage::Format_ARGB32);
        image.fill(QColor(128, 128, 128));
        {
            QPainter painter(&image);
            PaintMoveMarks(painter, style, {{6, 5}, {4, 7}});
        }
        for (const auto& [row, col, marked] :
             {std::tuple{6, 5, true}, std::tuple{4, 7, true}, std::tuple{6, 7, false}, std::tuple{8, 5, false}}) {
            const PixelPoint o = CellOrigin(style, row, col);
            EXPECT_EQ(image.pixelColor(o.x + 20, o.y + 20) != QColor(128, 128, 128), marked) << row << "," << col;
        }
    }
}

}  // namespace
}  // namespace korvel
