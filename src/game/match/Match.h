#pragma once
// One game as it runs: the `Game` (position, history, clocks, commands), the turn timer `Timer1`, the
// player clocks `TimerPl1` and `TimerPl2`, and the current `Opponent`. The main window, the board
// pictures and the opponents never talk to each other directly: the window calls the match for every
// change of the game and reacts to its signals; opponents answer the match through `OpponentEvents`.
//
// A step is applied, then shown: the match hands the step to the window (`opponentStepApplied`), the
// window draws it and plays its sounds, waiting for them, and says so with `StepShown`; only then is the
// turn handed over. Ticks of the turn timer that arrive meanwhile (a sound's wait serves the event loop)
// take nothing, so the jumps of a capture never run into each other. The same holds for the local
// player's steps. `FinishGame` runs at most once per game.
//
// In a network game the match is the only way to the remote copy: the window offers and answers draws,
// sends chat lines and reads the game's flags through it. The match judges what the remote copy sends
// besides its steps (a control message counts only while the game allows it) and, when the connection
// ends, first plays the steps that came before the end and judges the interruption only if the game still
// runs.
//
// Qt Core only; tested without widgets.

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

#include "game/Game.h"
#include "game/GameSetup.h"
#include "game/LocalTournament.h"
#include "game/Opponent.h"
#include "net/NetGameRules.h"
#include "storage/Result.h"

class QTimer;

namespace korvel {

class Match : public QObject, private OpponentEvents {
    Q_OBJECT

public:
    // The turn timer's interval: one opponent step per tick.
    static constexpr int kTurnIntervalMs = 1000;

    explicit Match(QObject* parent = nullptr);
    ~Match() override;

    const Game& game() const { return m_game; }
    // The game itself, for tests that set up a position or a state directly.
    Game& game() { return m_game; }
    const GameState& state() const { return m_game.state(); }

    // The opponent of the games that start from now on; the computer by default.
    void setOpponent(std::unique_ptr<Opponent> opponent);
    Opponent& opponent() const { return *m_opponent; }
    // The copy at the other end of a network game becomes the opponent of the next game, in `netRole` (1
    // server, 2 client); at an online tournament table `opponentRating` is its tournament rating.
    void UseRemoteOpponent(std::unique_ptr<Opponent> remote, int netRole, double opponentRating);
    // The computer again, once a network game's connection is no longer wanted (it closes).
    void UseComputerOpponent();
    bool remoteOpponent() const { return m_remote; }
    // The state of a network game besides the position and the clocks.
    const NetGameFlags& netFlags() const { return m_net; }
    // The clock in seconds that stamps moves and thinking times (tests give their own).
    void setClock(std::function<double()> now);
    double Now() const;
    void setTurnInterval(int ms);
    QTimer* turnTimer() const { return Timer1; }

    // --- Start, menu states, leaving ---
    // The program's settings, which the game reads as it starts and searches (the defaults until then).
    void UseSettings(const Settings& settings) { m_game.UseSettings(settings); }
    // The settings' level has changed: a running single game against the computer searches at it from now on.
    void LevelChanged();
    void StartGame(int slot, const std::string& computerName, const std::string& youName, const Game::Header& header);
    // The game the windows chose (the club members window, the connection window, the tournament lobby):
    // its kind, slot and names, then the start.
    void StartGame(const GameSetup& setup, const std::string& computerName, const std::string& youName,
                   const Game::Header& header);
    // True when the loaded position is already over; the caller draws it, then calls `FinishEndedGame`.
    bool LoadPosition(const Board& board, int firstSide, const Game::Header& header);
    // A game replayed from a PDN file replaces the running single game; true when it is already over
    // (`FinishEndedGame` follows).
    bool OpenPlayedGame(const PlayedGame& game, const Game::Header& header);
    // The local player's last move and the computer's answer taken back (single game against the computer).
    bool TakeBack();
    // Runs `FinishGame` for a game whose result is already set (a loaded position that is over).
    void FinishEndedGame();
    // Menu state 0 (the title screen) or 1 (the menu screen).
    void SetMenuState(int state);
    // Leaving to the menu once answered (the penalties are the caller's).
    void LeaveToMenu();
    // The window closes: the opponent forgets its request, the clocks stop.
    void Close();

    // --- The turn timer ---
    void Timer1Timer();
    bool thinking() const { return m_thinking; }
    bool stepBeingShown() const { return m_shown != Shown::Nothing; }

    // --- The local player's input, in board coordinates ---
    bool InputAllowed() const;
    bool IsPickable(int row, int col) const;
    bool PickUp(int row, int col, bool* announce = nullptr);
    // Checks and applies the drop; an applied step is shown by the caller, who then calls `StepShown`.
    DropOutcome Drop(int row, int col);

    // The window has shown the step it was given and played its sounds: the turn is handed over.
    void StepShown();

    // --- Commands ---
    void Surrender();
    void AgreeDraw();
    // Ends the running game with `gameResult` (`GameResultCode`): an opponent's surrender, an agreed
    // draw, a clock run out. `FinishGame` follows, once.
    void EndGame(int gameResult);
    // The result window was closed with "To menu" (true) or "Ok".
    void AfterResultWindows(bool toMenu);
    // The kind of game the next start is for (the tournament windows set the slot themselves).
    void SetKind(bool netGame, int netRole);
    // The ticks of the player clocks (the opponent's and the local player's).
    void TimerPl1Timer();
    void TimerPl2Timer();
    // The player clocks follow the clock flags of the game state (after it was changed from outside).
    void SyncClockTimers();

