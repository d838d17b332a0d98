// korvel-engine: the rules and the computer opponent from the command line.
//
//   korvel-engine perft DEPTH FILE SIDE   move-sequence counts for depths 1..DEPTH
//   korvel-engine moves FILE SIDE         whether SIDE must capture, and its first steps in search order
//   korvel-engine eval FILE               the computer's score of the position
//   korvel-engine search PLIES FILE       the computer's choice for side 1 at the given depth
//   korvel-engine bench [NODES]           nodes, time and speed of the search on fixed positions; with
//                                         NODES, exit status 1 unless the node total is NODES
//   korvel-engine selfplay [PLIES]        the computer plays both sides and prints the moves
//   korvel-engine pdn FILE [GAME]         checks a PDN file; prints a game's final position as a saved game
//
// FILE is a saved game: eight lines of eight digits (rows 3..10, codes 0..4), then the side that moved
// first. Errors give one line on stderr and exit status 2.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PdnCommand.h"
#include "engine/Bitboard.h"
#include "engine/Evaluate.h"
#include "engine/Search.h"
#include "rules/Board.h"
#include "rules/MoveHistory.h"
#include "rules/Moves.h"
#include "storage/SavedGame.h"

namespace {

using namespace korvel;

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "korvel-engine: " << message << "\n";
    std::exit(2);
}

Board ReadPosition(const std::string& path) {
    auto loaded = LoadGame(path);
    if (!loaded) Fail(path + ": " + loaded.error());
    return loaded->board;
}

int ParseSide(const std::string& text) {
    if (text != "1" && text != "2") Fail("side must be 1 or 2, not \"" + text + "\"");
    return std::stoi(text);
}

int ParseNumber(const std::string& text, int low, int high, const char* what) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high)
        Fail(std::string(what) + " must be a number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(v);
}

// --- perft -----------------------------------------------------------------------------------------

template <int side>
std::uint64_t Perft(const bb::Position& p, int depth);

template <int side>
std::uint64_t Continue(const bb::Position& p, int sq, int depth) {
    bb::FastStep steps[64];
    const int n = bb::PieceSteps<side>(p, sq, true, steps);
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        const bb::Position child = bb::Apply<side>(p, steps[i]);
        if (bb::CanContinue<side>(child, steps[i].to))
            total += Continue<side>(child, steps[i].to, depth);
        else
            total += depth == 1 ? 1 : Perft<3 - side>(child, depth - 1);
    }
    return total;
}

template <int side>
std::uint64_t Perft(const bb::Position& p, int depth) {
    const bb::Mov mov = bb::FindMovable<side>(p);
    std::uint64_t total = 0;
    bb::FastStep steps[64];
    for (bb::Bits pending = mov.map; pending; pending &= pending - 1) {
        const int sq = std::countr_zero(pending);
        const int n = bb::PieceSteps<side>(p, sq, mov.must, steps);
        if (!mov.must && depth == 1) {
            total += static_cast<std::uint64_t>(n);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const bb::Position child = bb::Apply<side>(p, steps[i]);
            if (mov.must && bb::CanContinue<side>(child, steps[i].to))
                total += Continue<side>(child, steps[i].to, depth);
            else
                total += depth == 1 ? 1 : Perft<3 - side>(child, depth - 1);
        }
    }
    return total;
}

int CmdPerft(int depth, const Board& board, int side) {
    const bb::Position p = bb::FromBoard(board);
    for (int d = 1; d <= depth; ++d)
        std::printf("perft %d %llu\n", d, static_cast<unsigned long long>(side == 1 ? Perft<1>(p, d) : Perft<2>(p, d)));
    return 0;
}

// --- moves, eval, search -----------------------------------------------------------------------------

int CmdMoves(const Board& board, int side) {
    const Movable m = FindMovablePieces(side, board);
    std::printf("mustcapture %d\n", m.mustCapture ? 1 : 0);
    for (const Step& s : EnumerateSteps(board, m)) std::printf("%d %d %d %d\n", s.fromRow, s.fromCol, s.toRow, s.toCol);
    return 0;
}

