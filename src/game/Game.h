#pragma once
// The turn flow of a game as plain logic: starting a game, the opponent's steps one per tick of the
// turn timer, the local player's drag-and-drop input in board coordinates, the hand-over at the end of
// each move (history, game-over tests, clocks, commands), the end of a single game, leaving to the menu,
// and loading a position. The window calls these and turns their answers into pictures, sounds and
// dialogs; nothing here draws or waits. Times are seconds on a clock the caller supplies.

#include <string>
#include <vector>

#include "game/GameRecord.h"
#include "game/GameState.h"
#include "game/QuestionState.h"
#include "storage/Settings.h"

namespace korvel {

// What one step of the opponent did, for the window's sounds and drawing.
struct OpponentStepOutcome {
    bool applied = false;  // false: the step was refused (not a legal step of side 1)
    Step step;
    bool capture = false;
    bool announceStart = false;  // the first step of the opponent's move: the start square is spoken
    bool goesOn = false;         // a capture sequence goes on next tick
    bool moveFinished = false;
    bool finishGame = false;  // the game ended with this move (known once the turn is handed over)
};

enum class DropKind {
    Ignored,        // nothing was being dragged, or input is not allowed now
    Illegal,        // the piece goes back; nothing changes
    Quiet,          // a legal non-capturing step: the move is finished
    CaptureGoesOn,  // a capture after which the same piece must jump again
    CaptureEnds,    // the last jump of a capture: the move is finished
};

struct DropOutcome {
    DropKind kind = DropKind::Ignored;
    Step step;  // from `SelectedSquare` to the drop square
    bool moveFinished() const { return kind == DropKind::Quiet || kind == DropKind::CaptureEnds; }
};

// The sound that ends a single game; the window knows which clip each is.
enum class FinishSound { None, Won, Lost };

// What `FinishGame` asks of the window for a single game.
struct FinishPlan {
    FinishSound sound = FinishSound::None;
    int mood = 0;  // the mood figures: -1 lost, +1 won, 0 even
    // Result windows in order: `QuestionRepetition` first for a repetition, then `QuestionLost`,
    // `QuestionWon` or `QuestionDrawn`.
    std::vector<QuestionState> questions;
};

class Game {
public:
    // The state of the game, read by whoever draws it; only the game and its match change it.
    const GameState& state() const { return s; }
    // Every step and move of the game since its start or the last load (PDN, the last move shown, take back).
    GameRecord record;

    // Header lines of a new history: the date "dd.mm.yyyy" and the time "hh:mm" of the start.
    struct Header {
        std::string date;
        std::string time;
    };

    // The program's settings the game reads: who moves first in a single game when it starts, and the
    // level it searches at. The defaults until the settings' owner hands them over; they outlive the game.
    void UseSettings(const Settings& settings) { m_settings = &settings; }
    const Settings& settings() const { return *m_settings; }

    // Search depth for the computer's next step by slot, move number and whether the game was loaded.
    int ComputerSearchPlies() const;

    // --- Start and menu states ---
    // `StartGame` for `s.GameSlot` (the caller has set `NetGame`, `NetRole` and `GameSlot`), with the names
    // of a single game ("Computer", "You") in the current language.
    void StartGame(int slot, const std::string& computerName, const std::string& youName, const Header& header,
                   double now);
    void NewGame(const Header& header, double now);
    void SetMenuState(int state);
    // The name label: `OwnName` + " : " + `OpponentName`, each without trailing blanks.
    std::string NameLabel() const;

    // --- The turn timer ---
    // The start of a tick of the turn timer (the opponent has a step to give: the computer always, a remote
    // copy once its step has arrived): true when the opponent is to step now; `SideToMove` is then 2 so
    // that a nested tick does nothing, and `SearchPlies` is set for the computer's step.
    bool BeginOpponentStep();
    // Applies the opponent's step found by the search (or received) to the position: the start square's
    // announcement, the step itself, whether its capture goes on. The one check of an opponent's step: one
    // that is not legal for side 1 in the position is not applied, and the turn stays with the opponent for
    // its next tick.
    OpponentStepOutcome ApplyOpponentStep(const Step& step);
    // The hand-over after an applied step, once it has been shown and heard: back to the opponent for
    // the next jump of its capture, or the end of its move (history, clocks, game-over tests, commands).
    // Fills `finishGame`. False, and nothing happens, when the game ended meanwhile.
    bool HandOverOpponentStep(OpponentStepOutcome& out, double now);
    // Gives the turn back to the opponent when the step asked for will not come (its search stopped).
    void CancelOpponentStep();

