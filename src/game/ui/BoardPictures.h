#pragma once
// The pictures of the game screen: the board of a style with its coordinate labels for `FirstSide`, the
// pieces of a set, the screen gradient, the caption picture, the frame of the move history and the
// side-to-move indicator.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace korvel {

// The board picture of a style with the coordinate labels of `firstSide` (letters A..H left to right and
// digits from the near edge when the local player moves first, reversed otherwise).
QImage BoardPicture(int style, int firstSide);
// A piece of a set: 40 x 40, or 25 x 25 for the pieces strip.
QImage PiecePicture(int set, bool firstMover, bool king, bool small);
QColor PieceColour(int set, bool firstMover);

// Line i of n gets, per channel, A - (A - B) x i / (n - 1), rounded.
void FillGradient(QPainter& p, const QRect& area, const QColor& top, const QColor& bottom);
void DrawCaptionPicture(QPainter& p, const QRect& area, int language, int theme);
void DrawMenuScreen(QPainter& p, int theme);
void DrawHistoryFrame(QPainter& p, const QRect& area, const QColor& colour);
void DrawSideIndicator(QPainter& p, const QRect& area);

}  // namespace korvel
