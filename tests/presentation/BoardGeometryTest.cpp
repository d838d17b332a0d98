// The board geometry: rounding, the cell-to-pixel formulas worked by hand for a few cells, and that the
// pixel-to-cell mapping finds every cell again from its own centre on every style.

#include <gtest/gtest.h>

#include "presentation/BoardGeometry.h"
#include "presentation/ThemeColors.h"

namespace korvel {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double in;
        int out;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7},  {30.25, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundHalfEven(c.in), c.out);
    }
}

TEST(CellOrigin, FlatCellsStepByFortyFromTheFieldCorner) {
    const TBoardGeometry& g = BoardGeometry(5);
    EXPECT_EQ(CellLeft(g, 3), 31);
    EXPECT_EQ(CellTop(g, 3), 31);
    EXPECT_EQ(CellLeft(g, 10), 31 + 7 * 40);
    EXPECT_EQ(CellOrigin(5, 10, 4), (PixelPoint{71, 311}));
    EXPECT_EQ(CellCentre(5, 10, 4), (PixelPoint{91, 331}));
}

TEST(CellOrigin, PerspectiveCellsFollowTheRowLines) {
    // Style 8, row 3 (k = 0): Ltop 115, Lbot 110, Lmid = 110 + round(2.5) = 112, rowWidth = 2 x (115 - 112) + 393
    // = 399; column 3: x = 112 + round(0.5 x 399 / 8 = 24.9375) - 20 = 117; y = 19 + round(14) - 20 = 13.
    EXPECT_EQ(CellOrigin(8, 3, 3), (PixelPoint{117, 13}));
    // Column 10: round(7.5 x 399 / 8 = 374.0625) = 374 -> x = 112 + 374 - 20 = 466.
    EXPECT_EQ(CellOrigin(8, 3, 10), (PixelPoint{466, 13}));
    // Row 10 (k = 7): Ltop 70, Lbot 62, Lmid = 62 + round(4) = 66, rowWidth = 2 x 49 + 393 = 491;
    // column 3: round(0.5 x 491 / 8 = 30.6875) = 31 -> x = 77; y = 261 + round(22) - 20 = 263.
    EXPECT_EQ(CellOrigin(8, 10, 3), (PixelPoint{77, 263}));
    // Style 20 row 4 (k = 1): Ltop 137, Lbot 131, Lmid 134, height 31 -> round(15.5) = 16 (halves to even).
    EXPECT_EQ(CellOrigin(20, 4, 3).y, 113 + 16 - 20);
    // The centre adds the view offset (100, or 30 for style 20).
    EXPECT_EQ(CellCentre(8, 3, 3), (PixelPoint{137, 133}));
    EXPECT_EQ(CellCentre(20, 4, 3).y, 113 + 16 + 30);
}

TEST(CellAt, EveryCellIsFoundAtItsOwnCentreOnEveryStyle) {
    for (int style = 0; style < kBoardStyleCount; ++style) {
        for (int row = 3; row <= 10; ++row) {
            for (int col = 3; col <= 10; ++col) {
                SCOPED_TRACE(testing::Message() << "style " << style << " row " << row << " col " << col);
                const PixelPoint o = CellOrigin(style, row, col);
                EXPECT_EQ(CellAt(style, o.x + 20, o.y + 20), (CellRef{row, col}));
            }
        }
    }
}

TEST(CellAt, PointsOffTheFieldGiveNoCell) {
    // Flat styles divide truncating towards zero: less than a square before the field is still its first
    // row or column, a whole square before it or any point after it is off.
    EXPECT_EQ(CellAt(0, 5, 5), (CellRef{3, 3}));
    EXPECT_FALSE(CellAt(0, 12 - 40, 100).IsCell());
    EXPECT_FALSE(CellAt(0, 100, 12 - 40).IsCell());
    EXPECT_FALSE(CellAt(0, 12 + 320, 100).IsCell());
    EXPECT_EQ(CellAt(0, 12, 12), (CellRef{3, 3}));  // the left and top edges belong to the cell
    EXPECT_EQ(CellAt(0, 331, 331), (CellRef{10, 10}));
    EXPECT_FALSE(CellAt(8, 2, 2).IsCell());
    // A perspective box holds a point only strictly inside: its own top-left corner is outside.
    const PixelPoint o = CellOrigin(8, 3, 3);
    EXPECT_FALSE(CellAt(8, o.x, o.y).IsCell());
}

TEST(BoardGeometry, TheFieldAndItsLabelsLieInsideEveryPicture) {
    for (int style = 0; style < kBoardStyleCount; ++style) {
        SCOPED_TRACE(style);
        const TBoardGeometry& g = BoardGeometry(style);
        EXPECT_EQ(g.CellSize, 40);
        if (IsPerspectiveStyle(style)) {
            EXPECT_LT(RowLineRight(g, 8), g.ImageWidth);
            EXPECT_LT(g.RowLineY[8], g.ImageHeight);
            EXPECT_EQ(RowLineRight(g, 0) - g.RowLineLeft[0], g.TopLineWidth);
            for (int k = 0; k < 8; ++k) {
                EXPECT_LT(g.RowLineY[k], g.RowLineY[k + 1]);
                EXPECT_GE(g.RowLineLeft[k], g.RowLineLeft[k + 1]);
            }
        } else {
            EXPECT_EQ(g.ImageWidth, g.ImageHeight);
            EXPECT_LE(g.FieldLeft + 320, g.ImageWidth);
        }
        EXPECT_LT(g.LettersY, g.ImageHeight);
        EXPECT_LT(g.DigitsX, g.FieldLeft);
    }
}

TEST(ThemeColors, BothThemesCarryTheirTableColours) {
    EXPECT_EQ(ThemeColors(0).LabelColor, 0x0000C8u);
    EXPECT_EQ(ThemeColors(0).DialogGradientTop, 0x00C800u);
    EXPECT_EQ(ThemeColors(1).ButtonShadowColor, 0xC00000u);
    EXPECT_EQ(ThemeColors(1).ScreenGradientTop, 0xC8C800u);
    EXPECT_EQ(RedOf(ThemeColors(1).EditColor), 0xFF);
    EXPECT_EQ(GreenOf(ThemeColors(1).EditColor), 0xC8);
}

}  // namespace
}  // namespace korvel
