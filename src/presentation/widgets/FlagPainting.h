#pragma once
// The small pictures that stand beside a player's name in every club list: the 14 x 12 flag of a country
// (by its flag code, "1-001") and the 16 x 16 face of the player's sex.

#include <QString>
#include <string_view>

class QPainter;
class QPixmap;

namespace korvel {

// Draws the flag of `code` with its upper left corner at (x, y). A code that names no entry of the
// country tables ("9-001", "1-999", "x", "") draws nothing; "d-000" draws the picture of "Unknown".
void DrawFlag(QPainter& painter, std::string_view code, int x, int y);
void DrawFlag(QPainter& painter, const QString& code, int x, int y);
inline void DrawFlag(QPainter& painter, const char* code, int x, int y) {
    DrawFlag(painter, std::string_view(code), x, y);
}

// Draws "FaceMan16" when `sex` is exactly "M", otherwise "FaceWoman16", at (x, y).
void DrawFace(QPainter& painter, std::string_view sex, int x, int y);
void DrawFace(QPainter& painter, const QString& sex, int x, int y);
inline void DrawFace(QPainter& painter, const char* sex, int x, int y) {
    DrawFace(painter, std::string_view(sex), x, y);
}

// The flag picture of a code (null for a code outside the tables), shared by every window.
QPixmap FlagPixmap(std::string_view code);

}  // namespace korvel
