#pragma once
// Where the playing field lies on each of the 25 board pictures, and the mapping between board cells
// (rows and columns 3..10, the coordinates of `Board`) and pixels of the picture. Styles 0..7 are flat
// (a square grid of 40-pixel cells from `FieldLeft`, `FieldTop`); styles 8..24 are drawn in perspective:
// nine horizontal lines bound the eight rows from far to near, each line divided into eight equal parts,
// and a cell is the band between two lines cut by the straight lines joining those divisions. A piece
// image is 40 x 40 and is drawn with its top-left corner at `CellOrigin`. The asset generator draws the
// pictures from this table and the game window places pieces and reads the mouse with it, so both agree
// pixel for pixel. Plain C++ without Qt so that it is tested on its own.

#include <array>

namespace korvel {

constexpr int kBoardStyleCount = 25;
constexpr int kFirstPerspectiveStyle = 8;
constexpr int kCellSize = 40;

// One record per style, 29 integers. Flat styles use the first five and the last four fields.
// For perspective styles `FieldLeft`/`FieldTop` are the left end and the height of the far edge of the
// field, `RowLineY` the y of the nine lines that bound the eight rows from far to near, `RowLineLeft` the
// left end of each of those lines and `TopLineWidth` the length of the far line; the field is symmetric,
// so a line whose left end is L is `TopLineWidth` + 2 x (`FieldLeft` - L) long.
struct TBoardGeometry {
    int FieldLeft;
    int FieldTop;
    int CellSize;
    int ImageWidth;
    int ImageHeight;
    std::array<int, 9> RowLineY;
    std::array<int, 9> RowLineLeft;
    int TopLineWidth;
    int ViewOffsetY;
    int LettersX;
    int LettersY;
    int DigitsX;
    int DigitsY;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// A board cell; row 0, column 0 means "no cell".
struct CellRef {
    int row = 0;
    int col = 0;
    bool operator==(const CellRef&) const = default;
    bool IsCell() const { return row != 0; }
};

constexpr bool IsPerspectiveStyle(int style) { return style >= kFirstPerspectiveStyle; }
constexpr bool IsValidBoardStyle(int style) { return style >= 0 && style < kBoardStyleCount; }

// The record of a style; an invalid style gives the record of style 0.
const TBoardGeometry& BoardGeometry(int style);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundHalfEven(double value);

// Flat styles: the left and the top pixel of a cell.
int CellLeft(const TBoardGeometry& g, int col);
int CellTop(const TBoardGeometry& g, int row);

// Perspective styles: the top-left corner of the 40 x 40 piece image of a cell.
// Flat styles: (`CellLeft`, `CellTop`), so callers may use it for every style.
PixelPoint CellOrigin(const TBoardGeometry& g, bool perspective, int row, int col);
PixelPoint CellOrigin(int style, int row, int col);

// The centre of a cell. Perspective: `CellOrigin` without the 20-pixel offset and with `ViewOffsetY`
// added to y. Flat styles have no view offset: the centre of the 40-pixel square.
PixelPoint CellCentre(const TBoardGeometry& g, bool perspective, int row, int col);
PixelPoint CellCentre(int style, int row, int col);

// The cell under a pixel of the board picture, or row 0 / column 0 when there is none: the one rule by
// which the mouse finds its square. Perspective: the cell whose 40 x 40 box at `CellOrigin` holds the
// point strictly inside; rows 3..10 outer, columns 3..10 inner, the last box that holds the point wins.
// Flat: row and column are the distances from the field's top-left corner divided by `CellSize`,
// truncated towards zero, plus 3 (left and top edges belong to the cell; a point less than a square
// before the field still falls into its first row or column); outside rows and columns 3..10 no cell.
CellRef CellAt(const TBoardGeometry& g, bool perspective, int x, int y);
CellRef CellAt(int style, int x, int y);

// Perspective field lines: left and right end of line k (0 far .. 8 near).
int RowLineRight(const TBoardGeometry& g, int k);

// Name of the board picture of a style in the resources: the bundle's names for 1..6 and 8..24, the
// program's own images "BoD2Green" (0) and "BoD2Sansh" (7). The digits strip appends "V", the letters
// strip "G".
const char* BoardPictureName(int style);

// True when the style's pictures come from the program's own resources instead of the bundle.
constexpr bool IsOwnBoardStyle(int style) { return style == 0 || style == 7; }

}  // namespace korvel
