#include "engine/Search.h"

#include <array>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/Bitboard.h"
#include "engine/Evaluate.h"

namespace korvel {

using namespace bb;

namespace {

// ---------------------------------------------------------------------------------------------------
// Evaluation on bitboards, the same arithmetic in the same order as Evaluate().

constexpr Bits MaskOf(std::initializer_list<std::pair<int, int>> squares) {
    Bits m = 0;
    for (auto [r, c] : squares) m |= Bit(SquareAt(r, c));
    return m;
}

constexpr Bits kLongDiagonal = MaskOf({{3, 10}, {4, 9}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}, {10, 3}});
constexpr Bits kLongOuter = kLongDiagonal & ~MaskOf({{6, 7}, {7, 6}});
constexpr Bits kUpperDouble = MaskOf({{3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}});
constexpr Bits kLowerDouble = MaskOf({{4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}});

struct FormationMask {
    Bits hunted, hunters;
};

constexpr FormationMask kF33[] = {
    {MaskOf({{6, 3}, {5, 4}, {4, 5}, {4, 7}, {5, 8}, {6, 9}, {7, 10}}), MaskOf({{5, 6}, {8, 5}, {8, 7}})},
    {MaskOf({{7, 10}, {8, 9}, {9, 8}, {9, 6}, {8, 5}, {7, 4}, {6, 3}}), MaskOf({{8, 7}, {5, 6}, {5, 8}})},
    {MaskOf({{3, 6}, {4, 5}, {5, 4}, {7, 4}, {8, 5}, {9, 6}, {10, 7}}), MaskOf({{6, 5}, {5, 8}, {7, 8}})},
    {MaskOf({{3, 6}, {4, 7}, {5, 8}, {6, 9}, {8, 9}, {9, 8}, {10, 7}}), MaskOf({{7, 8}, {6, 5}, {8, 5}})},
};
constexpr FormationMask kF34[] = {
    {MaskOf({{3, 6}, {4, 5}, {5, 4}, {7, 4}, {8, 5}, {9, 6}}), MaskOf({{5, 6}, {8, 7}, {10, 7}})},
    {MaskOf({{3, 6}, {4, 7}, {5, 8}, {6, 9}, {8, 9}, {9, 8}}), MaskOf({{5, 6}, {8, 7}, {10, 7}})},
    {MaskOf({{4, 7}, {5, 8}, {6, 9}, {8, 9}, {9, 8}, {10, 7}}), MaskOf({{8, 7}, {5, 6}, {3, 6}})},
    {MaskOf({{4, 5}, {5, 4}, {7, 4}, {8, 5}, {9, 6}, {10, 7}}), MaskOf({{8, 7}, {5, 6}, {3, 6}})},
    {MaskOf({{6, 3}, {5, 4}, {4, 5}, {4, 7}, {5, 8}, {6, 9}}), MaskOf({{6, 5}, {7, 8}, {7, 10}})},
    {MaskOf({{6, 3}, {7, 4}, {8, 5}, {9, 6}, {9, 8}, {8, 9}}), MaskOf({{6, 5}, {7, 8}, {7, 10}})},
    {MaskOf({{7, 4}, {8, 5}, {9, 6}, {9, 8}, {8, 9}, {7, 10}}), MaskOf({{7, 8}, {6, 3}, {6, 5}})},
    {MaskOf({{5, 4}, {4, 5}, {4, 7}, {5, 8}, {6, 9}, {7, 10}}), MaskOf({{6, 3}, {6, 5}, {7, 8}})},
};

inline bool Holds(const FormationMask& f, Bits k1, Bits k2) { return (k2 & f.hunted) && (k1 & f.hunters) == f.hunters; }

double HuntScore(Bits k1, Bits k2) {
    double value = 0.0;
    const bool onLong = (k1 & kLongOuter) != 0;
    const int upper = std::popcount(k1 & kUpperDouble), lower = std::popcount(k1 & kLowerDouble);
    if (onLong && upper + lower == 2) value = 30.0;
    if (onLong && upper > 0 && lower > 0) value = 31.0;
    auto at = [&](int r, int c) { return (k1 & Bit(SquareAt(r, c))) != 0; };
    if ((at(8, 5) || at(5, 8)) && ((at(7, 8) && at(8, 7)) || (at(5, 6) && at(6, 5)))) value = 32.0;
    for (const auto& f : kF33)
        if (Holds(f, k1, k2)) {
            value = 33.0;
            break;
        }
    for (const auto& f : kF34)
        if (Holds(f, k1, k2)) return 34.0;
    return value;
}

inline double FastEvaluate(const Position& p) {
    const int m1 = std::popcount(p.men[1]), m2 = std::popcount(p.men[2]);
    const int k1 = std::popcount(p.kings[1]), k2 = std::popcount(p.kings[2]);
    // A side without pieces decides everything; side 1's loss is checked first because it wins a tie.
    if (m1 == 0 && k1 == 0) return -100.0;
    if (m2 == 0 && k2 == 0) return 100.0;
    double e = 2.5 * k1 + m1 - 2.5 * k2 - m2;
    if (k1 > 0 && e > 0) e = e - 0.0001 * k1;
    if (k1 == 1 || k2 == 1) {
        if (k1 >= 4 && k2 == 1) e = 28.0;
        if (k1 == 3 && k2 == 1 && (p.kings[1] & kLongDiagonal)) e = 29.0;
        if (k1 == 3 && k2 == 1 && (p.kings[2] & kLongDiagonal)) e = 0.5;
        if (k2 >= 4 && k1 == 1) e = -28.0;
        if (k2 == 3 && k1 == 1 && (p.kings[2] & kLongDiagonal)) e = -29.0;
        if (k2 == 3 && k1 == 1 && (p.kings[1] & kLongDiagonal)) e = -0.5;
        if ((k1 == 3 || k1 == 4) && k2 == 1) {
            const double f = HuntScore(p.kings[1], p.kings[2]);
            if (f > 1.0) e = f;
        }
    }
    return e;
}

// ---------------------------------------------------------------------------------------------------
// Transposition lists. A list holds, in the order stored, entries (position, ply stored at, score); a
// lookup answers with the first entry of the position whose ply is not above the node's. Entries of one
// position are chained in the order stored, and positions are found through an open-addressing index, so
// a lookup costs O(1) while the answers are those of a linear scan. Each list (one per number of pieces,
// 0..32: a saved game may fill every dark square) stops growing at 1 000 001 entries.
//
// The index and the entries are allocated and written once, when the table is made, at a size that holds a
// level-11 search of the middle game; they grow by doubling beyond it. So a search does not stop for the
// system to supply fresh pages, and emptying the table for the next search is O(1): slots of an older
// generation count as free.

class TransTable {
public:
    TransTable() {
        m_slots.assign(kInitialSlots, Slot{});
        m_records.resize(kInitialRecords);
        m_records.clear();  // keeps the written pages
    }