    // --- A network game: the draw offer, its answer and the chat ---
    // The local player offers a draw (asked and answered Yes): the offer goes out and the board takes no
    // input until the answer; the opponent's clock runs meanwhile. False when it cannot be offered now.
    bool OfferDraw();
    // The local player's answer to the opponent's draw offer: accepted ends the game drawn, refused gives
    // the opponent's clock the time again. Nothing when the game ended while the question was open.
    void AnswerDraw(bool accepted);
    // A line of the chat to the remote copy (UTF-8).
    void SendChat(const std::string& text);

    // --- The clocks of a network game ---
    // The opponent's report of its own time: its clock is counted up to now and stops; a readable report
    // replaces the time measured here.
    void OpponentTimeReport(bool readable, double seconds);
    // The clock of the other side is counted up to now and stops, `side`'s clock runs from now: the
    // hand-over while a draw offer waits for its answer.
    void HandClockTo(int side);
    // The opponent's clock counted up to now and stopped (a draw offer answered).
    void StopOpponentClock();
    // A result known before its notice is shown (the opponent surrendered, agreed a draw or ran out of
    // time, the connection ended): the game counts as over at once, so that nothing steps while the notice
    // is open, and both clocks stop where the result was known, so the time the notice stays open is
    // nobody's; `EndGame` with the same result follows.
    void DeclareResult(int gameResult);
    void SetDrawOffered(bool offered);

    // --- The tournament against the computer and the local club ---
    // Who moves first and a new member's ratings, before `StartGame` for a member or the club account.
    void PrepareTournamentStart(LocalTournament& tournament, const GameSetup& setup);
    // The tournament's part of the end of a game, after `gameFinished`: the counters, the member's record,
    // ratings, place and top ten, the network history, the world submission of a finished series.
    TournamentFinish FinishTournamentGame(LocalTournament& tournament);
    // The penalty for leaving a running tournament game.
    LeaveOwes ApplyLeavePenalty(LocalTournament& tournament);

signals:
    // The opponent is to step now: the commands that change the game are off.
    void turnTaken();
    void searchStarted();
    void searchProgress(int percent);
    void searchEnded(double seconds);
    // Draw the opponent's step and play its sounds, then call `StepShown`.
    void opponentStepApplied(const korvel::OpponentStepOutcome& out);
    // The opponent's capture goes on with its next jump on a later tick.
    void opponentJumpGoesOn();
    // A move of side 1 or 2 is finished and handed over; `last` is its last step.
    void moveFinished(int side, const korvel::Step& last);
    void gameFinished(const korvel::FinishPlan& plan);
    void clocksChanged();
    // At an online tournament table the clock of side 1 (the opponent, who has said nothing for the
    // grace after the limit) or side 2 (the local player) has run out; the clock has stopped, the result is
    // declared (side 2: "time is up" has gone to the opponent) and `EndGame` follows once the notice closed.
    void tableTimeUp(int side);
    // News from the opponent that the running game lets through. A surrender, an opponent's time run out, an
    // accepted draw and the end of the connection (once the steps that came before it are played, and only
    // while the game runs) come with the result declared: the window shows its notice and calls `EndGame`
    // with it. A draw offer comes with the local player's clock running (`AnswerDraw` follows); a refused
    // offer with the local player's clock running, the offer still out until `SetDrawOffered(false)`.
    // Chat lines come as they are; time reports only move the clocks.
    void newsArrived(const korvel::OpponentNews& news);

private:
    enum class Shown { Nothing, OpponentStep, LocalStep };

    void OnStepReady(const OpponentStep& step) override;
    void OnStepAbandoned() override;
    void OnSearchProgress(int percent) override;
    void OnNews(const OpponentNews& news) override;

    // The kind, slot and names of a chosen game into the state.
    void ApplySetup(const GameSetup& setup);
    void PlayerClockTick(int side);
    // The connection ended: the steps it brought are played first, then the end is judged.
    void DrainAfterConnectionEnd();
    NetGameFacts Facts() const;
    void EndThinking();
    void StopOpponent();
    void FinishGame();

    Game m_game;
    std::unique_ptr<Opponent> m_opponent;
    QElapsedTimer m_elapsed;
    std::function<double()> m_now;
    QTimer* Timer1 = nullptr;
    QTimer* TimerPl1 = nullptr;
    QTimer* TimerPl2 = nullptr;
    bool m_awaitingStep = false;  // a step was asked of the opponent for this game
    bool m_thinking = false;
    Shown m_shown = Shown::Nothing;
    OpponentStepOutcome m_shownOpponentStep;
    DropOutcome m_shownLocalStep;
    bool m_finished = false;  // `FinishGame` has run for this game
    bool m_remote = false;    // the opponent is the copy at the other end of a network game
    NetGameFlags m_net;
    bool m_peerGone = false;  // the connection ended; the steps it brought are still being played
    bool m_peerBrokeProtocol = false;
};

}  // namespace korvel
