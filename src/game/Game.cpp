/*
 * Runs one game held in `s`, where the local player is side 2 with the bottom pieces and the
 * opponent is side 1. The opponent's step goes through BeginOpponentStep, ApplyOpponentStep and
 * HandOverOpponentStep (or CancelOpponentStep), repeated while a capture goes on. The local move
 * goes through PickUp and Drop, repeated while a capture goes on, and then FinishOwnMove. Each
 * finished move updates the history, `record`, the two clocks, the result and the enabled
 * commands. FinishGame and AfterResultWindows close a game; LoadPosition, OpenPlayedGame and
 * TakeBack rebuild the state from a position or from the record.
 */
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "net/NetGameRules.h"

namespace korvel {

namespace {

// A tick across midnight reads 23 hours or more on a time-of-day clock and is not counted.
constexpr double kClockIgnoreSeconds = 23.0 * 3600.0;

// Strips only trailing spaces and tabs; leading blanks stay, and an empty or all-blank name gives
// an empty string.
std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

}  // namespace

// Built once, on the first call, and the same object is returned from then on.
const Settings& Game::DefaultGameSettings() {
    static const Settings defaults = DefaultSettings();
    return defaults;
}

// Net games use the stored depth. A single game uses 7 during moves 1 and 2 unless it was loaded,
// then the level setting. Member slots and the club account use 7 and then 10; for example, move 3
// on a member slot gives 10.
int Game::ComputerSearchPlies() const {
    const bool opening = s.history.moveNumber <= 2;
    if (s.NetGame) return s.SearchPlies;
    if (s.GameSlot == kSingleGameSlot) return opening && !s.GameLoaded ? 7 : m_settings->LevelSetting;
    if ((s.GameSlot >= 1 && s.GameSlot <= kNewMemberSlot) || s.GameSlot == kClubAccountSlot) return opening ? 7 : 10;
    return s.SearchPlies;
}

// NewGame reads `FirstSide` and both names, so they are set before it, and the menu switches to
// the game state only after it.
void Game::StartGame(int slot, const std::string& computerName, const std::string& youName, const Header& header,
                     double now) {
    s.GameSlot = slot;
    s.OnMenuScreen = false;
    s.SearchPlies = 7;
    s.InGame = true;
    s.DrawOffered = false;
    if (!s.NetGame && (slot == kSingleGameSlot || slot == kClubAccountSlot)) {
        s.OpponentName = computerName;
        if (slot == kSingleGameSlot) s.OwnName = youName;
    }
    // Net role 1 makes the opponent open (FirstSide 2 means the local player moves first); slots
    // not listed keep the `FirstSide` already stored.
    if (s.NetGame)
        s.FirstSide = s.NetRole == 1 ? 2 : 1;
    else if (slot == kSingleGameSlot)
        s.FirstSide = m_settings->FirstMoveSetting == 1 ? 1 : 2;
    else if (slot == kNewMemberSlot)
        s.FirstSide = 1;
    // Members and the club account: the caller sets `FirstSide` from the slot's games before the call.
    NewGame(header, now);
    SetMenuState(2);
}

void Game::NewGame(const Header& header, double now) {
    SetInitialPosition(s.board);
    s.SideToMove = s.FirstSide;
    s.movable = FindMovablePieces(s.SideToMove, s.board);
    s.GamePhase = PhaseNew;
    s.LastMover = 0;
    // The history's player field is "own/opponent", untrimmed.
    s.history.Reset({header.date, header.time, s.OwnName + "/" + s.OpponentName, " "});
    s.SideIndicator = s.SideToMove;
    s.SideIndicatorShown = true;
    s.OwnTime = s.OpponentTime = 0.0;
    s.OwnClockRunning = s.OpponentClockRunning = false;
    // At an online tournament table the first mover's clock runs from the start.
    if (s.NetGame && s.GameSlot == kOnlineTournamentSlot) {
        (s.FirstSide == 2 ? s.OwnTick : s.OpponentTick) = now;
        (s.FirstSide == 2 ? s.OwnClockRunning : s.OpponentClockRunning) = true;
    }
    s.GameResult = ResultRunning;
    s.GameLoaded = false;
    s.drag = DragState{};
    record.Begin(s);
}

// State 0 only hides the top menus and leaves every other command flag as it was; states 1 and 2
// set all of them.
void Game::SetMenuState(int state) {
    s.MenuState = state;
    GameCommands& c = s.commands;
    if (state == 0) {
        c.TopMenus = false;
        return;
    }
    c.TopMenus = true;
    const bool game = state == 2;
    c.StartCommands = !game;
    c.Surrender = game;
    c.Draw = game && s.NetGame;
    c.Save = game;
    c.Load = game && !s.NetGame && s.GameSlot == kSingleGameSlot;
    c.SaveHistory = game;
    c.ToMenu = game;
    c.Score = game && !s.NetGame && s.GameSlot >= 1 && s.GameSlot <= kNewMemberSlot;
}

std::string Game::NameLabel() const { return TrimRight(s.OwnName) + " : " + TrimRight(s.OpponentName); }

// Only a running game with side 1 marked to move may start an opponent step; setting 2 stops a
// second tick from starting another one.
bool Game::BeginOpponentStep() {
    if (s.GameResult != ResultRunning || s.SideToMove != 1) return false;
    s.SideToMove = 2;
    if (!s.NetGame) s.SearchPlies = ComputerSearchPlies();
    return true;
}

OpponentStepOutcome Game::ApplyOpponentStep(const Step& step) {
    OpponentStepOutcome out;
    out.step = step;
    // Legality is checked against side 1 and the movable pieces found after the previous step or
    // move.
    if (s.GameResult != ResultRunning || !IsLegalStepOf(s.board, 1, s.movable, step)) {
        // The turn stays with the opponent; its next step is taken on a later tick.
        if (s.GameResult == ResultRunning) s.SideToMove = 1;
        return out;
    }
    out.applied = true;
    // True only on the first step of a new opponent move: after a jump that goes on, LastMover is
    // already 1.
    out.announceStart = s.LastMover == 2;
    s.LastMover = 1;
    // Whether this step captures is fixed by the movable set before the step is applied.
    out.capture = s.movable.mustCapture;
    record.BeforeStep(s, step);
    ApplyStep(s.board, step, out.capture);
    // `SideToMove` stays 2 until the hand-over, so that no tick takes a step while this one is shown.
    out.goesOn = AfterStep(s.board, 1, step.toRow, step.toCol, out.capture, s.movable);
    out.moveFinished = !out.goesOn;
    return out;
}

// When the capture goes on, handing the turn back to side 1 lets the next tick fetch the following
// jump.
bool Game::HandOverOpponentStep(OpponentStepOutcome& out, double now) {
    if (!out.applied || s.GameResult != ResultRunning) return false;
    if (out.goesOn) {
        s.SideToMove = 1;
        return true;
    }
    // The move is finished; `AfterStep` has found the local player's movable pieces.
    const Step& step = out.step;
    s.history.RecordMove(1, s.FirstSide, step.fromRow, step.fromCol, step.toRow, step.toCol);
    record.MoveFinished();
    // When the opponent opened, its clock never ran before its first move, so nothing is stopped
    // or added then; in a net game the opponent's clock is left as it is.
    if (!(s.FirstSide == 1 && s.history.moveNumber == 1) && !s.NetGame) {
        s.OpponentClockRunning = false;
        s.OpponentTime += now - s.OpponentTick;
    }
    s.OwnTick = now;
    s.OwnClockRunning = true;
    s.GameResult = CheckGameOver(s.board, s.movable, s.SideToMove);
    PhaseAfterMove();
    s.SideIndicator = 2;
    // Repetition is checked only after the side that moves second, so once per full round.
    if (s.FirstSide == 2 && s.history.IsRepetitionDraw()) s.GameResult = ResultRepetition;
    out.finishGame = s.GameResult != ResultRunning;
    EnableCommandsAfterOpponentMove();
    return true;
}

void Game::CancelOpponentStep() {
    if (s.GameResult == ResultRunning && s.InGame) s.SideToMove = 1;
}

// A new game becomes running after its first move; any result moves the phase one step on, from
// whatever phase it was in.
void Game::PhaseAfterMove() {
    if (s.GamePhase == PhaseNew) s.GamePhase = PhaseRunning;
    if (s.GameResult != ResultRunning) s.GamePhase += 1;
}

void Game::EnableCommandsAfterOpponentMove() {
    GameCommands& c = s.commands;
    if (s.GameResult != ResultRunning) {
        c.Surrender = c.Draw = c.Save = false;
        c.ToMenu = true;
        return;
    }
    c.Surrender = true;
    // Against the computer a draw can be agreed from move 50 on.
    c.Draw = s.NetGame || s.history.moveNumber > 49;
    c.Save = true;
    c.ToMenu = true;
}

// The local player may act only while side 1 is not marked to move and no draw offer is pending.
bool Game::InputAllowed() const {
    return s.GameResult == ResultRunning && s.SideToMove != 1 && s.InGame && !s.DrawOffered;
}

// Only bottom men and kings marked in the movable map can be picked, so during a capture only the
// jumping piece qualifies.
bool Game::IsPickable(int row, int col) const {
    if (!InputAllowed() || !IsFieldSquare(row, col)) return false;
    const auto code = s.board.at(row, col);
    return (code == BottomMan || code == BottomKing) && s.movable.map.at(row, col);
}

bool Game::PickUp(int row, int col, bool* announce) {
    if (!IsPickable(row, col)) return false;
    s.drag.DraggingKing = s.board.at(row, col) == BottomKing;
    s.drag.Dragging = true;
    s.drag.SelectedRow = row;
    s.drag.SelectedCol = col;
    record.HideOpponentMove();
    // LastMover is 2 only after a capture that goes on, so the announcement is asked for at the
    // start of each new own move.
    if (announce) *announce = s.LastMover < 2;
    return true;
}

DropOutcome Game::Drop(int row, int col) {
    DropOutcome out;
    if (!InputAllowed() || !s.drag.Dragging) return out;
    out.step = Step{s.drag.SelectedRow, s.drag.SelectedCol, row, col};
    // The drag ends before the legality check, so after an illegal drop the piece must be picked
    // up again.
    s.drag.Dragging = false;
    s.drag.SelectedRow = s.drag.SelectedCol = 0;
    if (!IsLegalStepOf(s.board, 2, s.movable, out.step)) {
        out.kind = DropKind::Illegal;
        return out;
    }
    const bool capture = s.movable.mustCapture;
    record.BeforeStep(s, out.step);
    ApplyStep(s.board, out.step, capture);
    // A quiet step always ends the move; the caller then finishes it through FinishOwnMove, as
    // after CaptureEnds.
    if (!capture) {
        out.kind = DropKind::Quiet;
        return out;
    }
    // AfterStep restricts `s.movable` to the piece on the landing square when it can jump again.
    if (AfterStep(s.board, 2, row, col, capture, s.movable)) {
        // Only the piece that has just jumped may go on.
        s.LastMover = 2;
        out.kind = DropKind::CaptureGoesOn;
        return out;
    }
    out.kind = DropKind::CaptureEnds;
    return out;
}

bool Game::FinishOwnMove(const Step& lastStep, double now) {
    // The step has crowned its man already (`ApplyStep`).
    s.movable = FindMovablePieces(1, s.board);
    s.history.RecordMove(2, s.FirstSide, lastStep.fromRow, lastStep.fromCol, lastStep.toRow, lastStep.toCol);
    record.MoveFinished();
    s.SideToMove = 1;
    s.LastMover = 2;
    s.GameResult = CheckGameOver(s.board, s.movable, s.SideToMove);
    PhaseAfterMove();
    // When the local player opens, the own clock has not run before move 1 and is not stopped
    // then; at an online tournament table it started in NewGame and is always stopped.
    if (s.GameSlot == kOnlineTournamentSlot || !(s.FirstSide == 2 && s.history.moveNumber == 1)) {
        s.OwnClockRunning = false;
        s.OwnTime += now - s.OwnTick;
    }
    s.OpponentTick = now;
    s.OpponentClockRunning = true;
    s.SideIndicator = 1;
    if (s.FirstSide == 1 && s.history.IsRepetitionDraw()) s.GameResult = ResultRepetition;
    // Until the opponent has moved only leaving the game stays possible, and only once it has ended.
    s.commands.Surrender = s.commands.Draw = s.commands.Save = false;
    s.commands.ToMenu = s.GameResult != ResultRunning;
    return s.GameResult != ResultRunning;
}

// Side 1 is the opponent's clock and side 2 the own clock. A negative or too large gap is dropped,
// but the tick still moves to `now`; for example, tick 86390 and now 10 give -86380, which is
// ignored.
void Game::ClockTick(int side, double now) {
    bool& running = side == 1 ? s.OpponentClockRunning : s.OwnClockRunning;
    double& tick = side == 1 ? s.OpponentTick : s.OwnTick;
    double& total = side == 1 ? s.OpponentTime : s.OwnTime;
    if (!running) return;
    const double elapsed = now - tick;
    if (elapsed >= 0.0 && elapsed < kClockIgnoreSeconds) total += elapsed;
    tick = now;
}

// Negative values count as 0 and whole days wrap; 3725.9 gives "1:02:05".
std::string Game::TimeOfDay(double seconds) {
    long total = static_cast<long>(std::floor(std::max(0.0, seconds)));
    total %= 24L * 3600L;
    char text[16];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
    return text;
}

// Returns 2 when the local player's time is up and 1 for the opponent; the own clock is tested
// first.
int Game::TableTimeUp() const {
    if (!s.NetGame || s.GameSlot != kOnlineTournamentSlot || !s.InGame || s.GameResult != ResultRunning) return 0;
    if (s.OwnClockRunning && OwnTimeIsUp(s.OwnTime)) return 2;
    if (s.OpponentClockRunning && OpponentTimeIsUp(s.OpponentTime)) return 1;
    return 0;
}

// The used time is clamped to the limit and floored, so 0.9 seconds used still shows the full
// limit and anything past the limit shows "0:00"; 65 seconds left reads "1:05".
std::string Game::TimeLeftOfLimit(double usedSeconds) {
    const double whole = std::floor(std::clamp(usedSeconds, 0.0, kTableTimeLimitSeconds));
    const int left = static_cast<int>(kTableTimeLimitSeconds - whole);
    const int seconds = left % 60;
    return std::to_string(left / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

std::string Game::TableTimeLeftText() const {
    if (!s.NetGame || s.GameSlot != kOnlineTournamentSlot) return {};
    return TimeLeftOfLimit(s.OwnTime) + " : " + TimeLeftOfLimit(s.OpponentTime);
}

std::string Game::ClockText() const { return TimeOfDay(s.OwnTime) + " : " + TimeOfDay(s.OpponentTime); }

void Game::AgreeDraw() { s.GameResult = ResultDraw; }

void Game::Surrender() { s.GameResult = ResultLost; }

// Each clock is ticked first so that the time up to `now` is counted before it stops.
void Game::StopClocks(double now) {
    ClockTick(1, now);
    ClockTick(2, now);
    s.OpponentClockRunning = s.OwnClockRunning = false;
}

FinishPlan Game::FinishGame(double now) {
    FinishPlan plan;
    s.GamePhase = PhaseEnded;
    if (s.GameResult == ResultLost) plan.sound = FinishSound::Lost;
    if (s.GameResult == ResultWon) plan.sound = FinishSound::Won;
    s.SideIndicatorShown = false;
    StopClocks(now);
    s.commands.Surrender = s.commands.Draw = false;
    // A finished game against the computer keeps nothing to save but its history, however it ended; a
    // network game gets Save back after the result window.
    if (!s.NetGame) s.commands.Save = false;
    // Mood is -1 for lost, 1 for won and 0 for any other result, including a repetition, which is
    // then stored as a draw.
    plan.mood = s.GameResult == ResultLost ? -1 : s.GameResult == ResultWon ? 1 : 0;
    const bool repetition = s.GameResult == ResultRepetition;
    if (repetition) s.GameResult = ResultDraw;
    s.LastResultValue = plan.mood;
    // A repetition queues its own question first, and the drawn question follows it.
    if (repetition) plan.questions.push_back(QuestionRepetition);
    plan.questions.push_back(s.GameResult == ResultLost  ? QuestionLost
                             : s.GameResult == ResultWon ? QuestionWon
                                                         : QuestionDrawn);
    return plan;
}

// Leaving for the menu clears the game state; otherwise only a net game gets Save and ToMenu back.
void Game::AfterResultWindows(bool toMenu) {
    if (toMenu) {
        s.InGame = false;
        s.OnMenuScreen = true;
        s.GameSlot = kNoGameSlot;
        s.OpponentClockRunning = s.OwnClockRunning = false;
        s.drag = DragState{};
        SetMenuState(1);
    } else if (s.NetGame) {
        s.commands.Save = s.commands.ToMenu = true;
    }
}

// No question is asked once the game has ended.
QuestionState Game::LeaveToMenuQuestion() const {
    if (s.GameResult != ResultRunning) return QuestionNone;
    if (s.NetGame) return QuestionLeaveMenuNet;
    return s.GameSlot == kSingleGameSlot ? QuestionLeaveMenu : QuestionLeaveMenuScore;
}

void Game::LeaveToMenu() {
    // Marking the game abandoned keeps any later check of a running game from matching.
    s.GameResult = ResultAbandoned;
    s.GameSlot = kNoGameSlot;
    s.OpponentClockRunning = s.OwnClockRunning = false;
    s.InGame = false;
    s.OnMenuScreen = true;
    s.SideIndicatorShown = false;
    s.drag = DragState{};
    SetMenuState(1);
}

QuestionState Game::CloseQuestion() const {
    if (!s.InGame) return QuestionNone;
    if (s.GameResult == ResultRunning && s.NetGame) return QuestionLeaveGameNet;
    if (s.GameResult == ResultRunning && s.GameSlot != kSingleGameSlot) return QuestionLeaveGameScore;
    return QuestionLeaveGame;
}

// The local player (side 2) is always to move after a load. Returns true when the loaded position
// is already over; then PhaseAfterMove moves the loaded phase one step on.
bool Game::LoadPosition(const Board& board, int firstSide, const Header& header, double now) {
    s.board = board;
    s.FirstSide = firstSide == 1 ? 1 : 2;
    s.SideToMove = 2;
    s.SearchPlies = m_settings->LevelSetting;
    s.GameLoaded = true;
    // A load starts a fresh history, so that black's first move opens line 01.
    s.history.Reset({header.date, header.time, s.OwnName + "/" + s.OpponentName, " "});
    s.movable = FindMovablePieces(s.SideToMove, s.board);
    s.GamePhase = PhaseLoaded;
    s.GameResult = ResultRunning;
    s.LastMover = 0;
    s.DrawOffered = false;
    s.drag = DragState{};
    // The local player is to move: his clock runs and the commands of a running game are available,
    // also when the game was loaded while the computer was thinking or after the previous game ended.
    s.OpponentClockRunning = false;
    s.OwnTick = now;
    s.OwnClockRunning = true;
    s.SideIndicator = 2;
    s.SideIndicatorShown = true;
    s.GameResult = CheckGameOver(s.board, s.movable, s.SideToMove);
    PhaseAfterMove();
    EnableCommandsAfterOpponentMove();
    record.Begin(s);
    return s.GameResult != ResultRunning;
}

// Every move in `game.moves` must hold at least one step, because its last step is read.
bool Game::OpenPlayedGame(const PlayedGame& game, const Header& header, double now) {
    // The start position is only passed through: whether the game is over is asked after the last move.
    (void)LoadPosition(game.start, game.firstSide, header, now);
    s.GameResult = ResultRunning;
    s.GamePhase = PhaseLoaded;
    s.SideToMove = game.startSide;
    record.Begin(s);
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const auto& steps = game.moves[i];
        const int mover = game.MoverOf(i);
        // Each step of a move uses the capture flag found from the position before the move.
        const bool capture = FindMovablePieces(mover, s.board).mustCapture;
        for (const Step& step : steps) {
            record.BeforeStep(s, step);
            ApplyStep(s.board, step, capture);
        }
        // The history writes a capture by its last jump, as it does in play.
        const Step& last = steps.back();
        s.history.RecordMove(mover, s.FirstSide, last.fromRow, last.fromCol, last.toRow, last.toCol);
        s.LastMover = mover;
        record.MoveFinished();
    }
    // Whether the game is over is decided only here, from the position after the last replayed
    // move.
    s.SideToMove = game.SideToMoveAfter(game.moves.size());
    s.movable = FindMovablePieces(s.SideToMove, s.board);
    s.GameResult = CheckGameOver(s.board, s.movable, s.SideToMove);
    PhaseAfterMove();
    EnableCommandsAfterOpponentMove();
    return s.GameResult != ResultRunning;
}

PdnGame Game::AsPdn() const {
    PdnHeader header;
    header.event = "Korvel";
    header.date = PdnDate(s.history.lines.empty() ? std::string() : s.history.lines.front());
    // Side 2 moving first makes the local player white.
    const bool ownWhite = s.FirstSide == 2;
    header.white = TrimRight(ownWhite ? s.OwnName : s.OpponentName);
    header.black = TrimRight(ownWhite ? s.OpponentName : s.OwnName);
    // The result is written from white's side: a win by a white local player gives "1-0" and a win
    // by a black one "0-1". Running or abandoned games set no result.
    if (s.GameResult == ResultWon || s.GameResult == ResultLost)
        header.result = (s.GameResult == ResultWon) == ownWhite ? "1-0" : "0-1";
    else if (s.GameResult == ResultDraw || s.GameResult == ResultRepetition)
        header.result = "1/2-1/2";
    return MakePdnGame(record.Played(), header);
}

bool Game::IsSingleGameAgainstComputer() const { return !s.NetGame && s.GameSlot == kSingleGameSlot; }

bool Game::CanHint() const {
    return IsSingleGameAgainstComputer() && s.InGame && s.GameResult == ResultRunning && !s.drag.Dragging &&
           record.NextMover() == 2;
}

// Needs a finished own move in the record and no move half made.
bool Game::CanTakeBack() const { return CanHint() && !record.MoveUnderWay() && record.HasOwnMove(); }

// After the record restores the position, the local player is to move, so the own clock restarts
// from `now`.
bool Game::TakeBack(double now) {
    if (!CanTakeBack() || !record.TakeBack(s)) return false;
    s.OpponentClockRunning = false;
    s.OwnTick = now;
    s.OwnClockRunning = true;
    s.SideIndicator = 2;
    EnableCommandsAfterOpponentMove();
    return true;
}

// Positive values favour the bottom side; for example, bottom 3 men and 1 king against top 2 men
// give 6 + 5 - 4 = 7.
int Game::MoodBalance() const {
    // round(2 x (men + 2.5 x kings of side 2 - the same of side 1)) is always a whole number.
    return 2 * CountCode(s.board, BottomMan) + 5 * CountCode(s.board, BottomKing) - 2 * CountCode(s.board, TopMan) -
           5 * CountCode(s.board, TopKing);
}

}  // namespace korvel