    void Clear() {
        ++m_generation;
        m_records.clear();
        m_used = 0;
        m_counts.fill(0);
        if (m_generation == 0) {  // wrapped: really wipe the slots
            for (auto& s : m_slots) s.generation = 0;
            m_generation = 1;
        }
    }

    const double* Find(const Position& p, int ply) const {
        const Slot* s = FindSlot(KeyOf(p));
        if (!s) return nullptr;
        for (std::int32_t r = s->head; r >= 0; r = m_records[static_cast<std::size_t>(r)].next)
            if (m_records[static_cast<std::size_t>(r)].ply <= ply) return &m_records[static_cast<std::size_t>(r)].res;
        return nullptr;
    }

    void Store(const Position& p, int pieces, int ply, double res) {
        auto& count = m_counts[static_cast<std::size_t>(pieces)];  // a popcount of 32 bits: 0..32
        if (count > 1000000) return;
        ++count;
        if ((m_used + 1) * 2 > m_slots.size()) Grow();
        Slot* s = Insert(KeyOf(p));
        const auto index = static_cast<std::int32_t>(m_records.size());
        m_records.push_back({res, ply, -1});
        if (s->head < 0)
            s->head = index;
        else
            m_records[static_cast<std::size_t>(s->tail)].next = index;
        s->tail = index;
    }

private:
    static constexpr std::size_t kInitialSlots = std::size_t(1) << 17;
    static constexpr std::size_t kInitialRecords = std::size_t(1) << 16;

