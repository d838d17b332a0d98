#include "presentation/BoardGeometry.h"

#include <cmath>

namespace korvel {

namespace {

constexpr std::array<int, 9> kNoLines{};

// Flat styles: FieldLeft, FieldTop, CellSize, ImageWidth, ImageHeight, -, -, -, -, labels.
constexpr TBoardGeometry Flat(int field, int size, int lettersX, int lettersY, int digitsX, int digitsY) {
    return {field, field, kCellSize, size, size, kNoLines, kNoLines, 0, 0, lettersX, lettersY, digitsX, digitsY};
}

constexpr TBoardGeometry Perspective(int fieldLeft, int fieldTop, int width, int height, std::array<int, 9> lineY,
                                     std::array<int, 9> lineLeft, int lettersX, int lettersY, int digitsX, int digitsY,
                                     int topLineWidth = 393, int viewOffsetY = 100) {
    return {fieldLeft,    fieldTop,    kCellSize, width,    height,  lineY,  lineLeft,
            topLineWidth, viewOffsetY, lettersX,  lettersY, digitsX, digitsY};
}

// Styles 8 and 9 share the field lines of style 10, whose far line runs from x 115 to 508 and whose near
// line reaches x 561; a 374-pixel wide picture would cut off the four right-hand columns, so both pictures
// take the size of style 10 (623 x 355).
const std::array<TBoardGeometry, kBoardStyleCount> kGeometry{{
    Flat(12, 344, 25, 332, 1, 24),   // 0  2D The Green marble (own image)
    Flat(19, 358, 34, 341, 7, 32),   // 1  2D The Dark blue marble
    Flat(19, 358, 34, 341, 7, 32),   // 2  2D The Green marble
    Flat(20, 359, 34, 342, 8, 32),   // 3  2D Turquoise marble
    Flat(20, 359, 34, 344, 5, 34),   // 4  2D Maple
    Flat(31, 380, 44, 354, 17, 44),  // 5  2D Mahogany
    Flat(27, 374, 43, 350, 16, 40),  // 6  2D Metal
    Flat(12, 344, 25, 332, 1, 24),   // 7  2D Sansshit (own image)
    Perspective(115, 19, 623, 355, {19, 47, 77, 110, 144, 181, 219, 261, 305}, {115, 110, 105, 98, 92, 85, 79, 70, 62},
                85, 310, 47, 26),  // 8  3D The Dark blue marble
    Perspective(115, 20, 623, 355, {20, 48, 78, 111, 145, 181, 220, 262, 307}, {115, 110, 104, 98, 92, 85, 78, 70, 62},
                85, 310, 45, 26),  // 9  3D The Green marble
    Perspective(115, 19, 623, 355, {19, 47, 78, 110, 145, 181, 220, 261, 305}, {115, 110, 104, 98, 92, 85, 78, 70, 62},
                85, 310, 44, 27),  // 10 3D Grey marble
    Perspective(102, 14, 595, 366, {14, 42, 73, 105, 139, 176, 215, 256, 300}, {102, 97, 91, 85, 79, 72, 65, 57, 50},
                70, 302, 38, 21),  // 11 3D New marble
    Perspective(88, 16, 566, 344, {16, 44, 75, 107, 141, 178, 216, 258, 302}, {88, 82, 77, 71, 64, 58, 51, 43, 34}, 55,
                307, 14, 22),  // 12 3D Maple
    Perspective(115, 19, 623, 354, {19, 47, 77, 110, 144, 181, 218, 261, 305}, {115, 110, 104, 98, 92, 85, 78, 70, 62},
                83, 308, 44, 24),  // 13 3D Mahogany
    Perspective(120, 20, 632, 369, {20, 48, 78, 111, 145, 182, 219, 262, 306}, {120, 115, 109, 103, 96, 90, 83, 75, 63},
                88, 310, 52, 27),  // 14 3D Burmese metal
    Perspective(120, 20, 632, 369, {20, 48, 78, 111, 145, 182, 219, 262, 306}, {120, 115, 109, 103, 96, 90, 83, 75, 63},
                88, 310, 52, 27),  // 15 3D Whitney metal
    Perspective(148, 41, 695, 409, {41, 70, 100, 133, 167, 204, 241, 284, 326},
                {148, 144, 138, 133, 126, 120, 112, 105, 96}, 118, 332, 80, 49, 395),  // 16 3D Island of the Wolf paw
    Perspective(88, 14, 569, 337, {14, 42, 72, 105, 138, 176, 214, 255, 300}, {88, 83, 76, 71, 65, 58, 51, 43, 35}, 53,
                305, 17, 20),  // 17 3D Ireland
    Perspective(116, 20, 625, 356, {20, 48, 78, 111, 145, 182, 220, 262, 305}, {116, 111, 106, 98, 93, 86, 79, 71, 63},
                89, 311, 53, 27),  // 18 3D Stone
    Perspective(80, 17, 549, 337, {17, 44, 73, 106, 141, 178, 216, 256, 304}, {80, 74, 68, 63, 55, 50, 42, 36, 26}, 44,
                307, 10, 24),  // 19 3D Nuts & Bolts
    Perspective(142, 85, 683, 553, {85, 113, 144, 177, 212, 249, 287, 330, 372},
                {142, 137, 131, 125, 119, 112, 105, 98, 90}, 110, 382, 68, 92, 393, 30),  // 20 3D Medieval
    Perspective(111, 20, 605, 370, {21, 49, 80, 112, 146, 183, 222, 263, 308}, {111, 106, 100, 94, 88, 81, 74, 66, 58},
                77, 313, 36, 28),  // 21 3D Halloween
    Perspective(100, 17, 594, 394, {17, 45, 75, 108, 142, 179, 217, 259, 303}, {100, 96, 89, 83, 77, 70, 63, 56, 48},
                68, 316, 23, 22),  // 22 3D Dessert
    Perspective(88, 13, 572, 383, {13, 41, 72, 104, 139, 175, 214, 255, 299}, {88, 83, 77, 72, 65, 59, 52, 45, 36}, 55,
                302, 23, 19),  // 23 3D China
    Perspective(88, 54, 571, 412, {54, 83, 114, 147, 181, 219, 258, 300, 341}, {88, 83, 78, 71, 66, 60, 53, 44, 36}, 55,
                352, 10, 60),  // 24 3D Africa
}};

const char* const kPictureNames[kBoardStyleCount] = {
    "BoD2Green", "BOD2BMARB", "BoD2GMarb", "BoD2TMarb", "BoD2Maple", "BoD2Mahog", "BoD2Metal", "BoD2Sansh", "BoD3BMarb",
    "BoD3GMarb", "BoD3GrMar", "BoD3NAMar", "BoD3Maple", "BoD3Mahog", "BoD3BMeta", "BoD3WMeta", "BoD3IsleL", "BoD3Irish",
    "BoD3Stone", "BoD3NutsB", "BoD3Medie", "BoD3Hallo", "BoD3Desse", "BoD3China", "BoD3Afric",
};

}  // namespace

const TBoardGeometry& BoardGeometry(int style) { return kGeometry[IsValidBoardStyle(style) ? style : 0]; }

const char* BoardPictureName(int style) { return kPictureNames[IsValidBoardStyle(style) ? style : 0]; }

int RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    auto result = static_cast<long long>(lower);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) {
        ++result;
    }
    return static_cast<int>(result);
}

