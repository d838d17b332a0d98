#pragma once
// The network tournament's part of the end of a game: the result against this opponent goes into the
// network history, in memory and in "Korvel.net" beside the program, sealed in the same atomic write.
// Each copy of a network game records the game from its own side.

#include <filesystem>

#include "game/GameState.h"
#include "storage/NetHistory.h"
#include "storage/Result.h"

namespace korvel {

// Records `gameResult` (1 lost, also for leaving a running game; 2 won; 3 or 4 drawn) of the game in
// `s` against `s.OpponentName`, dated by the move history's first line. The copy in memory changes only
// when the file was written.
Result<> RecordNetGame(const std::filesystem::path& file, NetHistory& history, const GameState& s, int gameResult);

}  // namespace korvel