    struct Key {
        std::uint64_t men, kings;  // side 1 in the high half
        bool operator==(const Key&) const = default;
    };
    struct Slot {
        Key key{};
        std::uint32_t generation = 0;
        std::int32_t head = -1, tail = -1;
    };
    struct Record {
        double res;
        std::int32_t ply;
        std::int32_t next;
    };

    static Key KeyOf(const Position& p) {
        return {std::uint64_t(p.men[1]) << 32 | p.men[2], std::uint64_t(p.kings[1]) << 32 | p.kings[2]};
    }

    static std::uint64_t Hash(const Key& k) {
        const std::uint64_t h = k.men * 0x9E3779B97F4A7C15ull ^ k.kings * 0xC2B2AE3D27D4EB4Full;
        return h ^ (h >> 29);
    }

    const Slot* FindSlot(const Key& k) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Hash(k) & mask;; i = (i + 1) & mask) {
            const Slot& s = m_slots[i];
            if (s.generation != m_generation) return nullptr;
            if (s.key == k) return &s;
        }
    }

    Slot* Insert(const Key& k) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Hash(k) & mask;; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (s.generation != m_generation) {
                s.generation = m_generation;
                s.key = k;
                s.head = s.tail = -1;
                ++m_used;
                return &s;
            }
            if (s.key == k) return &s;
        }
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.size() * 2, Slot{});
        m_used = 0;
        for (const Slot& s : old) {
            if (s.generation != m_generation) continue;
            Slot* n = Insert(s.key);
            n->head = s.head;
            n->tail = s.tail;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<Record> m_records;
    std::size_t m_used = 0;
    std::uint32_t m_generation = 1;
    std::array<std::uint32_t, kDarkSquares + 1> m_counts{};
};

}  // namespace

// ---------------------------------------------------------------------------------------------------

struct Searcher::Impl {
    int plies = 7;
    bool hashing = false;
    std::uint64_t nodes = 0;
    const SearchRequest* request = nullptr;
    bool stopped = false;
    TransTable maxTable, minTable;
    // The root's list of scored steps.
    std::vector<ScoredStep> rootList;

    bool StopRequested() {
        if (!stopped && request->stop && request->stop->load(std::memory_order_relaxed)) stopped = true;
        return stopped;
    }