int CmdSearch(int plies, const Board& board) {
    const Movable m = FindMovablePieces(1, board);
    if (m.map.CountMarked() == 0) Fail("side 1 has no step in this position");
    Searcher searcher;
    SearchRequest request;
    request.searchPlies = plies;
    const SearchOutcome out = searcher.ChooseComputerMove(board, m, request);
    std::printf("score %.6f\n", out.score);
    std::printf("tied %zu\n", out.tied.size());
    for (const auto& e : out.tied)
        std::printf("%d %d %d %d\n", e.step.fromRow, e.step.fromCol, e.step.toRow, e.step.toCol);
    if (out.randomChoice)
        std::printf("choice random\n");
    else
        std::printf("choice %d %d %d %d\n", out.step.fromRow, out.step.fromCol, out.step.toRow, out.step.toCol);
    std::printf("nodes %llu\n", static_cast<unsigned long long>(out.nodes));
    return 0;
}

// --- bench ---------------------------------------------------------------------------------------------

struct BenchPosition {
    const char* name;
    std::array<const char*, 8> rows;
};

// Positions from the opening, the middle game with captures about, and endings with kings.
const BenchPosition kBench[] = {
    {"start", {"01010101", "10101010", "01010101", "00000000", "00000000", "20202020", "02020202", "20202020"}},
    {"opening", {"01010101", "10101010", "00010101", "01000000", "00002000", "20202020", "02020202", "20200020"}},
    {"middle", {"01010001", "10001010", "01000101", "00100000", "00020002", "20000020", "02020202", "20200020"}},
    {"tactics", {"00010001", "10100010", "00000101", "00202000", "01000000", "20002020", "00020202", "20000000"}},
    {"kings", {"00000000", "00000000", "00030000", "00000000", "00002000", "30000000", "00020000", "00000400"}},
    {"hunt", {"00000003", "00000000", "00000000", "00000030", "00000000", "00000000", "00300000", "00004000"}},
};

// The node total is the search's signature: a change that alters it alters how the computer plays.
int CmdBench(std::optional<std::uint64_t> expectedNodes) {
    std::printf("%-10s %5s %12s %10s %12s\n", "position", "level", "nodes", "seconds", "nodes/s");
    std::uint64_t totalNodes = 0;
    double totalSeconds = 0.0;
    Searcher searcher;
    for (const auto& bp : kBench) {
        const Board board = BoardFromRows(bp.rows);
        const Movable m = FindMovablePieces(1, board);
        for (int level : {7, 9, 10, 11}) {
            SearchRequest request;
            request.searchPlies = level;
            request.seed = 1;
            const auto t0 = std::chrono::steady_clock::now();
            const SearchOutcome out = searcher.ChooseComputerMove(board, m, request);
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            totalNodes += out.nodes;
            totalSeconds += secs;
            std::printf("%-10s %5d %12llu %10.4f %12.0f\n", bp.name, level, static_cast<unsigned long long>(out.nodes),
                        secs, secs > 0 ? out.nodes / secs : 0.0);
        }
    }
    std::printf("%-10s %5s %12llu %10.4f %12.0f\n", "total", "", static_cast<unsigned long long>(totalNodes),
                totalSeconds, totalSeconds > 0 ? totalNodes / totalSeconds : 0.0);
    const Board start = BoardFromRows(kBench[0].rows);
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t n = Perft<2>(bb::FromBoard(start), 10);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("perft 10 from the start: %llu in %.4f s\n", static_cast<unsigned long long>(n), secs);
    if (expectedNodes && totalNodes != *expectedNodes) {
        std::printf("node total %llu, expected %llu\n", static_cast<unsigned long long>(totalNodes),
                    static_cast<unsigned long long>(*expectedNodes));
        return 1;
    }
    return 0;
}

