#pragma once
// The 25 board pictures with their two label strips. A flat board is a textured frame around 64 inlaid
// 40-pixel squares; a perspective board is the same field drawn into the row bands of its geometry, on a
// board body that stands on magenta (#FF00FF, the transparent colour of those pictures). Each picture
// carries the labels of the normal orientation (letters A..H left to right, digits 1..8 from the near
// edge); the "V" and "G" strips are cut from the same board drawn with the reversed labels, at the label
// positions of the geometry table, so drawing a strip over the board swaps the labels and nothing else.

#include <QImage>
#include <QRect>

#include "Catalog.h"

namespace assets {

struct BoardPictures {
    QImage board;    // labels of the normal orientation
    QImage digits;   // "V": digits 8..1 from the near edge
    QImage letters;  // "G": letters H..A
};

BoardPictures RenderBoard(int style);
// Where the strips lie on the board picture.
QRect DigitsStripRect(int style);
QRect LettersStripRect(int style);

// Styles 0 and 7 under "boards", the others under "bundle" (the board bundle's folder).
void AddOwnBoards(Catalog& catalog);
void AddBundleBoards(Catalog& catalog);

}  // namespace assets
