#pragma once
// The rules of a network game that sit between the connection and the turn flow, as plain functions and
// values: the queue of received steps, when a control message may act, when a finished move reports its
// time, the time limit at an online tournament table, and the state of a network game besides the
// position (`NetGameFlags`).

#include <cstddef>
#include <deque>
#include <optional>

#include "net/Protocol.h"
#include "rules/Moves.h"

namespace korvel {

// The steps received from the peer, oldest first. `RemoteStep` with `RemoteStepReady` is the one the
// turn loop takes next; steps that arrive meanwhile wait in `WaitingSteps`, and the oldest moves up as
// soon as the turn loop has taken its step.
class RemoteStepQueue {
public:
    void Push(const Step& step);
    bool RemoteStepReady() const { return m_ready; }
    const Step& RemoteStep() const { return m_step; }
    std::size_t WaitingSteps() const { return m_waiting.size(); }
    // The turn loop takes `RemoteStep`; the next waiting step becomes ready at once.
    std::optional<Step> Take();
    void Clear();

private:
    Step m_step;
    bool m_ready = false;
    std::deque<Step> m_waiting;
};

// The state of a network game besides the position and the clocks.
struct NetGameFlags {
    // Set when the local player surrenders, when either clock runs out and when the connection breaks
    // during the game (not when a surrender or a draw is received); read by the end of the game.
    bool GameCutShort = false;
    // Online tournament: the opponent's rating, from the handshake (server) or the lobby table (client).
    double OpponentRating = 0.0;
    // The local player's draw offer is out and unanswered.
    bool DrawOfferOut = false;
};

// What a control message may act on: the game must run (`GameResult` 0), "xni2" and "xni3" answer only
// our own offer, "xtim" exists only at an online tournament table.
struct NetGameFacts {
    bool inGame = false;
    int gameResult = 0;
    bool drawOfferOut = false;
    bool onlineTournament = false;
};
bool ControlMayAct(Control control, const NetGameFacts& facts);

// The answer to the opponent's draw offer goes out only while the game still runs.
inline bool DrawAnswerMaySend(const NetGameFacts& facts) { return facts.inGame && facts.gameResult == 0; }

// Whether the local player's finished move stops the own clock and sends the time report: every move but
// the very first of the side that moves first, except at an online tournament table, where the clocks
// run from the start. `moveNumber` is the full-move number after the move was recorded.
bool MoveReportsTime(bool onlineTournament, int firstSide, int moveNumber);

// Online tournament: ten minutes of thinking time for the whole game, counted in total minutes.
inline constexpr double kTableTimeLimitSeconds = 600.0;
// The opponent's clock may pass the limit by this much before its copy's "xtim" is taken as lost.
inline constexpr double kTableTimeGraceSeconds = 15.0;
inline bool OwnTimeIsUp(double ownSeconds) { return ownSeconds >= kTableTimeLimitSeconds; }
inline bool OpponentTimeIsUp(double opponentSeconds) {
    return opponentSeconds >= kTableTimeLimitSeconds + kTableTimeGraceSeconds;
}

}  // namespace korvel