    template <int side>
    double Node(const Position& p, Mov mov, double bound, int ply, bool root) {
        constexpr bool maximising = side == 1;
        ++nodes;
        if (ply >= plies) return FastEvaluate(p);
        if (stopped || ((nodes & 1023) == 0 && StopRequested())) return 0.0;
        if (!mov.must && !root && ply + 1 >= plies) return QuietFrontier<side>(p, mov.map, bound);

        int progressTotal = 0, processed = 0;
        if (maximising && ply == 1) {
            progressTotal = std::popcount(mov.map);
            if (request->progress) request->progress(0);
            maxTable.Clear();
            minTable.Clear();
        }
        const bool useTable = hashing && ply > 2 && ply <= (maximising ? plies - 3 : plies - 2);
        TransTable& table = maximising ? maxTable : minTable;
        int pieces = 0;
        if (useTable) {
            if (const double* hit = table.Find(p, ply)) return *hit;
            pieces = std::popcount(p.Occupied());
        }

        double best = maximising ? -1000.0 : 1000.0;
        double result = 0.0;
        bool any = false, finished = true;
        FastStep steps[64];
        Bits pending = mov.map & p.Side(side);
        while (pending) {
            const int sq = std::countr_zero(pending);
            pending &= pending - 1;
            const int n = PieceSteps<side>(p, sq, mov.must, steps);
            for (int i = 0; i < n; ++i) {
                const FastStep& s = steps[i];
                const Position child = Apply<side>(p, s);
                double score;
                if (mov.must && CanContinue<side>(child, s.to)) {
                    score = Node<side>(child, Mov{Bit(s.to), true}, -best, ply, false);
                } else if (ply + 1 >= plies) {
                    // A leaf: counted and scored, without the movable pieces it would never look at.
                    ++nodes;
                    score = FastEvaluate(child);
                } else {
                    score = Node<3 - side>(child, FindMovable<3 - side>(child), best, ply + 1, false);
                }
                if (stopped) return 0.0;
                if (root) rootList.push_back({Step{RowOf(s.from), ColOf(s.from), RowOf(s.to), ColOf(s.to)}, score});
                if (!any || (maximising ? score > result : score < result)) result = score;
                any = true;
                if (maximising ? score > bound : score < bound) {
                    finished = false;
                    pending = 0;
                    break;
                }
                best = maximising ? std::max(best, score) : std::min(best, score);
            }
            // A cut-off leaves the square unfinished: it is not counted.
            if (maximising && ply == 1 && finished) {
                ++processed;
                if (request->progress) request->progress(int(std::nearbyint(processed * 100.0 / progressTotal)));
                if (StopRequested()) return 0.0;
            }
        }
        if (!any) result = maximising ? -100.0 : 100.0;
        if (useTable && finished) table.Store(p, pieces, ply, result);
        return result;
    }

    // A node below the root whose steps all end in leaves and capture nothing: the same answer as playing
    // and scoring every step in order, with the same count of nodes. A man's step that does not crown it
    // leaves the piece counts and the kings where they were, so its leaf scores as this position does, and
    // so does a king's step while the evaluation looks at no king's square (no side with exactly one king);
    // such steps are counted, not played. The position has no man left uncrowned on its crowning row: it
    // was made by a step.
    template <int side>
    double QuietFrontier(const Position& p, Bits map, double bound) {
        constexpr bool maximising = side == 1;
        constexpr Bits crowning = side == 1 ? kRow10 : kRow3;
        constexpr int forward1 = side == 1 ? 4 : 3, forward2 = side == 1 ? 2 : 1;
        const double same = FastEvaluate(p);
        const bool sameCuts = maximising ? same > bound : same < bound;
        const bool kingSquaresCount = std::popcount(p.kings[1]) == 1 || std::popcount(p.kings[2]) == 1;
        const Bits occupied = p.Occupied(), empty = ~occupied;
        double result = 0.0;
        bool any = false;
        // One scored leaf; true when it cuts the node off.
        auto leaf = [&](double score) {
            ++nodes;
            if (!any || (maximising ? score > result : score < result)) result = score;
            any = true;
            return maximising ? score > bound : score < bound;
        };
        // `count` leaves that score as this position; the first cuts off if that score does.
        auto alike = [&](int count) {
            if (sameCuts) return leaf(same);
            nodes += static_cast<std::uint64_t>(count);
            if (!any || (maximising ? same > result : same < result)) result = same;
            any = true;
            return false;
        };
        auto manStep = [&](int from, Bits to) {
            if (!(to & empty)) return false;
            if (!(to & crowning)) return alike(1);
            return leaf(
                FastEvaluate(Apply<side>(p, FastStep{std::int8_t(from), std::int8_t(std::countr_zero(to)), -1})));
        };
        constexpr int d1 = side == 1 ? 4 : 3, d2 = side == 1 ? 2 : 1, d3 = side == 1 ? 3 : 4, d4 = side == 1 ? 1 : 2;
        for (Bits pending = map & p.Side(side); pending; pending &= pending - 1) {
            const int sq = std::countr_zero(pending);
            const Bits from = Bit(sq);
            if (p.men[side] & from) {
                if (manStep(sq, kRayMasks.next[sq][forward1]) || manStep(sq, kRayMasks.next[sq][forward2]))
                    return result;
            } else if (!kingSquaresCount) {
                const int count = std::popcount(SlideSquares<d1>(sq, occupied) | SlideSquares<d2>(sq, occupied) |
                                                SlideSquares<d3>(sq, occupied) | SlideSquares<d4>(sq, occupied));
                if (count && alike(count)) return result;
            } else {
                const auto& rays = kRays.ray[sq];
                for (int d : {d1, d2, d3, d4})
                    for (int i = 0; i < 7 && rays[d][i] >= 0 && (empty & Bit(rays[d][i])); ++i) {
                        Position child = p;
                        child.kings[side] ^= from | Bit(rays[d][i]);
                        if (leaf(FastEvaluate(child))) return result;
                    }
            }
        }
        return any ? result : (maximising ? -100.0 : 100.0);
    }