int CellLeft(const TBoardGeometry& g, int col) { return (col - 3) * g.CellSize + g.FieldLeft; }

int CellTop(const TBoardGeometry& g, int row) { return (row - 3) * g.CellSize + g.FieldTop; }

int RowLineRight(const TBoardGeometry& g, int k) {
    return g.RowLineLeft[k] + g.TopLineWidth + 2 * (g.FieldLeft - g.RowLineLeft[k]);
}

namespace {

// The centre of a perspective cell without the view offset.
PixelPoint PerspectiveCentre(const TBoardGeometry& g, int row, int col) {
    const int k = row - 3;
    const int leftTop = g.RowLineLeft[k];
    const int leftBottom = g.RowLineLeft[k + 1];
    const int leftMid = leftBottom + RoundHalfEven((leftTop - leftBottom) / 2.0);
    const int rowWidth = 2 * (g.FieldLeft - leftMid) + g.TopLineWidth;
    const int x = leftMid + RoundHalfEven((col - 3 + 0.5) * rowWidth / 8.0);
    const int y = g.RowLineY[k] + RoundHalfEven((g.RowLineY[k + 1] - g.RowLineY[k]) / 2.0);
    return {x, y};
}

}  // namespace

PixelPoint CellOrigin(const TBoardGeometry& g, bool perspective, int row, int col) {
    if (!perspective) {
        return {CellLeft(g, col), CellTop(g, row)};
    }
    const PixelPoint centre = PerspectiveCentre(g, row, col);
    return {centre.x - 20, centre.y - 20};
}

PixelPoint CellOrigin(int style, int row, int col) {
    return CellOrigin(BoardGeometry(style), IsPerspectiveStyle(style), row, col);
}

PixelPoint CellCentre(const TBoardGeometry& g, bool perspective, int row, int col) {
    if (!perspective) {
        return {CellLeft(g, col) + g.CellSize / 2, CellTop(g, row) + g.CellSize / 2};
    }
    const PixelPoint centre = PerspectiveCentre(g, row, col);
    return {centre.x, centre.y + g.ViewOffsetY};
}

PixelPoint CellCentre(int style, int row, int col) {
    return CellCentre(BoardGeometry(style), IsPerspectiveStyle(style), row, col);
}

CellRef CellAt(const TBoardGeometry& g, bool perspective, int x, int y) {
    if (!perspective) {
        // Division truncates towards zero: a point less than a square left of or above the field still
        // lies in its first column or row, as the mouse has always been read.
        const int row = (y - g.FieldTop) / g.CellSize + 3;
        const int col = (x - g.FieldLeft) / g.CellSize + 3;
        if (row < 3 || row > 10 || col < 3 || col > 10) {
            return {};
        }
        return {row, col};
    }
    CellRef found;
    for (int row = 3; row <= 10; ++row) {
        for (int col = 3; col <= 10; ++col) {
            const PixelPoint o = CellOrigin(g, true, row, col);
            if (x > o.x && y > o.y && x < o.x + 40 && y < o.y + 40) {
                found = {row, col};
            }
        }
    }
    return found;
}

CellRef CellAt(int style, int x, int y) { return CellAt(BoardGeometry(style), IsPerspectiveStyle(style), x, y); }

}  // namespace korvel