    // --- The local player's mouse input, in board coordinates ---
    bool InputAllowed() const;
    // A square holding a piece of side 2 that may move now.
    bool IsPickable(int row, int col) const;
    // Picks the piece up; true when something was picked. `announce` is set when the square is spoken.
    bool PickUp(int row, int col, bool* announce = nullptr);
    DropOutcome Drop(int row, int col);
    // The hand-over after the local player's move; true when the game ended (`FinishGame` follows).
    bool FinishOwnMove(const Step& lastStep, double now);

    // --- Clocks ---
    void ClockTick(int side, double now);          // the handlers of TimerPl1 (1) and TimerPl2 (2)
    std::string ClockText() const;                 // `OwnTime` + " : " + `OpponentTime`
    static std::string TimeOfDay(double seconds);  // "0:00:12"
    // At an online tournament table, whose running clock has run out (0 none): the local player's (2) at ten
    // minutes of thinking time for the whole game, the opponent's (1) once it has passed that by the grace
    // without a word from the other copy.
    int TableTimeUp() const;
    // At an online tournament table the clocks count up; beside them the time each side has left of its
    // ten minutes: `OwnTime`'s + " : " + `OpponentTime`'s, as minutes and seconds ("6:48 : 10:00"), to the
    // second the clocks show. Empty in every other game.
    std::string TableTimeLeftText() const;
    static std::string TimeLeftOfLimit(double usedSeconds);  // 600 s less the whole seconds used, "6:48"

    // --- Commands ---
    // Draw agreed in a game against the computer (`QuestionAgreeDraw` answered Yes).
    void AgreeDraw();
    void Surrender();
    // The end of a single game: phase, sound, frozen controls, mood; a repetition becomes a draw.
    FinishPlan FinishGame(double now);
    // The end of `FinishGame` once the result window was closed with "To menu" (true) or "Ok".
    void AfterResultWindows(bool toMenu);

    // The question `LeaveToMenu` asks (0 none), and the leaving itself once answered.
    QuestionState LeaveToMenuQuestion() const;
    void LeaveToMenu();
    // The question asked when the main window closes (0 none).
    QuestionState CloseQuestion() const;

    // Loading a saved position into the running single game: the local player moves next. A position in
    // which the game is already over (a side without pieces, the local player without a step) is judged at
    // once: true when the game ended, and the window runs `FinishGame` as after any last move.
    bool LoadPosition(const Board& board, int firstSide, const Header& header, double now);

    // Opening a game replayed from a PDN file into the running single game: the position after its last
    // move, the local player to move, its moves in the history and in the record (so they can be taken
    // back). True when that position already ends the game (`FinishGame` follows).
    bool OpenPlayedGame(const PlayedGame& game, const Header& header, double now);
    // The game so far as a PDN record: the names as white and black, the date of the history, the result.
    PdnGame AsPdn() const;

    // Take back and the hint exist only in a single game against the computer, whose result is kept
    // nowhere; both need the local player to be the one to move.
    bool IsSingleGameAgainstComputer() const;
    bool CanTakeBack() const;
    // The local player's last move and the computer's answer leave the board and the history.
    bool TakeBack(double now);
    bool CanHint() const;

    // The mood balance of the position: positive when the local player is ahead.
    int MoodBalance() const;

private:
    friend class Match;
    // Tests that set up a position or a state directly (tests/support/GameStateAccess.h).
    friend struct GameStateAccess;

    GameState s;
    void PhaseAfterMove();
    void EnableCommandsAfterOpponentMove();
    void StopClocks(double now);
    const Settings* m_settings = &DefaultGameSettings();
    static const Settings& DefaultGameSettings();
};

}  // namespace korvel
