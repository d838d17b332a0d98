#pragma once
// The search written plainly on the 144-byte board, step for step as the computer's algorithm is defined:
// fresh copies for every child, transposition lists scanned linearly. It is slow and kept as the yardstick
// that the fast Searcher must match exactly (score, tied root steps, node count).

#include <cstdint>
#include <vector>

#include "engine/Search.h"

namespace korvel {

struct ReferenceOutcome {
    double score = 0.0;
    std::vector<ScoredStep> tied;   // of the search whose step is chosen
    bool kingSpreadChoice = false;  // the tie was settled by KingSpread
    Step kingSpreadStep;
    std::uint64_t nodes = 0;
    int searchPliesAfter = 7;
};

ReferenceOutcome ReferenceChooseComputerMove(const Board& board, const Movable& movable, int searchPlies);

}  // namespace korvel