    struct RootRun {
        double score;
        std::vector<ScoredStep> tied;
    };

    RootRun Run(const Position& p, Mov mov) {
        rootList.clear();
        const double score = Node<1>(p, mov, 1000.0, 1, true);
        RootRun r{score, {}};
        for (const auto& e : rootList)
            if (e.score == score) r.tied.push_back(e);
        return r;
    }
};

std::optional<Step> KingSpreadChoice(const Board& board, const std::vector<ScoredStep>& tied) {
    if (!HasTopKing(board) || tied.size() < 2) return std::nullopt;
    for (const auto& e : tied)
        if (board.at(e.step.fromRow, e.step.fromCol) != TopKing) return std::nullopt;
    Step chosen = tied[0].step;
    double smallest = KingSpread(board, chosen);
    for (std::size_t i = 1; i < tied.size(); ++i) {
        const double v = KingSpread(board, tied[i].step);
        if (v < smallest) {
            smallest = v;
            chosen = tied[i].step;
        }
    }
    return chosen;
}

Searcher::Searcher() : m_impl(std::make_unique<Impl>()) {}
Searcher::~Searcher() = default;

SearchOutcome Searcher::ChooseComputerMove(const Board& board, const Movable& movable, const SearchRequest& request) {
    Impl& s = *m_impl;
    s.request = &request;
    s.nodes = 0;
    s.stopped = false;
    s.plies = request.searchPlies;
    s.hashing = s.plies == 9 || s.plies == 10 || s.plies == 11;
    const Position p = FromBoard(board);
    Mov mov;
    for (int sq = 0; sq < 32; ++sq)
        if (movable.map.at(RowOf(sq), ColOf(sq))) mov.map |= Bit(sq);
    mov.must = movable.mustCapture;

    const bool hunt = KingHuntEndgame(board);
    if (hunt) {
        s.plies = 7;
        s.hashing = false;
    }
    Impl::RootRun chosen = s.Run(p, mov);
    if (hunt && !s.stopped) {
        s.plies = 3;
        Impl::RootRun r3 = s.Run(p, mov);
        s.plies = 5;
        Impl::RootRun r5 = s.Run(p, mov);
        s.plies = 7;
        double best = r3.score;
        if (r5.score > best) best = r5.score;
        if (chosen.score > best) best = chosen.score;
        if (best == r3.score)
            chosen = std::move(r3);
        else if (best == r5.score)
            chosen = std::move(r5);
    }

    SearchOutcome out;
    out.nodes = s.nodes;
    out.searchPliesAfter = s.plies;
    out.abandoned = s.stopped;
    if (s.stopped) return out;
    out.score = chosen.score;
    out.tied = chosen.tied;
    if (out.tied.empty()) return out;  // no step at all: lost, and nothing to play

    if (const auto king = KingSpreadChoice(board, out.tied)) {
        out.step = *king;
    } else if (out.tied.size() == 1) {
        out.step = out.tied[0].step;
    } else {
        const std::uint64_t seed =
            request.seed ? *request.seed
                         : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::mt19937_64 rng(seed);
        std::uniform_int_distribution<std::size_t> pick(0, out.tied.size() - 1);
        out.step = out.tied[pick(rng)].step;
        out.randomChoice = true;
    }
    return out;
}

}  // namespace korvel
