// The record of a game: taking moves back in a single game against the computer, the squares of the
// opponent's last move, a game opened from PDN and a game written as PDN.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/Search.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "storage/Pdn.h"
#include "support/GameStateAccess.h"
#include "support/Positions.h"

namespace korvel {
namespace {

using testing::MakeBoard;

const Game::Header kHeader{"16.12.2026", "20:00"};

// The settings of a single game in which the computer (1) or the local player (2) moves first.
const Settings& FirstMove(int firstMove) {
    static const Settings computerFirst = [] {
        Settings settings = DefaultSettings();
        settings.FirstMoveSetting = 1;
        return settings;
    }();
    static const Settings humanFirst = DefaultSettings();
    return firstMove == 1 ? computerFirst : humanFirst;
}

Game NewSingleGame(int firstMove) {
    Game g;
    g.UseSettings(FirstMove(firstMove));
    g.StartGame(kSingleGameSlot, "Computer", "You", kHeader, 0.0);
    return g;
}

// The local player drags one step after another until the move is finished.
void PlayerMove(Game& g, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        ASSERT_TRUE(g.PickUp(step.fromRow, step.fromCol));
        const DropOutcome out = g.Drop(step.toRow, step.toCol);
        ASSERT_NE(out.kind, DropKind::Illegal);
        if (out.moveFinished()) g.FinishOwnMove(out.step, 1.0);
    }
}

// The local player plays the last legal step each time until the move is finished.
void PlayerMoveAny(Game& g) {
    for (;;) {
        const auto steps = EnumerateSteps(g.state().board, g.state().movable);
        ASSERT_FALSE(steps.empty());
        ASSERT_TRUE(g.PickUp(steps.back().fromRow, steps.back().fromCol));
        const DropOutcome out = g.Drop(steps.back().toRow, steps.back().toCol);
        ASSERT_NE(out.kind, DropKind::Illegal);
        if (out.moveFinished()) {
            g.FinishOwnMove(out.step, 1.0);
            return;
        }
    }
}

// The computer plays the first legal step of each tick until its move is finished.
void ComputerMove(Game& g) {
    for (;;) {
        ASSERT_TRUE(g.BeginOpponentStep());
        const auto steps = EnumerateSteps(g.state().board, g.state().movable);
        ASSERT_FALSE(steps.empty());
        OpponentStepOutcome out = g.ApplyOpponentStep(steps.front());
        ASSERT_TRUE(out.applied);
        g.HandOverOpponentStep(out, 1.0);
        if (out.moveFinished) return;
    }
}

struct Snapshot {
    Board board;
    std::vector<std::string> lines;
    int moveNumber;
    int phase;
};
Snapshot Take(const Game& g) {
    return {g.state().board, g.state().history.lines, g.state().history.moveNumber, g.state().GamePhase};
}
void ExpectAt(const Game& g, const Snapshot& want) {
    EXPECT_EQ(g.state().board, want.board);
    EXPECT_EQ(g.state().history.lines, want.lines);
    EXPECT_EQ(g.state().history.moveNumber, want.moveNumber);
    EXPECT_EQ(g.state().GamePhase, want.phase);
    EXPECT_EQ(g.state().SideToMove, 2);
}

TEST(TakeBack, TwiceToTheStartThenPlayOn) {
    Game g = NewSingleGame(2);
    const Snapshot start = Take(g);
    EXPECT_FALSE(g.CanTakeBack()) << "nothing played yet";
    PlayerMove(g, {{8, 5, 7, 6}});  // c3-d4
    EXPECT_FALSE(g.CanTakeBack()) << "the computer is to move";
    ComputerMove(g);
    const Snapshot afterOne = Take(g);
    PlayerMove(g, {{8, 7, 7, 8}});  // e3-f4
    ComputerMove(g);
    ASSERT_EQ(g.state().history.lines.size(), 6u);

    ASSERT_TRUE(g.CanTakeBack());
    ASSERT_TRUE(g.TakeBack(2.0));
    ExpectAt(g, afterOne);
    ASSERT_TRUE(g.TakeBack(3.0));
    ExpectAt(g, start);
    EXPECT_FALSE(g.CanTakeBack());
    EXPECT_EQ(g.state().movable.map, FindMovablePieces(2, g.state().board).map);
    EXPECT_TRUE(g.state().OwnClockRunning && !g.state().OpponentClockRunning);

    PlayerMove(g, {{8, 3, 7, 4}});  // a3-b4, another opening
    ComputerMove(g);
    ASSERT_EQ(g.state().history.lines.size(), 5u);
    EXPECT_EQ(g.state().history.lines[4].substr(0, 10), "01. A3:B4 ");
    EXPECT_EQ(g.record.Played().moves.size(), 2u);
    EXPECT_TRUE(g.CanTakeBack());
}

TEST(TakeBack, TheComputersOpeningMoveStaysWhenItMovedFirst) {
    Game g = NewSingleGame(1);
    ComputerMove(g);
    const Snapshot afterOpening = Take(g);
    PlayerMoveAny(g);
    ComputerMove(g);
    ASSERT_TRUE(g.TakeBack(2.0));
    ExpectAt(g, afterOpening);
    EXPECT_FALSE(g.CanTakeBack());
}

TEST(TakeBack, OnlyInARunningSingleGameOnTheLocalPlayersTurn) {
    const Board capture =
        MakeBoard({"........", "........", "........", "..m.m...", "........", "m.m.....", ".M...M..", "........"});
    struct Row {
        const char* name;
        std::function<void(Game&)> change;
    };
    const Row rows[] = {
        {"network game", [](Game& g) { EditState(g).NetGame = true; }},
        {"tournament against the computer", [](Game& g) { EditState(g).GameSlot = 3; }},
        {"club account", [](Game& g) { EditState(g).GameSlot = kClubAccountSlot; }},
        {"online tournament", [](Game& g) { EditState(g).GameSlot = kOnlineTournamentSlot; }},
        {"game over", [](Game& g) { EditState(g).GameResult = ResultLost; }},
        {"computer thinking",
         [](Game& g) {
             PlayerMove(g, {{8, 3, 7, 4}}), g.BeginOpponentStep();
         }},
        {"in the middle of the player's capture",
         [&](Game& g) {
             EditState(g).board = capture;
             EditState(g).movable = FindMovablePieces(2, capture);
             ASSERT_TRUE(g.PickUp(9, 4));
             ASSERT_EQ(g.Drop(7, 6).kind, DropKind::CaptureGoesOn);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Game g = NewSingleGame(2);
        PlayerMove(g, {{8, 5, 7, 6}});
        ComputerMove(g);
        ASSERT_TRUE(g.CanTakeBack() && g.CanHint());
        row.change(g);
        EXPECT_FALSE(g.CanTakeBack());
        EXPECT_FALSE(g.TakeBack(5.0));
    }
}

TEST(TakeBack, TheHintIsOfferedInTheMiddleOfACaptureButNotToTheComputer) {
    Game g = NewSingleGame(1);
    EXPECT_FALSE(g.CanHint());
    ComputerMove(g);
    EXPECT_TRUE(g.CanHint());
    EditState(g).NetGame = true;
    EXPECT_FALSE(g.CanHint());
}

TEST(LastMove, EverySquareOfTheComputersCaptureUntilThePlayerPicksUpAPiece) {
    Game g = NewSingleGame(2);
    EditState(g).board =
        MakeBoard({".m......", "..M.....", "........", "..M.....", "........", "..M.....", "........", "M......."});
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    g.record.Begin(g.state());
    PlayerMove(g, {{10, 3, 9, 4}});
    for (const Step& jump : {Step{3, 4, 5, 6}, Step{5, 6, 7, 4}, Step{7, 4, 9, 6}}) {
        ASSERT_TRUE(g.BeginOpponentStep());
        OpponentStepOutcome out = g.ApplyOpponentStep(jump);
        ASSERT_TRUE(out.applied);
        g.HandOverOpponentStep(out, 2.0);
    }
    using Squares = std::vector<std::pair<int, int>>;
    EXPECT_EQ(g.record.OpponentMoveSquares(), (Squares{{3, 4}, {5, 6}, {7, 4}, {9, 6}}));
    ASSERT_TRUE(g.PickUp(9, 4));
    EXPECT_TRUE(g.record.OpponentMoveSquares().empty());
}

TEST(Pdn, AGamePlayedHereOpensAgainMoveForMove) {
    Game g = NewSingleGame(1);
    EditState(g).OwnName = "Ann";
    for (int i = 0; i < 6; ++i) {
        ComputerMove(g);
        PlayerMoveAny(g);
    }
    ComputerMove(g);
    const PdnGame pdn = g.AsPdn();
    EXPECT_EQ(pdn.Tag("White"), "Computer");
    EXPECT_EQ(pdn.Tag("Black"), "Ann");
    EXPECT_EQ(pdn.Tag("Date"), "2026.12.16");
    EXPECT_EQ(pdn.result, "*");
    EXPECT_TRUE(pdn.Tag("FEN").empty());

    const auto read = ParsePdn(FormatPdnGame(pdn));
    ASSERT_TRUE(read.ok()) << read.error();
    const auto played = ReplayPdnGameForLocalPlayer(read->front());
    ASSERT_TRUE(played.ok()) << played.error();
    Game opened = NewSingleGame(2);
    EXPECT_FALSE(opened.OpenPlayedGame(*played, kHeader, 3.0));
    EXPECT_EQ(opened.state().board, g.state().board);
    EXPECT_EQ(opened.state().FirstSide, 1);
    EXPECT_EQ(opened.state().SideToMove, 2);
    EXPECT_EQ(opened.state().history.lines, g.state().history.lines);
    EXPECT_EQ(opened.state().history.moveNumber, g.state().history.moveNumber);
    EXPECT_TRUE(opened.state().GameLoaded);
    EXPECT_EQ(opened.record.OpponentMoveSquares(), g.record.OpponentMoveSquares());
    // Its moves can be taken back like the ones played here.
    ASSERT_TRUE(opened.TakeBack(4.0));
    ASSERT_TRUE(g.TakeBack(4.0));
    EXPECT_EQ(opened.state().board, g.state().board);
    EXPECT_EQ(opened.state().history.lines, g.state().history.lines);
}

TEST(Pdn, AGameFromALoadedPositionCarriesItAndTheResult) {
    Game g = NewSingleGame(2);
    const Board position =
        MakeBoard({"........", "........", "........", "..m.....", "...M....", "........", "........", "........"});
    g.LoadPosition(position, 1, kHeader, 1.0);  // the local player is black and to move
    PlayerMove(g, {{7, 6, 5, 4}});              // takes the last white man
    EditState(g).GameResult = ResultWon;
    const PdnGame pdn = g.AsPdn();
    EXPECT_EQ(pdn.Tag("FEN"), "B:Wf4:Be5");
    EXPECT_EQ(pdn.result, "0-1");
    const auto replayed = ReplayPdnGame(pdn, 1);
    ASSERT_TRUE(replayed.ok()) << replayed.error();
    EXPECT_EQ(replayed->moves, g.record.Played().moves);
}

TEST(Hint, TheSearchSeesTheLocalPlayersSideAsItsOwn) {
    Board start;
    SetInitialPosition(start);
    const SearchView view = LocalPlayerAsSearchSide(start, FindMovablePieces(2, start));
    EXPECT_EQ(view.board, start) << "the starting position looks the same from either side";
    EXPECT_EQ(view.movable.map, FindMovablePieces(1, start).map);

    // On positions of every kind the search's step, turned back, is a legal step of the local player.
    std::mt19937 rng(5);
    Searcher searcher;
    for (int i = 0; i < 20; ++i) {
        const Board board = testing::RandomPlacement(rng, 1 + i % 6, 1 + i % 5, 30);
        const Movable movable = FindMovablePieces(2, board);
        if (movable.map.CountMarked() == 0) continue;
        const SearchView v = LocalPlayerAsSearchSide(board, movable);
        SearchRequest request;
        request.searchPlies = 7;
        const Step hint = FromSearchView(searcher.ChooseComputerMove(v.board, v.movable, request).step);
        const auto legal = EnumerateSteps(board, movable);
        EXPECT_NE(std::find(legal.begin(), legal.end(), hint), legal.end()) << "position " << i;
    }
    const Board board =
        MakeBoard({"........", "..m.....", "........", "....m...", "........", "..m.m...", ".M.....K", "........"});
    Movable movable = FindMovablePieces(2, board);
    // In the middle of a capture only the jumping piece is offered to the search.
    movable.map = MovableMap{};
    movable.map.at(9, 4) = 1;
    EXPECT_EQ(LocalPlayerAsSearchSide(board, movable).movable.map.CountMarked(), 1);
    EXPECT_EQ(LocalPlayerAsSearchSide(board, movable).movable.map.at(4, 9), 1);
}

}  // namespace
}  // namespace korvel
