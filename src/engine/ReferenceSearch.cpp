#include "engine/ReferenceSearch.h"

#include <array>

#include "engine/Evaluate.h"

namespace korvel {

namespace {

struct Entry {
    std::array<std::int32_t, 8> key;
    int it;
    double res;
};

struct Table {
    std::vector<Entry> lists[kDarkSquares + 1];  // by number of pieces
    void Clear() {
        for (auto& l : lists) l.clear();
    }
};

std::array<std::int32_t, 8> KeyOf(const Board& b) {
    std::array<std::int32_t, 8> key{};
    for (int r = 3; r <= 10; ++r) {
        std::int32_t v = 0, p = 1;
        for (int c = 3; c <= 10; ++c, p *= 10) v += b.at(r, c) * p;
        key[static_cast<std::size_t>(r - 3)] = v;
    }
    return key;
}

class Reference {
public:
    int plies = 7;
    bool hashing = false;
    std::uint64_t nodes = 0;
    Table maxTable, minTable;
    std::vector<ScoredStep> rootList;
    double rootBest = 0.0;

    double SearchSide(int side, const Board& board, const Movable& movable, double bound, int ply, bool root) {
        ++nodes;
        if (ply >= plies) return Evaluate(board);
        if (side == 1 && ply == 1) {
            maxTable.Clear();
            minTable.Clear();
        }
        Table& table = side == 1 ? maxTable : minTable;
        const int hashLimit = side == 1 ? plies - 3 : plies - 2;
        const bool useTable = hashing && ply > 2 && ply <= hashLimit;
        std::array<std::int32_t, 8> key{};
        int t = 0;
        if (useTable) {
            key = KeyOf(board);
            t = CountPieces(board);
            for (const Entry& e : table.lists[t])
                if (e.key == key && e.it <= ply) return e.res;
        }
        double best = side == 1 ? -1000.0 : 1000.0;
        std::vector<ScoredStep> list;
        bool finished = true;
        for (int r = 3; r <= 10 && finished; ++r)
            for (int c = 3; c <= 10 && finished; ++c) {
                if (!IsDarkSquare(r, c) || !IsPieceOfSide(board.at(r, c), side) || !movable.map.at(r, c)) continue;
                std::vector<Step> steps;
                AppendPieceSteps(board, r, c, movable.mustCapture, steps);
                for (const Step& s : steps) {
                    Board child = board;
                    ApplyStep(child, s, movable.mustCapture);
                    double score;
                    Movable own = FindMovablePieces(side, child);
                    if (movable.mustCapture && own.mustCapture && own.map.at(s.toRow, s.toCol)) {
                        Movable single;
                        single.mustCapture = true;
                        single.map.at(s.toRow, s.toCol) = 1;
                        score = SearchSide(side, child, single, -best, ply, false);
                    } else {
                        score = SearchSide(3 - side, child, FindMovablePieces(3 - side, child), best, ply + 1, false);
                    }
                    list.push_back({s, score});
                    if (side == 1 ? score > bound : score < bound) {
                        finished = false;
                        break;
                    }
                    best = side == 1 ? std::max(best, score) : std::min(best, score);
                }
            }
        double result;
        if (list.empty()) {
            result = side == 1 ? -100.0 : 100.0;
        } else {
            result = list[0].score;
            for (const auto& e : list)
                if (side == 1 ? e.score > result : e.score < result) result = e.score;
        }
        if (root) {
            rootList = list;
            rootBest = result;
        }
        if (useTable && finished && table.lists[t].size() <= 1000000) table.lists[t].push_back({key, ply, result});
        return result;
    }
};

}  // namespace

ReferenceOutcome ReferenceChooseComputerMove(const Board& board, const Movable& movable, int searchPlies) {
    Reference ref;
    ref.plies = searchPlies;
    ref.hashing = searchPlies == 9 || searchPlies == 10 || searchPlies == 11;
    const bool hunt = KingHuntEndgame(board);
    if (hunt) {
        ref.plies = 7;
        ref.hashing = false;
    }
    struct Run {
        double score;
        std::vector<ScoredStep> list;
    };
    auto run = [&]() {
        const double score = ref.SearchSide(1, board, movable, 1000.0, 1, true);
        Run r{score, {}};
        for (const auto& e : ref.rootList)
            if (e.score == score) r.list.push_back(e);
        return r;
    };
    Run chosen = run();
    if (hunt) {
        ref.plies = 3;
        Run r3 = run();
        ref.plies = 5;
        Run r5 = run();
        ref.plies = 7;
        double best = r3.score;
        if (r5.score > best) best = r5.score;
        if (chosen.score > best) best = chosen.score;
        if (best == r3.score)
            chosen = r3;
        else if (best == r5.score)
            chosen = r5;
    }
    ReferenceOutcome out;
    out.score = chosen.score;
    out.tied = chosen.list;
    out.nodes = ref.nodes;
    out.searchPliesAfter = ref.plies;
    if (const auto king = KingSpreadChoice(board, chosen.list)) {
        out.kingSpreadChoice = true;
        out.kingSpreadStep = *king;
    }
    return out;
}

}  // namespace korvel
