// The turn flow of a game without windows: the opponent's steps tick by tick, the local player's drag
// and drop in board coordinates, the hand-over after each move, the commands, the end of a single game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "game/MoodFigures.h"
#include "support/GameStateAccess.h"
#include "support/Positions.h"

namespace korvel {
namespace {

using testing::MakeBoard;

// The header passed to StartGame and LoadPosition; its two strings become the first two history
// lines, ahead of the names line and a blank line.
const Game::Header kHeader{"16.12.2024", "12:34"};

// The settings the games below read; they outlive the games.
Settings SettingsOf(int firstMove, int level) {
    // Starts from the defaults, so the three constants below differ only in who moves first and in
    // the level.
    Settings settings = DefaultSettings();
    settings.FirstMoveSetting = firstMove;
    settings.LevelSetting = level;
    return settings;
}
// FirstMoveSetting 1 gives the computer the first move and 2 the player, matching how StartedGame
// maps its argument. Level 9 is what the loading test reads back as SearchPlies.
const Settings kComputerFirst = SettingsOf(1, 9);
const Settings kHumanFirst = SettingsOf(2, 9);
// Level 11 lets the search-plies table tell the level's value (11) apart from the fixed 7 and 10
// it also expects.
const Settings kLevel11 = SettingsOf(2, 11);

// A single game against the computer, started and then put into the given position with `side` to move.
Game StartedGame(int firstMove, const Board& board, int side) {
    Game g;
    // firstMove 1 picks the computer-first settings; any other value picks the player-first ones.
    g.UseSettings(firstMove == 1 ? kComputerFirst : kHumanFirst);
    // The computer's name is passed first and the player's second, yet the label and the history
    // show the player first ("You : Computer", "You/Computer").
    g.StartGame(kSingleGameSlot, "Computer", "You", kHeader, 0.0);
    EditState(g).board = board;
    EditState(g).SideToMove = side;
    // Recomputed because the movable map StartGame built belongs to its own starting position, not
    // to the board just put in. Tests that replace the board again afterwards refresh the map
    // themselves.
    EditState(g).movable = FindMovablePieces(side, board);
    return g;
}

// The opponent's step applied and, once shown, handed over, as the match does it.
OpponentStepOutcome PlayOpponentStep(Game& g, const Step& step, double now) {
    // Application and hand-over are always paired here, so a step both changes the board and
    // passes the turn and the clocks at `now`.
    OpponentStepOutcome out = g.ApplyOpponentStep(step);
    g.HandOverOpponentStep(out, now);
    return out;
}

TEST(GameStart, SingleGameSetsNamesHistoryAndMenus) {
    Game g;
    g.UseSettings(kComputerFirst);
    g.StartGame(kSingleGameSlot, "Computer", "You", kHeader, 0.0);
    EXPECT_TRUE(g.state().InGame);
    EXPECT_FALSE(g.state().OnMenuScreen);
    EXPECT_EQ(g.state().FirstSide, 1);
    EXPECT_EQ(g.state().SideToMove, 1);
    // In the starting position, side 1 has four pieces able to move.
    EXPECT_EQ(g.state().movable.map.CountMarked(), 4);
    EXPECT_EQ(g.state().GamePhase, PhaseNew);
    // Four lines before any move: the two header strings, the names with the player first, and a
    // blank line. Moves are appended after these as numbered lines.
    EXPECT_EQ(g.state().history.lines, (std::vector<std::string>{"16.12.2024", "12:34", "You/Computer", " "}));
    EXPECT_EQ(g.NameLabel(), "You : Computer");
    const GameCommands& c = g.state().commands;
    // A fresh single game can be surrendered, saved, loaded over, have its history saved and be
    // left. Draw, Score and the start-screen commands stay off.
    EXPECT_TRUE(c.Surrender && c.Save && c.Load && c.SaveHistory && c.ToMenu);
    EXPECT_FALSE(c.Draw || c.Score || c.StartCommands);
}

TEST(GameStart, SearchPliesBySlotMoveAndLoad) {
    struct Row {
        int slot;
        int moveNumber;
        bool loaded;
        int expected;
    };
    // Read row by row. In slot 7, moves 1 and 2 give 7 plies and move 3 gives the level's 11,
    // while a loaded game gives 11 already at move 1. Slots 3 and 10 give 10 from move 3, below
    // the level. Slot 6 gives 7 at move 1.
    const Row rows[] = {{7, 1, false, 7}, {7, 2, false, 7},  {7, 3, false, 11},  {7, 1, true, 11},
                        {3, 2, false, 7}, {3, 3, false, 10}, {10, 3, false, 10}, {6, 1, false, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "slot " << row.slot << " move " << row.moveNumber);
        Game g;
        EditState(g).GameSlot = row.slot;
        g.UseSettings(kLevel11);
        // Set after UseSettings; no row expects 5, so the answer is not this field read back.
        EditState(g).SearchPlies = 5;
        EditState(g).history.moveNumber = row.moveNumber;
        EditState(g).GameLoaded = row.loaded;
        EXPECT_EQ(g.ComputerSearchPlies(), row.expected);
    }
}

TEST(TurnFlow, ComputerThreeJumpCaptureIsThreeTicksAndOneHistoryLine) {
    // The man on (3,4) jumps (5,6) and (7,8)... over the three side-2 men in a zigzag.
    Game g = StartedGame(
        2, MakeBoard({".m......", "..M.....", "........", "..M.....", "........", "..M.....", "........", "M......."}),
        1);
    // Marks the player as the last mover before the computer's first jump; the line expected at
    // the end has the "..." form of an answer in move 1.
    EditState(g).LastMover = 2;
    // The computer's man has a capture available, so only capturing steps count.
    ASSERT_TRUE(g.state().movable.mustCapture);
    const Step jumps[] = {{3, 4, 5, 6}, {5, 6, 7, 4}, {7, 4, 9, 6}};
    const auto linesBefore = g.state().history.lines.size();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each jump of the capture needs its own tick. While the jump is pending SideToMove reads
        // 2, and a second Begin call returns false until the step is played.
        ASSERT_TRUE(g.BeginOpponentStep());
        EXPECT_EQ(g.state().SideToMove, 2);
        EXPECT_FALSE(g.BeginOpponentStep()) << "a nested tick must do nothing";
        const OpponentStepOutcome out = PlayOpponentStep(g, jumps[i], 10.0);
        EXPECT_TRUE(out.applied);
        EXPECT_TRUE(out.capture);
        // Only the first jump announces the capture. The first two report that it goes on, handing
        // the move back to side 1 for the next tick, and only the third finishes the move and adds
        // a history line.
        EXPECT_EQ(out.announceStart, i == 0);
        EXPECT_EQ(out.goesOn, i < 2);
        EXPECT_EQ(out.moveFinished, i == 2);
        EXPECT_EQ(g.state().SideToMove, i < 2 ? 1 : 2);
        EXPECT_EQ(g.state().history.lines.size(), linesBefore + (i == 2 ? 1 : 0));
    }
    // The player moves first (white); the computer's answer follows his line, here written fresh.
    EXPECT_EQ(g.state().history.lines.back(), "01. ... B4:D2");
    // The board held four side-2 men; three were jumped, so one is left.
    EXPECT_EQ(CountCode(g.state().board, BottomMan), 1);
    // The computer's answer to the player's first move advances the move counter from 1 to 2.
    EXPECT_EQ(g.state().history.moveNumber, 2);
}

TEST(TurnFlow, PlayerTwoJumpCaptureKeepsTheTurnAndRecordsTheLastJump) {
    Game g = StartedGame(
        2, MakeBoard({"........", "........", "........", "..m.m...", "........", "m.m.....", ".M...M..", "........"}),
        2);
    ASSERT_TRUE(g.state().movable.mustCapture);
    // (9,8) may not move: it has nothing to capture.
    EXPECT_FALSE(g.PickUp(9, 8));
    bool announce = false;
    // The first pick-up of a capture sets `announce`.
    ASSERT_TRUE(g.PickUp(9, 4, &announce));
    EXPECT_TRUE(announce);
    DropOutcome out = g.Drop(7, 6);
    ASSERT_EQ(out.kind, DropKind::CaptureGoesOn);
    EXPECT_EQ(g.state().board.at(8, 5), Empty) << "the jumped piece leaves at once";
    // After the first jump, only the capturing piece stays movable, so the player cannot switch
    // pieces mid-capture.
    EXPECT_EQ(g.state().movable.map.CountMarked(), 1);
    EXPECT_FALSE(g.IsPickable(9, 8));
    ASSERT_TRUE(g.PickUp(7, 6, &announce));
    EXPECT_FALSE(announce) << "the next jump of the player's own capture is not announced";
    out = g.Drop(5, 8);
    ASSERT_EQ(out.kind, DropKind::CaptureEnds);
    // Returns false because the game goes on. The winning test gets true from the same call.
    EXPECT_FALSE(g.FinishOwnMove(out.step, 5.0));
    EXPECT_EQ(g.state().history.lines.back(), "01. D4:F6");
    // The turn passes to side 1, the computer, only once the whole capture is finished.
    EXPECT_EQ(g.state().SideToMove, 1);
}

TEST(TurnFlow, IllegalDropsChangeNothing) {
    Game g = StartedGame(2, Board{}, 2);
    SetInitialPosition(EditState(g).board);
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    const Board before = g.state().board;
    // Every drop is from (8,5), which the first assertion shows can be picked up. The targets are
    // a two-row step with nothing to capture, the same square, a straight sideways step, a
    // backward step and a square off the board.
    const Step drops[] = {{8, 5, 6, 7}, {8, 5, 8, 5}, {8, 5, 7, 5}, {8, 5, 9, 4}, {8, 5, 0, 0}};
    for (const Step& d : drops) {
        // Labels each case by its target; for example, (6,7) traces as 607.
        SCOPED_TRACE(d.toRow * 100 + d.toCol);
        ASSERT_TRUE(g.PickUp(d.fromRow, d.fromCol));
        EXPECT_EQ(g.Drop(d.toRow, d.toCol).kind, DropKind::Illegal);
        EXPECT_EQ(g.state().board, before);
        EXPECT_EQ(g.state().SideToMove, 2);
        // An illegal drop also ends the drag, so each pass must pick the man up again.
        EXPECT_FALSE(g.state().drag.Dragging);
    }
    EXPECT_FALSE(g.PickUp(9, 4)) << "a man that cannot move";
    // With nothing picked up, a drop is Ignored rather than Illegal.
    EXPECT_EQ(g.Drop(7, 4).kind, DropKind::Ignored);
}

TEST(TurnFlow, CommandsWhileTheOpponentIsToMoveAndTheDrawFromMoveFifty) {
    Game g = StartedGame(2, Board{}, 2);
    SetInitialPosition(EditState(g).board);
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    ASSERT_TRUE(g.PickUp(8, 5));
    const DropOutcome out = g.Drop(7, 6);
    ASSERT_EQ(out.kind, DropKind::Quiet);
    g.FinishOwnMove(out.step, 3.0);
    // Right after the player's move, and until the computer's step is handed over, Surrender,
    // Draw, Save and ToMenu are all off.
    EXPECT_FALSE(g.state().commands.Surrender || g.state().commands.Draw || g.state().commands.Save ||
                 g.state().commands.ToMenu);
    EXPECT_FALSE(g.PickUp(8, 7)) << "the player cannot pick up while the opponent is to move";
    ASSERT_TRUE(g.BeginOpponentStep());
    EXPECT_FALSE(g.PickUp(8, 7)) << "nor while the computer thinks";
    PlayOpponentStep(g, {5, 4, 6, 3}, 4.0);
    EXPECT_TRUE(g.state().commands.Surrender && g.state().commands.Save && g.state().commands.ToMenu);
    // The counter now reads 2, far below the point where Draw opens.
    EXPECT_FALSE(g.state().commands.Draw) << "move 2";

    for (int moveNumber : {48, 49}) {
        SCOPED_TRACE(moveNumber);
        // Cleared on each pass, so a result left by the pass before cannot affect the Draw flag.
        EditState(g).GameResult = 0;
        EditState(g).board =
            MakeBoard({"........", "m.......", "........", "........", "........", "........", ".....M..", "........"});
        EditState(g).SideToMove = 1;
        EditState(g).movable = FindMovablePieces(1, g.state().board);
        EditState(g).history.moveNumber = moveNumber;
        // Four header lines plus one line per finished move give moveNumber + 3 lines; for
        // example, 48 gives 51.
        EditState(g).history.lines.resize(static_cast<std::size_t>(moveNumber + 3), "x");
        ASSERT_TRUE(g.BeginOpponentStep());
        ASSERT_TRUE(PlayOpponentStep(g, {4, 3, 5, 4}, 5.0).applied);
        // The computer's answer advances the counter. 48 becomes 49 and leaves Draw off; 49
        // becomes 50 and turns it on.
        EXPECT_EQ(g.state().commands.Draw, moveNumber == 49)
            << "the move counter has just passed to " << g.state().history.moveNumber;
    }
}

TEST(TurnFlow, FirstMovesDoNotChargeTheClocks) {
    // The computer moves first: its first move is free, the player's answer is charged.
    Game g = StartedGame(1, Board{}, 1);
    SetInitialPosition(EditState(g).board);
    EditState(g).movable = FindMovablePieces(1, g.state().board);
    ASSERT_TRUE(g.BeginOpponentStep());
    PlayOpponentStep(g, {5, 4, 6, 3}, 30.0);
    // The computer's first move is handed over at 30.0 but charges nothing to its clock.
    EXPECT_EQ(g.state().OpponentTime, 0.0);
    EXPECT_TRUE(g.state().OwnClockRunning);
    ASSERT_TRUE(g.PickUp(8, 5));
    g.FinishOwnMove(g.Drop(7, 4).step, 42.0);
    // The player's clock started at the computer's hand-over at 30.0. Finishing at 42.0 charges 42
    // - 30 = 12 seconds.
    EXPECT_DOUBLE_EQ(g.state().OwnTime, 12.0);
    // The player's time is shown first, then the computer's.
    EXPECT_EQ(g.ClockText(), "0:00:12 : 0:00:00");

    // The player moves first: his first move is free, the computer's answer is charged.
    Game h = StartedGame(2, Board{}, 2);
    SetInitialPosition(EditState(h).board);
    EditState(h).movable = FindMovablePieces(2, h.state().board);
    ASSERT_TRUE(h.PickUp(8, 5));
    h.FinishOwnMove(h.Drop(7, 4).step, 20.0);
    // The player's first move, finished at 20.0, is free.
    EXPECT_EQ(h.state().OwnTime, 0.0);
    ASSERT_TRUE(h.BeginOpponentStep());
    PlayOpponentStep(h, {5, 4, 6, 3}, 23.5);
    // The computer's reply is handed over at 23.5, which is 23.5 - 20 = 3.5 seconds after the
    // player's move ended.
    EXPECT_DOUBLE_EQ(h.state().OpponentTime, 3.5);
}

TEST(TurnFlow, RefusedOpponentStepLeavesThePositionAndTheTurn) {
    Game g = StartedGame(1, Board{}, 1);
    SetInitialPosition(EditState(g).board);
    EditState(g).movable = FindMovablePieces(1, g.state().board);
    const Board before = g.state().board;
    // The four steps are a two-row step with nothing to capture, a step from a square the man is
    // not on, a step from outside the board, and a backward step.
    for (const Step& bad : {Step{5, 4, 7, 6}, Step{4, 3, 5, 4}, Step{0, 0, 5, 4}, Step{5, 4, 4, 3}}) {
        // BeginOpponentStep succeeds again on every pass, so a refused step also ends the pending
        // state.
        ASSERT_TRUE(g.BeginOpponentStep());
        EXPECT_FALSE(PlayOpponentStep(g, bad, 1.0).applied);
        EXPECT_EQ(g.state().board, before);
        EXPECT_EQ(g.state().SideToMove, 1);
    }
}

TEST(TurnFlow, SixRepeatedFullMovesEndInADrawWithTwoResultWindows) {
    // Two kings each: the player (white) and the computer shuffle one king back and forth.
    Game g = StartedGame(
        2, MakeBoard({".k.....k", "........", "........", "........", "........", "........", "........", "K.....K."}),
        2);
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    bool ended = false;
    for (int i = 0; i < 6 && !ended; ++i) {
        // The player's king moves out and back on alternate passes, as does the computer's, so the
        // position repeats.
        const Step own = i % 2 == 0 ? Step{10, 9, 9, 10} : Step{9, 10, 10, 9};
        ASSERT_TRUE(g.PickUp(own.fromRow, own.fromCol)) << i;
        const DropOutcome out = g.Drop(own.toRow, own.toCol);
        ASSERT_EQ(out.kind, DropKind::Quiet);
        // The clock times are just the pass numbers 0 to 5.
        ASSERT_FALSE(g.FinishOwnMove(out.step, i));
        ASSERT_TRUE(g.BeginOpponentStep());
        const Step reply = i % 2 == 0 ? Step{3, 4, 4, 3} : Step{4, 3, 3, 4};
        // Only the sixth reply, at i == 5, ends the game; the loop stops there.
        ended = PlayOpponentStep(g, reply, i).finishGame;
        EXPECT_EQ(ended, i == 5) << i;
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(g.state().GameResult, ResultRepetition);
    const FinishPlan plan = g.FinishGame(10.0);
    // FinishGame turns the repetition into a draw and asks for two windows in order: first the
    // repetition, then the drawn result.
    EXPECT_EQ(plan.questions, (std::vector<QuestionState>{QuestionRepetition, QuestionDrawn}));
    EXPECT_EQ(g.state().GameResult, ResultDraw);
    // A draw gives mood 0 and no sound.
    EXPECT_EQ(plan.mood, 0);
    EXPECT_EQ(plan.sound, FinishSound::None);
    EXPECT_EQ(g.state().GamePhase, PhaseEnded);
    // Once the game has ended, only leaving to the menu stays among these commands.
    EXPECT_FALSE(g.state().commands.Surrender || g.state().commands.Draw || g.state().commands.Save);
    EXPECT_TRUE(g.state().commands.ToMenu);
}

TEST(TurnFlow, TakingTheLastPieceWinsAndTheResultWindowCanLeaveToTheMenu) {
    Game g = StartedGame(
        2, MakeBoard({"........", "........", "........", "........", "...m....", "..M.....", "........", "........"}),
        2);
    ASSERT_TRUE(g.PickUp(8, 5));
    const DropOutcome out = g.Drop(6, 7);
    // The jump over the computer's last man ends the capture.
    ASSERT_EQ(out.kind, DropKind::CaptureEnds);
    // True here because the move ended the game.
    ASSERT_TRUE(g.FinishOwnMove(out.step, 1.0));
    EXPECT_EQ(g.state().GameResult, ResultWon);
    EXPECT_EQ(g.state().GamePhase, PhaseEnded);
    const FinishPlan plan = g.FinishGame(2.0);
    EXPECT_EQ(plan.sound, FinishSound::Won);
    // A win gives mood 1, the winning sound and a single result window.
    EXPECT_EQ(plan.mood, 1);
    EXPECT_EQ(plan.questions, std::vector<QuestionState>{QuestionWon});
    EXPECT_EQ(g.LeaveToMenuQuestion(), QuestionNone) << "a finished game asks nothing";
    // With true, the windows lead back to the menu: the game is closed, the slot is cleared and
    // the start commands come back.
    g.AfterResultWindows(true);
    EXPECT_FALSE(g.state().InGame);
    EXPECT_TRUE(g.state().OnMenuScreen);
    EXPECT_EQ(g.state().GameSlot, kNoGameSlot);
    EXPECT_TRUE(g.state().commands.StartCommands);
}

TEST(Leaving, QuestionsByKindOfGame) {
    struct Row {
        bool net;
        int slot;
        int result;
        bool inGame;
        int leave;
        int close;
    };
    // A plain game in slot 7 asks plain questions. Slots 3 and 10 ask the Score variants, and a
    // network game asks the Net variants. Once a result is set, leaving to the menu asks nothing
    // but closing still asks LeaveGame. Outside a game neither asks anything.
    const Row rows[] = {
        {false, 7, 0, true, QuestionLeaveMenu, QuestionLeaveGame},
        {false, 3, 0, true, QuestionLeaveMenuScore, QuestionLeaveGameScore},
        {false, 10, 0, true, QuestionLeaveMenuScore, QuestionLeaveGameScore},
        {true, 7, 0, true, QuestionLeaveMenuNet, QuestionLeaveGameNet},
        {false, 3, 2, true, QuestionNone, QuestionLeaveGame},
        {true, 6, 3, true, QuestionNone, QuestionLeaveGame},
        {false, 0, 5, false, QuestionNone, QuestionNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.net << " slot " << row.slot << " result " << row.result);
        Game g;
        EditState(g).NetGame = row.net;
        EditState(g).GameSlot = row.slot;
        EditState(g).GameResult = row.result;
        EditState(g).InGame = row.inGame;
        EXPECT_EQ(g.LeaveToMenuQuestion(), row.leave);
        EXPECT_EQ(g.CloseQuestion(), row.close);
    }
}

TEST(Leaving, LeaveToMenuAbandonsTheGame) {
    Game g = StartedGame(1, Board{}, 1);
    SetInitialPosition(EditState(g).board);
    EditState(g).movable = FindMovablePieces(1, g.state().board);
    ASSERT_TRUE(g.BeginOpponentStep());
    // Leaving while the computer thinks marks the game abandoned and sets MenuState to 1.
    g.LeaveToMenu();
    EXPECT_EQ(g.state().GameResult, ResultAbandoned);
    EXPECT_FALSE(g.state().InGame);
    EXPECT_EQ(g.state().MenuState, 1);
    const Board before = g.state().board;
    // The step that arrives after leaving is not applied, and no new step can begin.
    EXPECT_FALSE(PlayOpponentStep(g, {5, 4, 6, 3}, 1.0).applied) << "a step found for a left game is dropped";
    EXPECT_EQ(g.state().board, before);
    EXPECT_FALSE(g.BeginOpponentStep());
}

TEST(Loading, LoadedPositionGivesThePlayerTheMoveAndAFreshHistory) {
    Game g = StartedGame(2, Board{}, 1);
    SetInitialPosition(EditState(g).board);
    EditState(g).movable = FindMovablePieces(1, g.state().board);
    ASSERT_TRUE(g.BeginOpponentStep());  // the computer is thinking
    // Turned off here so the assertion after loading shows that LoadPosition turns it back on.
    EditState(g).commands.Save = false;
    Board loaded;
    SetInitialPosition(loaded);
    // Loaded while the computer is thinking. The second argument becomes FirstSide, and the player
    // is given the move whatever side was to move before.
    g.LoadPosition(loaded, 1, kHeader, 7.0);
    EXPECT_EQ(g.state().SideToMove, 2);
    EXPECT_EQ(g.state().FirstSide, 1);
    EXPECT_TRUE(g.state().GameLoaded);
    EXPECT_EQ(g.state().GamePhase, PhaseLoaded);
    EXPECT_EQ(g.state().SearchPlies, 9);
    // The history restarts with only its four opening lines.
    EXPECT_EQ(g.state().history.lines.size(), 4u);
    EXPECT_TRUE(g.state().commands.Save && g.state().commands.Surrender);
    ASSERT_TRUE(g.PickUp(8, 5));
    g.FinishOwnMove(g.Drop(7, 4).step, 8.0);
    // With FirstSide 1 the computer counts as the first mover, so the player's move is written in
    // the "..." answer form of move 1.
    EXPECT_EQ(g.state().history.lines.back(), "01. ... F6:G5");
    ASSERT_TRUE(g.BeginOpponentStep());
    EXPECT_EQ(g.state().SearchPlies, 9) << "a loaded game uses the configured level from its first computer move";
}

// A position in which the game is already over ends the game at once, as its last move would have.
TEST(Loading, APositionWithTheGameOverFinishesTheGame) {
    struct Row {
        const char* name;
        std::vector<std::string> rows;
        int result;
        int mood;
    };
    const Row rows[] = {
        {"empty board",
         {"........", "........", "........", "........", "........", "........", "........", "........"},
         ResultLost,
         -1},
        {"no piece of the player",
         {"........", "..m.....", "........", "........", "........", "........", "........", "........"},
         ResultLost,
         -1},
        {"no piece of the computer",
         {"........", "........", "........", "........", "........", "........", ".M......", "........"},
         ResultWon,
         1},
        // The player's man on a1 is blocked by two men of the computer on b2 and c3.
        {"the player without a step",
         {"........", "........", "........", "........", "........", "..m.....", ".m......", "M......."},
         ResultLost,
         -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Game g = StartedGame(2, Board{}, 2);
        SetInitialPosition(EditState(g).board);
        EditState(g).movable = FindMovablePieces(2, g.state().board);
        // The player, side 2, is to move in each loaded position. LoadPosition returns true when
        // the position already decides the game.
        ASSERT_TRUE(g.LoadPosition(MakeBoard(row.rows), 2, kHeader, 5.0));
        EXPECT_EQ(g.state().GameResult, row.result);
        EXPECT_EQ(g.state().GamePhase, PhaseLoadedEnded);
        // A decided loaded game takes no input until FinishGame has run.
        EXPECT_FALSE(g.InputAllowed());
        const FinishPlan plan = g.FinishGame(6.0);
        EXPECT_EQ(plan.mood, row.mood);
        // A win brings up the winning window; every other row brings up the losing one.
        EXPECT_EQ(plan.questions, std::vector<QuestionState>{row.result == ResultWon ? QuestionWon : QuestionLost});
        EXPECT_EQ(g.state().GamePhase, PhaseEnded);
        // Finishing stops both clocks and hides the side indicator.
        EXPECT_FALSE(g.state().OwnClockRunning || g.state().OpponentClockRunning);
        EXPECT_FALSE(g.state().SideIndicatorShown);
        EXPECT_FALSE(g.state().commands.Surrender || g.state().commands.Draw || g.state().commands.Save);
        EXPECT_TRUE(g.state().commands.ToMenu && g.state().commands.SaveHistory);
    }
    Game g = StartedGame(2, Board{}, 2);
    Board start;
    SetInitialPosition(start);
    // False, and the result stays ResultRunning, when the loaded position can still be played.
    EXPECT_FALSE(g.LoadPosition(start, 2, kHeader, 5.0)) << "a playable position is not judged";
    EXPECT_EQ(g.state().GameResult, ResultRunning);
}

// However a single game ends, by its last move or by surrender, it keeps nothing to save but the history.
TEST(Commands, AFinishedSingleGameCannotBeSavedHoweverItEnded) {
    Game g = StartedGame(2, Board{}, 2);
    SetInitialPosition(EditState(g).board);
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    ASSERT_TRUE(g.state().commands.Save);
    // The game is surrendered at the starting position, then the result windows close without
    // leaving to the menu.
    g.Surrender();
    g.FinishGame(3.0);
    g.AfterResultWindows(false);
    EXPECT_FALSE(g.state().commands.Save);
    EXPECT_TRUE(g.state().commands.SaveHistory && g.state().commands.ToMenu);
    EXPECT_TRUE(g.state().commands.Load) << "another position may still be loaded";

    // Surrendered on an empty board, since only the commands after finishing are checked.
    Game net = StartedGame(2, Board{}, 2);
    EditState(net).NetGame = true;
    net.Surrender();
    net.FinishGame(3.0);
    net.AfterResultWindows(false);
    EXPECT_TRUE(net.state().commands.Save) << "a finished network game keeps Save";
}

TEST(Mood, FiguresFollowTheLead) {
    MoodFigures m;
    // The player moves first, so his figure is the second one (first-mover colour).
    EXPECT_EQ(m.Update(4, 2, false, false), MoodFigures::kSecondFigure);
    EXPECT_EQ(m.state(), 2);
    // A lead of 3 keeps the state at 2, so nothing changes.
    EXPECT_EQ(m.Update(3, 2, false, false), 0);
    EXPECT_EQ(m.Update(-2, 2, false, true), 0) << "no change while a figure concerned animates";
    // The state goes from 2 to 1 and both figures change.
    EXPECT_EQ(m.Update(-2, 2, false, false), MoodFigures::kFirstFigure | MoodFigures::kSecondFigure);
    EXPECT_EQ(m.state(), 1);
    // From 1 to 0 only the first figure changes.
    EXPECT_EQ(m.Update(0, 2, false, false), MoodFigures::kFirstFigure);
    EXPECT_EQ(m.state(), 0);
    // With FirstSide 1 the player's figure is the first, so a positive lead from state 0 changes
    // the first figure.
    EXPECT_EQ(m.Update(5, 1, false, false), MoodFigures::kFirstFigure)
        << "computer first: the player's figure is the first";
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// A game at an online tournament table started at `now` by the server (role 1, moves first) or the client.
Game TableGame(int role, double now) {
    Game g;
    // Set before StartGame, which starts the clocks for a table game according to the role.
    EditState(g).NetGame = true;
    EditState(g).NetRole = role;
    // Uses the online tournament slot, the only slot whose clocks run from the start.
    g.StartGame(kOnlineTournamentSlot, "Computer", "You", kHeader, now);
    return g;
}

TEST(TableClocks, BothStartAtZeroWithTheFirstMoversRunning) {
    for (int role : {1, 2}) {
        SCOPED_TRACE(role);
        Game g = TableGame(role, 100.0);
        EXPECT_EQ(g.state().OwnTime, 0.0);
        EXPECT_EQ(g.state().OpponentTime, 0.0);
        EXPECT_EQ(g.state().OwnClockRunning, role == 1);
        EXPECT_EQ(g.state().OpponentClockRunning, role == 2);
        // The start time was 100.0 and both sides tick at 107.0, yet only the running clock gains
        // the 7 seconds.
        g.ClockTick(1, 107.0);
        g.ClockTick(2, 107.0);
        EXPECT_EQ(g.state().OwnTime, role == 1 ? 7.0 : 0.0);
        EXPECT_EQ(g.state().OpponentTime, role == 2 ? 7.0 : 0.0);
    }
    // The server's first move is charged at a table (elsewhere it is free).
    Game g = TableGame(1, 0.0);
    SetInitialPosition(EditState(g).board);
    // The movable pieces are for side 2, the player, who as the server moves first.
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    ASSERT_TRUE(g.PickUp(8, 5));
    g.FinishOwnMove(g.Drop(7, 4).step, 9.0);
    // The table started at 0.0, so the server's first move, finished at 9.0, is charged all 9
    // seconds.
    EXPECT_EQ(g.state().OwnTime, 9.0);
    EXPECT_FALSE(g.state().OwnClockRunning);
    // Finishing the move stops the player's clock and starts the opponent's.
    EXPECT_TRUE(g.state().OpponentClockRunning);
    // A network game of another kind starts with both clocks still.
    Game single;
    EditState(single).NetGame = true;
    EditState(single).NetRole = 1;
    single.StartGame(kSingleGameSlot, "Computer", "You", kHeader, 0.0);
    EXPECT_FALSE(single.state().OwnClockRunning || single.state().OpponentClockRunning);
}

TEST(TableClocks, TenMinutesForTheWholeGameAndAGraceForTheOpponentsWord) {
    struct Case {
        const char* what;
        int role;        // 1: own clock running; 2: the opponent's
        double seconds;  // on the running clock
        int slot;
        int gameResult;
        int expected;
    };
    // The limit is 600 seconds: 2 means the player's time is up and 1 the opponent's. The opponent
    // gets a 15-second grace, 615 - 600, for its own report. A clock counted as 3900 seconds (an
    // hour and five minutes) is still over the limit. Other slots, or a game with a result, report
    // 0.
    const Case cases[] = {
        {"own, a moment before", 1, 599.9, kOnlineTournamentSlot, ResultRunning, 0},
        {"own, at ten minutes", 1, 600.0, kOnlineTournamentSlot, ResultRunning, 2},
        {"own, an hour and five minutes (total minutes)", 1, 3900.0, kOnlineTournamentSlot, ResultRunning, 2},
        {"opponent at the limit: its copy speaks first", 2, 600.0, kOnlineTournamentSlot, ResultRunning, 0},
        {"opponent inside the grace", 2, 614.9, kOnlineTournamentSlot, ResultRunning, 0},
        {"opponent past the grace", 2, 615.0, kOnlineTournamentSlot, ResultRunning, 1},
        {"no limit in a single network game", 1, 5000.0, kSingleGameSlot, ResultRunning, 0},
        {"no limit in a network tournament", 2, 5000.0, kNewMemberSlot, ResultRunning, 0},
        {"the game is over", 1, 700.0, kOnlineTournamentSlot, ResultWon, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        EditState(g).NetGame = true;
        EditState(g).NetRole = c.role;
        g.StartGame(c.slot, "Computer", "You", kHeader, 0.0);
        // The first mover's clock, running as at a table.
        (c.role == 1 ? EditState(g).OwnClockRunning : EditState(g).OpponentClockRunning) = true;
        (c.role == 1 ? EditState(g).OwnTick : EditState(g).OpponentTick) = 0.0;
        // Side 2 ticks the player's clock and side 1 the opponent's. Since the tick base is 0.0,
        // `seconds` is exactly the time charged.
        g.ClockTick(c.role == 1 ? 2 : 1, c.seconds);
        // The result is set after the tick, so only TableTimeUp sees it.
        EditState(g).GameResult = c.gameResult;
        EXPECT_EQ(g.TableTimeUp(), c.expected);
    }
    // A clock that is not running has not run out, whatever it shows: the report stopped it.
    Game g = TableGame(2, 0.0);
    EditState(g).OpponentTime = 700.0;
    EditState(g).OpponentClockRunning = false;
    // The opponent's clock shows 700 seconds but is stopped, so 0 is returned.
    EXPECT_EQ(g.TableTimeUp(), 0);
}

}  // namespace
}  // namespace korvel