// --- selfplay ------------------------------------------------------------------------------------------

// The board as the other side sees it: turned round, colours exchanged, so the search can play side 2.
Board Mirrored(const Board& b) {
    Board m = Board::Cleared();
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c) {
            const auto code = b.at(13 - r, 13 - c);
            m.at(r, c) =
                code == Empty ? std::uint8_t{Empty} : static_cast<std::uint8_t>(code % 2 == 1 ? code + 1 : code - 1);
        }
    return m;
}

int CmdSelfplay(int plies) {
    Board board;
    SetInitialPosition(board);
    const int firstSide = 2;
    MoveHistory history;
    history.Reset({});
    Searcher searcher;
    int side = firstSide;
    Movable movable = FindMovablePieces(side, board);
    for (int half = 0; half < 400; ++half) {
        if (const int result = CheckGameOver(board, movable, side)) {
            std::printf("%s wins\n", result == 2 ? "White" : "Black");
            return 0;
        }
        Step first{}, last{};
        bool again = true;
        for (int jump = 0; again; ++jump) {
            const Board view = side == 1 ? board : Mirrored(board);
            Movable viewMov = FindMovablePieces(1, view);
            if (jump > 0) {  // only the capturing piece goes on
                viewMov.map = MovableMap{};
                const int r = side == 1 ? last.toRow : 13 - last.toRow, c = side == 1 ? last.toCol : 13 - last.toCol;
                viewMov.map.at(r, c) = 1;
            }
            SearchRequest request;
            request.searchPlies = plies;
            Step s = searcher.ChooseComputerMove(view, viewMov, request).step;
            if (side == 2) s = Step{13 - s.fromRow, 13 - s.fromCol, 13 - s.toRow, 13 - s.toCol};
            const bool capture = jump > 0 || movable.mustCapture;
            ApplyStep(board, s, capture);
            if (jump == 0) first = s;
            last = s;
            again = AfterStep(board, side, s.toRow, s.toCol, capture, movable);
        }
        history.RecordMove(side, firstSide, first.fromRow, first.fromCol, last.toRow, last.toCol);
        if (side != firstSide) std::printf("%s\n", history.lines.back().c_str());
        side = 3 - side;
        if (side == firstSide && history.IsRepetitionDraw()) {
            std::printf("Draw by repetition\n");
            return 0;
        }
    }
    std::printf("Draw: move limit\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto usage = [] {
        Fail(
            "usage: korvel-engine perft DEPTH FILE SIDE | moves FILE SIDE | eval FILE | search PLIES FILE | bench "
            "[NODES] | "
            "selfplay [PLIES] | pdn FILE [GAME]");
    };
    if (args.empty()) usage();
    const std::string& cmd = args[0];
    if (cmd == "perft" && args.size() == 4)
        return CmdPerft(ParseNumber(args[1], 1, 20, "DEPTH"), ReadPosition(args[2]), ParseSide(args[3]));
    if (cmd == "moves" && args.size() == 3) {
        const Board b = ReadPosition(args[1]);
        return CmdMoves(b, ParseSide(args[2]));
    }
    if (cmd == "eval" && args.size() == 2) {
        std::printf("eval %.6f\n", Evaluate(ReadPosition(args[1])));
        return 0;
    }
    if (cmd == "search" && args.size() == 3) {
        const int plies = ParseNumber(args[1], 2, 30, "PLIES");  // at one ply the root itself is only scored
        return CmdSearch(plies, ReadPosition(args[2]));
    }
    if (cmd == "bench" && args.size() <= 2)
        return CmdBench(args.size() == 2 ? std::optional<std::uint64_t>(ParseNumber(args[1], 0, 2000000000, "NODES"))
                                         : std::nullopt);
    if (cmd == "pdn") return RunPdnCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    if (cmd == "selfplay" && args.size() <= 2)
        return CmdSelfplay(args.size() == 2 ? ParseNumber(args[1], 2, 11, "PLIES") : 7);
    usage();
}
