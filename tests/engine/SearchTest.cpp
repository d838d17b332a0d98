#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

#include "engine/Evaluate.h"
#include "engine/ReferenceSearch.h"
#include "engine/Search.h"
#include "support/Positions.h"

namespace korvel {
namespace {

SearchOutcome Search(const Board& b, int plies, std::optional<std::uint64_t> seed = 1,
                     std::function<void(int)> progress = {}) {
    Searcher searcher;
    SearchRequest request;
    request.searchPlies = plies;
    request.seed = seed;
    request.progress = std::move(progress);
    return searcher.ChooseComputerMove(b, FindMovablePieces(1, b), request);
}

std::string Describe(const Board& b) {
    std::string s;
    for (int r = 3; r <= 10; ++r) {
        for (int c = 3; c <= 10; ++c) s += static_cast<char>('0' + b.at(r, c));
        s += '\n';
    }
    return s;
}

// The fast search must answer exactly as the plain one: score, tied root steps with their scores, node
// count, and the step when the tie is settled by KingSpread.
void ExpectSameAsReference(const Board& b, int plies) {
    SCOPED_TRACE(Describe(b) + "plies " + std::to_string(plies));
    const ReferenceOutcome ref = ReferenceChooseComputerMove(b, FindMovablePieces(1, b), plies);
    const SearchOutcome fast = Search(b, plies);
    EXPECT_EQ(fast.score, ref.score);
    EXPECT_EQ(fast.tied, ref.tied);
    EXPECT_EQ(fast.nodes, ref.nodes);
    EXPECT_EQ(fast.searchPliesAfter, ref.searchPliesAfter);
    if (ref.kingSpreadChoice) {
        EXPECT_FALSE(fast.randomChoice);
        EXPECT_EQ(fast.step, ref.kingSpreadStep);
    }
}

TEST(Search, AnswersAsThePlainSearchInPlayedPositions) {
    std::mt19937 rng(20261216);
    int checked = 0;
    for (int i = 0; checked < 60; ++i) {
        Board b;
        if (!testing::RandomPlayout(rng, 4 + i % 30, b)) continue;
        ExpectSameAsReference(b, 3 + 2 * (i % 3));  // 3, 5 and 7 plies
        ++checked;
    }
}

TEST(Search, AnswersAsThePlainSearchWithKingsAbout) {
    std::mt19937 rng(7);
    for (int i = 0; i < 60; ++i) {
        const Board b = testing::RandomPlacement(rng, 1 + i % 5, 1 + (i / 5) % 5, 40);
        if (FindMovablePieces(1, b).map.CountMarked() == 0) continue;
        ExpectSameAsReference(b, i % 2 ? 5 : 7);
    }
}

TEST(Search, AnswersAsThePlainSearchWithTranspositionLists) {
    // Levels 9, 10 and 11 store and look up positions; small positions keep the plain search's linear
    // lists affordable.
    std::mt19937 rng(11);
    for (int i = 0; i < 12; ++i) {
        const Board b = testing::RandomPlacement(rng, 2 + i % 3, 2 + (i / 3) % 3, 25);
        if (FindMovablePieces(1, b).map.CountMarked() == 0) continue;
        ExpectSameAsReference(b, 9 + i % 3);
    }
    std::mt19937 play(3);
    for (int checked = 0; checked < 3;) {
        Board b;
        if (!testing::RandomPlayout(play, 40, b)) continue;
        ExpectSameAsReference(b, 9);
        ++checked;
    }
}

TEST(Search, TheKingHuntSearchesThreeTimesAndPrefersTheShortestOnEqualScores) {
    std::mt19937 rng(5);
    int hunts = 0;
    for (int i = 0; i < 400 && hunts < 15; ++i) {
        Board b = Board::Cleared();
        b = testing::RandomPlacement(rng, 3 + i % 2, 1, 100);
        if (!KingHuntEndgame(b) || FindMovablePieces(1, b).map.CountMarked() == 0) continue;
        ExpectSameAsReference(b, 11);
        EXPECT_EQ(Search(b, 11).searchPliesAfter, 7);
        ++hunts;
    }
    EXPECT_EQ(hunts, 15);
}

TEST(Search, ASingleLegalStepIsPlayedWithoutChance) {
    // Side 1's man on (9, 4) can only step to (10, 5).
    Board b = Board::Cleared();
    b.at(9, 4) = TopMan;
    b.at(10, 3) = BottomMan;
    b.at(7, 8) = BottomMan;
    const SearchOutcome out = Search(b, 7, std::nullopt);
    ASSERT_EQ(out.tied.size(), 1u);
    EXPECT_FALSE(out.randomChoice);
    EXPECT_EQ(out.step, (Step{9, 4, 10, 5}));
}

TEST(Search, EqualMenStepsAreChosenAtRandom) {
    const Board start = testing::StartBoard();
    std::set<std::pair<int, int>> chosen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const SearchOutcome out = Search(start, 7, seed);
        ASSERT_GE(out.tied.size(), 2u);
        EXPECT_TRUE(out.randomChoice);
        chosen.insert({out.step.fromCol, out.step.toCol});
    }
    EXPECT_GE(chosen.size(), 3u);
}

TEST(Search, EqualKingStepsAreSettledBySpread) {
    // Two side-1 kings far from a lone side-2 man: several steps score alike, and the one that keeps the
    // kings closest wins, every time.
    Board b = Board::Cleared();
    b.at(3, 4) = TopKing;
    b.at(4, 9) = TopKing;
    b.at(10, 9) = BottomMan;
    const SearchOutcome first = Search(b, 5, 1);
    ASSERT_GE(first.tied.size(), 2u);
    EXPECT_FALSE(first.randomChoice);
    for (std::uint64_t seed = 2; seed < 6; ++seed) EXPECT_EQ(Search(b, 5, seed).step, first.step);
    double best = 1e9;
    for (const auto& e : first.tied) best = std::min(best, KingSpread(b, e.step));
    EXPECT_EQ(KingSpread(b, first.step), best);
}

TEST(Search, CaptureSequencesAreSearchedToTheirEnd) {
    // At two plies side 1 still sees that its man on (4, 5) takes two men in one move: the whole sequence
    // is searched at the root's ply, so the best score is two men up, not one.
    Board b = Board::Cleared();
    b.at(4, 5) = TopMan;
    b.at(5, 6) = BottomMan;
    b.at(7, 8) = BottomMan;
    b.at(10, 3) = BottomMan;
    b.at(3, 10) = TopMan;
    const SearchOutcome out = Search(b, 2);
    EXPECT_EQ(out.step, (Step{4, 5, 6, 7}));
    EXPECT_EQ(out.score, 2.0 - 1.0);
}

TEST(Search, ASideWithoutAStepScoresAsLostEvenWithPiecesLeft) {
    // Side 1's men on (8, 3) and (8, 5), side 2's man on (10, 3). Stepping (8, 3) to (9, 4) leaves the man
    // on (10, 3) without a step: (9, 2) is off the board, (9, 4) is taken and cannot be jumped because
    // (8, 5) stands behind it. That minimising node has no step and scores +100, although material alone
    // would be 2 - 1 = 1. The other steps let side 2 move on.
    Board b = Board::Cleared();
    b.at(8, 3) = TopMan;
    b.at(8, 5) = TopMan;
    b.at(10, 3) = BottomMan;
    const SearchOutcome out = Search(b, 3);
    ASSERT_EQ(out.tied.size(), 1u);
    EXPECT_EQ(out.step, (Step{8, 3, 9, 4}));
    EXPECT_EQ(out.score, 100.0);
}

TEST(Search, AnswersAsThePlainSearchWhenACaptureGoesOnAtTheRootWithTranspositionLists) {
    // Side 1's man on (3, 8) takes (4, 9) and stops; then its man on (4, 5) takes (5, 6) and goes on to take
    // (7, 8). The continuing jump's own search at ply 1 empties both transposition lists, filled by the
    // first capture's search, before the root goes on.
    const Board b = testing::MakeBoard({".m.m.m..",  //
                                        "..m...M.",  //
                                        "...M....",  //
                                        "........",  //
                                        ".....M..",  //
                                        "M.......",  //
                                        ".M.M....",  //
                                        "M......."});
    ASSERT_TRUE(FindMovablePieces(1, b).mustCapture);
    for (int plies : {9, 10, 11}) ExpectSameAsReference(b, plies);
}

TEST(Search, MenLeftUncrownedOnTheirCrowningRowsAreCrownedByTheFirstStep) {
    // A saved game may hold a man on its crowning row. Applying a step crowns every man standing on its
    // crowning row, not only the one that moved. Side 1's man on (10, 5) cannot move; the only step is
    // (4, 3) to (5, 4), after which (10, 5) is a king of side 1 and side 2's man on (3, 8) a king of side 2.
    // At two plies that child is scored: 2.5 x 1 + 1 - 2.5 x 1 - 0 = 1.0, less 0.0001 for side 1's king.
    Board b = Board::Cleared();
    b.at(10, 5) = TopMan;
    b.at(4, 3) = TopMan;
    b.at(3, 8) = BottomMan;
    const SearchOutcome out = Search(b, 2);
    ASSERT_EQ(out.tied.size(), 1u);
    EXPECT_EQ(out.step, (Step{4, 3, 5, 4}));
    EXPECT_EQ(out.score, 1.0 - 0.0001);
    ExpectSameAsReference(b, 2);
    ExpectSameAsReference(b, 7);
}

TEST(Search, PositionsThatFillTheBoardAreSearched) {
    // A saved game may put a piece on every dark square. The transposition lists are kept per number of
    // pieces, and positions of more than 24 pieces reach them at levels 9 to 11.
    struct Row {
        int pieces;
        std::vector<std::string> rows;
    };
    const Row rows[] = {
        {25, {".....m.m", "m.m.m.m.", ".m.m.m.m", "m.m.m.m.", ".M.M.M.M", "M...M.M.", ".M.M.M.M", "........"}},
        {31, {".m.m.m.m", "m.m.m.m.", ".m.m.m.m", "m.m.m.m.", ".M.M.M.M", "M...M.M.", ".M.M.M.M", "M.M.M.M."}},
    };
    for (const Row& row : rows) {
        const Board b = testing::MakeBoard(row.rows);
        ASSERT_EQ(CountPieces(b), row.pieces);
        for (int plies : {9, 11}) ExpectSameAsReference(b, plies);
    }
    // Every dark square taken: neither side has a step.
    Board full;
    SetInitialPosition(full);
    for (int r = 6; r <= 7; ++r)
        for (int c = 3; c <= 10; ++c)
            if (IsDarkSquare(r, c)) full.at(r, c) = r == 6 ? TopMan : BottomMan;
    ASSERT_EQ(CountPieces(full), kDarkSquares);
    for (int plies : {9, 11}) {
        const SearchOutcome out = Search(full, plies);
        EXPECT_EQ(out.score, -100.0);
        EXPECT_TRUE(out.tied.empty());
        ExpectSameAsReference(full, plies);
    }
}

TEST(Search, ProgressRunsToTheEndAndStartsOverForACaptureThatGoesOnAtTheRoot) {
    std::vector<int> seen;
    Search(testing::StartBoard(), 7, 1, [&](int p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75, 100}));
    Board b = Board::Cleared();
    b.at(4, 5) = TopMan;
    b.at(5, 6) = BottomMan;
    b.at(7, 8) = BottomMan;
    b.at(10, 3) = BottomMan;
    seen.clear();
    Search(b, 5, 1, [&](int p) { seen.push_back(p); });
    // The root starts, the continuing jump's own search runs its preparation (0, then 100 for its single
    // square), and the root finishes its one square.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 100, 100}));
}

TEST(Search, ARaisedStopFlagAbandonsTheSearch) {
    std::atomic<bool> stop{false};
    Searcher searcher;
    SearchRequest request;
    request.searchPlies = 11;
    request.stop = &stop;
    request.progress = [&](int p) {
        if (p > 0) stop = true;
    };
    const Board start = testing::StartBoard();
    const SearchOutcome out = searcher.ChooseComputerMove(start, FindMovablePieces(1, start), request);
    EXPECT_TRUE(out.abandoned);
    // The same searcher answers fully afterwards.
    stop = false;
    request.progress = {};
    EXPECT_FALSE(searcher.ChooseComputerMove(start, FindMovablePieces(1, start), request).abandoned);
}

}  // namespace
}  // namespace korvel
