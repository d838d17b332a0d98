#pragma once
// The process-wide state of a game as the main window owns it: what kind of game runs, whose turn it
// is, the position with its movable pieces, the move history, the phase, the two thinking clocks, the
// drag state of the mouse input and which game commands are available. Plain values; the window reads
// them to draw and to enable its controls, `Game` changes them.

#include <string>

#include "rules/Board.h"
#include "rules/MoveHistory.h"
#include "rules/Moves.h"

namespace korvel {

// Kinds of game by `GameSlot` (with `NetGame`).
constexpr int kNoGameSlot = 0;
constexpr int kNewMemberSlot = 6;
constexpr int kSingleGameSlot = 7;
constexpr int kOnlineTournamentSlot = 9;
constexpr int kClubAccountSlot = 10;

enum GameResultCode : int {
    ResultRunning = 0,
    ResultLost = 1,  // the local player lost
    ResultWon = 2,   // the local player won
    ResultDraw = 3,
    ResultRepetition = 4,  // threefold repetition; becomes a draw when the game is finished
    ResultAbandoned = 5,   // left through "To menu"
};

enum GamePhaseCode : int {
    PhaseNew = 1,  // no move made yet
    PhaseRunning = 2,
    PhaseEnded = 3,
    PhaseLoaded = 4,       // running after a game was loaded
    PhaseLoadedEnded = 5,  // a loaded game has just ended
};

// The game commands shared by an in-game button and a menu command, and the commands of the menu only.
struct GameCommands {
    bool Surrender = false;      // CButton2, MWon
    bool Draw = false;           // CButton3, MNih
    bool Save = false;           // CButton4, MSave
    bool ToMenu = false;         // CButton6, MExitM
    bool Score = false;          // CButton1, MScore
    bool Load = false;           // MLoad
    bool SaveHistory = false;    // MSaveH
    bool StartCommands = false;  // the four start commands of the Game menu
    bool TopMenus = false;       // the three top menus; off only in menu state 0
    bool operator==(const GameCommands&) const = default;
};

// The drag state of the local player's mouse input.
struct DragState {
    bool Dragging = false;
    bool DraggingKing = false;
    int SelectedRow = 0;  // (0, 0) when nothing is selected
    int SelectedCol = 0;
};

struct GameState {
    bool NetGame = false;
    int NetRole = 0;  // 1 server, 2 client
    int GameSlot = kNoGameSlot;
    int FirstSide = 2;
    int SideToMove = 0;  // 0 before any game, 1 the opponent, 2 the local player
    int SearchPlies = 7;
    int GameResult = ResultRunning;
    bool InGame = false;
    bool OnMenuScreen = true;
    bool StartConfirmed = false;
    bool DrawOffered = false;
    std::string OwnName;
    std::string OpponentName;

    Board board;
    Movable movable;  // the movable pieces of `SideToMove` and its `MustCapture`
    MoveHistory history;

    int GamePhase = PhaseNew;
    int LastMover = 0;  // 0 nobody yet, 1 the opponent, 2 the local player
    bool GameLoaded = false;

    // Thinking clocks in seconds; a clock runs while its flag is on and counts from its tick.
    double OpponentTime = 0.0;
    double OwnTime = 0.0;
    double OpponentTick = 0.0;
    double OwnTick = 0.0;
    bool OpponentClockRunning = false;  // TimerPl1
    bool OwnClockRunning = false;       // TimerPl2
    double ThinkStart = 0.0;
    double ThinkEnd = 0.0;

    DragState drag;
    GameCommands commands;
    int MenuState = 0;  // last state given to SetMenuState
    bool SideIndicatorShown = false;
    int SideIndicator = 0;    // the side shown by the side-to-move indicator
    int LastResultValue = 0;  // -1 lost, +1 won, 0 draw
};

}  // namespace korvel
