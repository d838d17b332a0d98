#pragma once
// The pictures of the game screen, taken from the asset library: the board of a style with its
// coordinate-label strips, the pieces of a set, the caption picture, the drag cursor, and the screen
// gradient. Boards of styles 0 and 7 are the program's own; the others come from the board bundle
// "VyxBoards02.rcc" beside the program or in its parent folder, which is registered only while a board
// is read. Where the field lies on a picture is the board geometry (presentation/BoardGeometry.h); this
// class never keeps a table of its own.

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "presentation/widgets/ThemePaint.h"
#include "rules/Board.h"

namespace korvel {

class BoardPictures {
public:
    // Reads the board picture of `style` with its two label strips and the copies of the board under them.
    // False when the style needs the board bundle and neither `programFolder` nor its parent holds one:
    // the pictures of style 0 are read instead and `style()` says 0.
    bool LoadBoard(int style, const QString& programFolder);
    int style() const { return m_style; }
    bool isLoaded() const { return !m_board.isNull(); }
    static QString BundleFileName();

    // The four pieces of a set, large and small.
    void LoadPieces(int set);
    int pieceSet() const { return m_set; }

    // Puts the coordinate labels for `firstSide` into the board picture: the pictures carry those of the
    // local player moving first (letters A..H, digits 1..8 from the near edge); with the opponent moving
    // first the reversed strips go on.
    void SetBoardLabels(int firstSide);
    int labelsSide() const { return m_labelsSide; }

    // The board with its labels; on perspective boards the magenta surroundings are transparent.
    const QImage& boardBitmap() const { return m_clean; }
    const QImage& lettersStrip() const { return m_letters; }
    const QImage& digitsStrip() const { return m_digits; }
    const QImage& lettersUnder() const { return m_lettersUnder; }
    const QImage& digitsUnder() const { return m_digitsUnder; }

    // The picture of a cell code (1..4): side 1 takes the first-mover images when it moves first.
    const QImage& Piece(int code, int firstSide, bool small = false) const;
    // The top-left corner of a cell's piece image on the board picture.
    QPoint CellTopLeft(int row, int col) const;

    // Redraws one field of `image` (a copy of the board with its pieces) with `code`. Flat boards copy the
    // cell's square from the clean board; perspective boards erase the 40 x 32 band at the piece's place
    // and draw again, inside that band, every piece of `board` that reaches into it, far rows first, so
    // that neighbours keep their picture.
    void DrawField(QImage& image, const Board& board, int row, int col, int code, int firstSide) const;
    // The clean board with every piece of `board`.
    QImage DrawAllFields(const Board& board, int firstSide) const;

private:
    QRect EraseRect(int row, int col) const;

    int m_style = -1;
    int m_set = -1;
    int m_labelsSide = 2;
    QImage m_board;  // as read, labels of the local player moving first
    QImage m_letters, m_digits, m_lettersUnder, m_digitsUnder;
    QImage m_clean;            // m_board with the labels of `m_labelsSide`, magenta made transparent
    QImage m_pieces[2][2][2];  // [first mover][king][small]
};

// The caption picture "CAPVEL" + E/R/D/F + Y/G. In a game it stands on the screen gradient, recoloured:
// theme 0 gives every pixel's blue its green value, theme 1 swaps red and green.
QImage CaptionPicture(int language, bool yellow);
QImage RecolouredCaption(const QImage& caption, int theme);
void DrawGameCaption(QPainter& p, const QRect& area, int language, int theme);
void DrawMenuScreen(QPainter& p, int theme, int language);

// The drag cursor "CURSOR1" with the hot spot its picture names.
QCursor DragCursor();

// The frame of the move-history panel.
void DrawHistoryFrame(QPainter& p, const QRect& area, const QColor& colour);

}  // namespace korvel
