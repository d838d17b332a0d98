#pragma once
// The computer's choice of a step for side 1: a depth-limited minimax over whole moves (side 1 maximising,
// side 2 minimising the score of Evaluate) with a one-level cut-off between each node and its parent,
// capture sequences searched to their end at the same ply, transposition lists keyed by the position at
// the deeper levels, a re-search at 3, 5 and 7 plies when three or four kings hunt a lone king, and a
// random choice among equally good root steps.
//
// The search answers exactly as the straightforward algorithm on the 144-byte board does (same score,
// same tied root steps, same number of nodes); inside it works on 32-square bitboards for speed.
// A Searcher is used by one thread at a time; it may be stopped from another thread through the flag.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rules/Board.h"
#include "rules/Moves.h"

namespace korvel {

struct ScoredStep {
    Step step;
    double score = 0.0;
    bool operator==(const ScoredStep&) const = default;
};

struct SearchRequest {
    int searchPlies = 7;  // 7, 9, 10 or 11; a node at a ply not below it is evaluated, not expanded
    // Called at the root after each square of the board: the percentage of the movable pieces examined.
    std::function<void(int percent)> progress;
    // Raised by another thread to abandon the search; the outcome is then marked abandoned.
    const std::atomic<bool>* stop = nullptr;
    // Seed for the random choice among equal steps; taken from the clock when absent.
    std::optional<std::uint64_t> seed;
};

struct SearchOutcome {
    double score = 0.0;
    Step step;
    // The root entries that tie for the best score, in the order tried, of the search whose step is chosen.
    std::vector<ScoredStep> tied;
    bool randomChoice = false;  // more than one tied step and the choice fell to chance
    std::uint64_t nodes = 0;    // maximising and minimising nodes of the whole move, all searches
    int searchPliesAfter = 7;   // the king hunt leaves the depth at 7
    bool abandoned = false;
};

// The rule for equal root steps when side 1 has a king: if at least two steps tie and every one of them
// is made by a king, the step with the smallest KingSpread (the first of equals). Otherwise nothing, and
// the choice falls to chance.
std::optional<Step> KingSpreadChoice(const Board& board, const std::vector<ScoredStep>& tied);

class Searcher {
public:
    Searcher();
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // Side 1 to move on `board`, whose movable pieces are `movable`; side 1 has at least one step.
    SearchOutcome ChooseComputerMove(const Board& board, const Movable& movable, const SearchRequest& request);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace korvel
