#pragma once
// The move history of a game: four header lines (date, time, the two names, a blank line), then one line
// per full move, "01. C3:D4 F6:E5". Saved to a file as it stands.

#include <string>
#include <vector>

#include "rules/Board.h"

namespace korvel {

struct MoveHistory {
    std::vector<std::string> lines;
    int moveNumber = 1;  // the full move being played

    // Starts a fresh history under the given header lines.
    void Reset(std::vector<std::string> header);

    // Writes a finished move; `firstSide` is the side that plays white.
    void RecordMove(int mover, int firstSide, int fromRow, int fromCol, int toRow, int toCol);

    // Whether the last six full moves are two full moves repeated three times.
    bool IsRepetitionDraw() const;
};

}  // namespace korvel
