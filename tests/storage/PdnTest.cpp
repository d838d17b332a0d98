// Portable draughts notation: square names in both orientations, games written here read back move for
// move, files written by hand from the notation's rules, and damaged files refused with a clear message.

#include <gtest/gtest.h>

#include <random>

#include "TempFolder.h"
#include "rules/Moves.h"
#include "storage/Cp1251.h"
#include "storage/FileIO.h"
#include "storage/Pdn.h"
#include "storage/PdnReplay.h"
#include "support/Positions.h"

namespace korvel {
namespace {

using testing::MakeBoard;

PdnGame ParseOne(const std::string& text) {
    auto games = ParsePdn(text);
    EXPECT_TRUE(games.ok()) << games.error();
    EXPECT_EQ(games.ok() ? games->size() : 0u, 1u);
    return games.ok() && !games->empty() ? games->front() : PdnGame{};
}

// Plays a move of `game` given as its steps, checking each step against the rules.
void Play(PlayedGame& game, std::vector<Step> steps) {
    Board board = PositionAfter(game, game.moves.size()).board;
    const int mover = game.MoverOf(game.moves.size());
    Movable movable = FindMovablePieces(mover, board);
    const bool capture = movable.mustCapture;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto legal = EnumerateSteps(board, movable);
        ASSERT_NE(std::find(legal.begin(), legal.end(), steps[i]), legal.end()) << "step " << i;
        ApplyStep(board, steps[i], capture);
        const bool goesOn = AfterStep(board, mover, steps[i].toRow, steps[i].toCol, capture, movable);
        ASSERT_EQ(goesOn, i + 1 < steps.size()) << "step " << i;
    }
    game.moves.push_back(std::move(steps));
}

// White (side 2 at the bottom) opens with a three-jump capture in which its man is crowned on b8 and
// goes on as a king; black answers with a two-jump capture; then a quiet move each, black's crowning.
PlayedGame CaptureGame() {
    PlayedGame game;
    game.firstSide = 2;
    game.startSide = 2;
    game.start = MakeBoard({".......m",                       // row 8
                            "..m.....",                       // 7: c7
                            ".m.M....",                       // 6: b6 black, d6 white
                            "..M.m...",                       // 5: c5 white, e5 black
                            "........",                       // 4
                            "..M.....",                       // 3: c3
                            ".....m..",                       // 2: f2
                            "......M."});                     // 1: g1
    Play(game, {{5, 6, 3, 4}, {3, 4, 8, 9}, {8, 9, 10, 7}});  // d6:b8:g3:e1
    Play(game, {{5, 4, 7, 6}, {7, 6, 9, 4}});                 // b6:d4:b2
    Play(game, {{10, 9, 9, 10}});                             // g1-h2
    Play(game, {{9, 4, 10, 5}});                              // b2-c1
    return game;
}

TEST(Pdn, SquareNamesFollowTheSideThatPlaysWhite) {
    EXPECT_EQ(PdnSquare("a1", 2), std::pair(10, 3));
    EXPECT_EQ(PdnSquare("h8", 2), std::pair(3, 10));
    EXPECT_EQ(PdnSquare("a1", 1), std::pair(3, 10));
    EXPECT_EQ(PdnSquare("C3", 2), std::pair(8, 5));
    EXPECT_FALSE(PdnSquare("a2", 2));  // a light square
    EXPECT_FALSE(PdnSquare("i1", 2));
    for (int firstSide : {1, 2})
        for (int r = kFirstRow; r <= kLastRow; ++r)
            for (int c = kFirstRow; c <= kLastRow; ++c) {
                if (!IsDarkSquare(r, c)) continue;
                const std::string name = PdnSquareName(r, c, firstSide);
                EXPECT_EQ(PdnSquare(name, firstSide), std::pair(r, c)) << name;
                EXPECT_EQ(name[0], SquareName(r, c, firstSide)[0] - 'A' + 'a');
            }
}

TEST(Pdn, AGameWithMultiJumpCapturesAndACrowningMidCaptureRoundTrips) {
    const PlayedGame game = CaptureGame();
    PdnHeader header;
    header.date = "2026.12.16";
    header.white = "You";
    header.black = "Computer";
    header.result = "*";
    const std::string text = FormatPdnGame(MakePdnGame(game, header));
    EXPECT_NE(text.find("[FEN \"W:Wg1,c3,c5,d6:Bf2,e5,b6,c7,h8\"]\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[GameType \"25\"]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n1. d6:b8:g3:e1 b6:d4:b2 2. g1-h2 b2-c1 *\r\n"), std::string::npos) << text;

    const PdnGame read = ParseOne(text);
    EXPECT_EQ(read.Tag("White"), "You");
    EXPECT_EQ(read.Tag("Date"), "2026.12.16");
    const auto replayed = ReplayPdnGame(read, 2);
    ASSERT_TRUE(replayed.ok()) << replayed.error();
    EXPECT_EQ(replayed->start, game.start);
    EXPECT_EQ(replayed->startSide, 2);
    EXPECT_EQ(replayed->moves, game.moves);
    const Board end = PositionAfter(*replayed, 4).board;
    EXPECT_EQ(end.at(10, 7), BottomKing);  // crowned on b8, ended on e1
    EXPECT_EQ(end.at(10, 5), TopKing);     // b2-c1

    // The same record read with white at the top is the same game turned round.
    const auto turned = ReplayPdnGame(read, 1);
    ASSERT_TRUE(turned.ok()) << turned.error();
    EXPECT_EQ(FormatPdnGame(MakePdnGame(*turned, header)), text);
    EXPECT_EQ(turned->start.at(3, 4), TopMan);  // g1 seen from the other side
}

TEST(Pdn, RandomGamesPlayedHereReadBackMoveForMove) {
    std::mt19937 rng(16);
    for (int round = 0; round < 40; ++round) {
        PlayedGame game;
        game.firstSide = 1 + round % 2;
        game.startSide = game.firstSide;
        SetInitialPosition(game.start);
        if (round % 4 == 3) game.startSide = 3 - game.firstSide;  // a loaded position, black to move
        Board board = game.start;
        for (int move = 0; move < 120; ++move) {
            const int mover = game.MoverOf(game.moves.size());
            Movable movable = FindMovablePieces(mover, board);
            bool capture = movable.mustCapture, again = true;
            std::vector<Step> steps;
            while (again) {
                const auto legal = EnumerateSteps(board, movable);
                if (legal.empty()) break;
                steps.push_back(legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)]);
                ApplyStep(board, steps.back(), capture);
                again = AfterStep(board, mover, steps.back().toRow, steps.back().toCol, capture, movable);
            }
            if (steps.empty()) break;
            game.moves.push_back(steps);
        }
        SCOPED_TRACE(round);
        const PdnGame pdn = MakePdnGame(game, PdnHeader{});
        EXPECT_EQ(pdn.Tag("FEN").empty(), round % 4 != 3);
        const auto replayed = ReplayPdnGame(ParseOne(FormatPdnGame(pdn)), game.firstSide);
        ASSERT_TRUE(replayed.ok()) << replayed.error();
        EXPECT_EQ(replayed->moves, game.moves);
        EXPECT_EQ(PositionAfter(*replayed, replayed->moves.size()).board, board);
    }
}

