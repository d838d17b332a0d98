#pragma once
// Saved games (".vlm") and exported move histories (".txt"). A saved game is nine lines: the board rows
// from the far edge (row 3) to the near edge (row 10), one digit per square of columns 3..10, then the side
// that moved first. The side to move is not stored: a loaded game always gives the move to the local
// player. A history file is the move-history list line by line in Windows-1251. The file dialogs belong to
// the game window; these functions take the chosen path.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Board.h"
#include "storage/Result.h"

namespace korvel {

struct SavedGame {
    Board board;
    int FirstSide = 2;  // 1 the opponent moved first, 2 the local player
};

std::string FormatSavedGame(const Board& board, int firstSide);

// Refuses a file with fewer than nine lines, a board line that is not 8 characters, a character other
// than 0..4 or a piece on a light square, naming the line. Line 9 "1" means the opponent moved first,
// anything else the local player.
Result<SavedGame> ParseSavedGame(std::string_view bytes);

Result<> SaveGame(const std::filesystem::path& path, const Board& board, int firstSide);
// The caller's game is not touched: it takes the position from the result only when there is one.
Result<SavedGame> LoadGame(const std::filesystem::path& path);

// The history lines (UTF-8) as a Windows-1251 file, each line ended by carriage return and line feed.
std::string FormatHistory(const std::vector<std::string>& lines);
Result<> SaveHistory(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace korvel