TEST(Pdn, TheLocalPlayerGetsTheSideToMoveAtTheEnd) {
    for (const auto& [moves, firstSide] : {std::pair{"1. c3-d4 *", 1}, std::pair{"1. c3-d4 f6-g5 *", 2}}) {
        SCOPED_TRACE(moves);
        const auto game = ReplayPdnGameForLocalPlayer(ParseOne(moves));
        ASSERT_TRUE(game.ok()) << game.error();
        EXPECT_EQ(game->firstSide, firstSide);
        EXPECT_EQ(game->SideToMoveAfter(game->moves.size()), 2);
    }
}

// Files as a person writes them from the notation's rules.
TEST(Pdn, HandWrittenFilesReadRight) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> results;
        std::vector<std::size_t> moves;
    } rows[] = {
        {"tags and a win for white",
         "[Event \"Club evening\"]\n[White \"Ivanov, Ivan\"]\n[Black \"Petrov\"]\n[Result \"1-0\"]\n\n"
         "1. c3-d4 f6-g5 2. e3-f4 g5:e3:c5 1-0\n",
         {"1-0"},
         {4}},
        {"comments, move numbers split across lines, a black win",
         "{Opening: the notation's\nown comment [with brackets]}\n1.\nc3-d4 ; white's first\nf6-g5 2. e3-f4 "
         "{black must take}\n2... g5:e3:c5 0-1",
         {"0-1"},
         {4}},
        {"variations, annotation marks and numeric glyphs, a draw",
         "1. c3-d4! (1. c3-b4 (1. a3-b4) {side line} b6-a5) f6-g5?! $3 2. e3-f4 g5:c5 1/2-1/2",
         {"1/2-1/2"},
         {4}},
        {"an unfinished game, escape lines and the program's own capitals",
         "%this line is for another program\n[Result \"*\"]\n1. C3-D4 F6-G5 *",
         {"*"},
         {2}},
        {"two games in a file, the second without a terminator",
         "[Result \"0-1\"]\n1. c3-d4 0-1\n\n[Result \"1/2-1/2\"]\n1.c3-b4 b6-a5\n",
         {"0-1", "1/2-1/2"},
         {1, 2}},
        {"a game from a position, black to move",
         "[SetUp \"1\"]\n[FEN \"B:Wc3,Ka1:Bd4,h8\"]\n1... d4:b2 2. a1:g7 *",
         {"*"},
         {2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto games = ParsePdn(row.text);
        ASSERT_TRUE(games.ok()) << games.error();
        ASSERT_EQ(games->size(), row.results.size());
        for (std::size_t g = 0; g < games->size(); ++g) {
            EXPECT_EQ((*games)[g].result, row.results[g]);
            const auto replayed = ReplayPdnGame((*games)[g], 2);
            ASSERT_TRUE(replayed.ok()) << replayed.error();
            EXPECT_EQ(replayed->moves.size(), row.moves[g]);
        }
    }
}

TEST(Pdn, AShortenedCaptureIsPlayedWhenOnlyOneWayFits) {
    // From e3 white takes all four black men round a square, one way or the other.
    const std::string fen = "[FEN \"W:We3:Bd4,f4,d6,f6,h8\"]\n";
    const auto full = ReplayPdnGame(ParseOne(fen + "1. e3:c5:e7:e3 *"), 2);
    ASSERT_TRUE(full.ok()) << full.error();
    ASSERT_EQ(full->moves.size(), 1u);
    EXPECT_EQ(full->moves[0].size(), 4u);
    EXPECT_EQ(full->moves[0][0], (Step{8, 7, 6, 5}));  // e3:c5 first

    const auto both = ReplayPdnGame(ParseOne(fen + "1. e3:e3 *"), 2);
    ASSERT_FALSE(both.ok());
    EXPECT_EQ(both.error(),
              "Move 1 of white, \"e3:e3\" (line 2), can be played in more than one way; write every square of it");
}

TEST(Pdn, DamagedFilesAreRefusedWithAClearMessage) {
    const struct {
        const char* text;
        const char* error;
    } rows[] = {
        {"", "The file holds no game"},
        {"  {only a comment}\n", "The file holds no game"},
        {"[Event \"Club\"\n1. c3-d4 *", "Line 1: the tag Event is not closed with \"]\""},
        {"[Event Club]", "Line 1: the tag Event has no value in quotes"},
        {"[Event \"Club]\n", "Line 1: the value of the tag Event is not closed"},
        {"[ \"Club\"]", "Line 1: a tag has no name"},
        {"1. c3-d4\n{ never closed", "Line 2: the comment opened here is not closed"},
        {"1. c3-d4 (1. a3-b4 *", "Line 1: the variation opened here is not closed"},
        {"1. c3-d4 ) *", "Line 1: \")\" closes no variation"},
        {"1. c3-d4\n\nf6-g5 zz *", "Line 3: \"zz\" is not a move, a move number or a result"},
        {"1. c3-i4 *", "Line 1: \"c3-i4\" is not a move, a move number or a result"},
        {"1. 22-17 *", "Line 1: the move \"22-17\" names its squares by numbers; Russian draughts names them as c3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto games = ParsePdn(row.text);
        ASSERT_FALSE(games.ok());
        EXPECT_EQ(games.error(), row.error);
    }
}

TEST(Pdn, IllegalMovesAndForeignGamesAreRefusedByName) {
    const struct {
        const char* text;
        const char* error;
    } rows[] = {
        {"1. c3-e5 *", "Move 1 of white, \"c3-e5\" (line 1), is not a legal move here"},
        {"1. c3-d4\na7-b6 *", "Move 1 of black, \"a7-b6\" (line 2), is not a legal move here"},
        {"1. c3-d4 f6-g5 2. e3-f4 g5:e3 *", "Move 2 of black, \"g5:e3\" (line 1), is not a legal move here"},
        {"1. c3-d4 b2-a3 *", "Move 1 of black, \"b2-a3\" (line 1), is not a legal move here"},
        {"1. c3-b4 a2-b3 *", "Move 1 of black, \"a2-b3\" (line 1), names a2, which is not a dark square"},
        {"[GameType \"20\"]\n1. 32-28 *",
         "Line 2: the move \"32-28\" names its squares by numbers; Russian draughts "
         "names them as c3"},
        {"[GameType \"20,W,10,10,N2,0\"]\n*", "The game is not Russian draughts (GameType \"20,W,10,10,N2,0\")"},
        {"[FEN \"X:Wc3:Bd4\"]\n*", "The FEN tag \"X:Wc3:Bd4\" does not begin with the side to move, W or B"},
        {"[FEN \"W:Wc3,a2:Bd4\"]\n*", "The FEN tag \"W:Wc3,a2:Bd4\" names \"a2\", which is not a dark square"},
        {"[FEN \"W:Wc3:Bc3\"]\n*", "The FEN tag \"W:Wc3:Bc3\" puts two pieces on c3"},
        {"[FEN \"W:Wc3:Rd4\"]\n*",
         "The FEN tag \"W:Wc3:Rd4\" has a list of pieces that is neither white's (W) nor black's (B)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto games = ParsePdn(row.text);
        if (!games.ok()) {
            EXPECT_EQ(games.error(), row.error);
            continue;
        }
        const auto replayed = ReplayPdnGame(games->front(), 2);
        ASSERT_FALSE(replayed.ok());
        EXPECT_EQ(replayed.error(), row.error);
    }
}

TEST(Pdn, FilesAreWrittenInUtf8AndReadInEitherCode) {
    testing::TempFolder folder;
    PdnGame game = ParseOne("1. c3-d4 *");
    game.SetTag("White", "Вы");
    game.SetTag("Black", "Компьютер");
    ASSERT_TRUE(SavePdnFile(folder / "game.pdn", game).ok());
    const auto bytes = ReadFileBytes(folder / "game.pdn", kMaxPdnFileSize);
    ASSERT_TRUE(bytes.ok());
    EXPECT_NE(bytes->find("[White \"Вы\"]"), std::string::npos) << *bytes;
    EXPECT_NE(bytes->find("[Black \"Компьютер\"]"), std::string::npos) << *bytes;
    const auto read = LoadPdnFile(folder / "game.pdn");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->front().Tag("White"), "Вы");
    EXPECT_EQ(ParsePdn(DecodePdnBytes("\xEF\xBB\xBF[White \"Вы\"]\n*"))->front().Tag("White"), "Вы");
    // A file an older copy wrote in Windows-1251.
    testing::PutFile(folder / "old.pdn", Utf8ToCp1251("[White \"Вы\"]\r\n\r\n1. c3-d4 *\r\n"));
    const auto old = LoadPdnFile(folder / "old.pdn");
    ASSERT_TRUE(old.ok()) << old.error();
    EXPECT_EQ(old->front().Tag("White"), "Вы");
    EXPECT_FALSE(LoadPdnFile(folder / "none.pdn").ok());
}

TEST(Pdn, HistoryDatesBecomePdnDates) {
    EXPECT_EQ(PdnDate("16.12.2026"), "2026.12.16");
    EXPECT_EQ(PdnDate("1.1.2026"), "????.??.??");
    EXPECT_EQ(PdnDate("xx.12.2026"), "2026.12.??");
}

}  // namespace
}  // namespace korvel
