#pragma once
// Side 1 as the turn flow sees it: the computer, or the copy of the program at the other end of a network
// game. The match asks it for side 1's next step and tells it what the local player did; it answers
// through `OpponentEvents`, at once or later, but always on the thread the match lives on. An opponent
// never touches the game: the match checks every step it offers with the rules before applying it, and
// forgets an answer that arrives for a game that is gone.

#include <optional>
#include <string>

#include "rules/Board.h"
#include "rules/Moves.h"

namespace korvel {

// What the opponent reports besides its steps.
struct OpponentNews {
    enum class Kind {
        Surrendered,     // the opponent gives the game up
        DrawOffered,     // the opponent offers a draw
        DrawAnswered,    // the opponent's answer to the local player's offer, in `accepted`
        TimeReport,      // the opponent's accumulated thinking time, in `seconds`
        ChatLine,        // a line of chat, in `text`
        TimeExpired,     // the opponent's clock ran out (an online tournament table)
        ConnectionGone,  // the opponent can no longer be reached; `brokenProtocol` when it sent what cannot be
    };
    // The control messages (a surrender, a draw offer or answer, a time run out) arrive as the opponent
    // received them; the match lets through only those the running game allows.
    Kind kind = Kind::ConnectionGone;
    bool accepted = false;
    double seconds = 0.0;
    bool readable = true;  // a time report that does not read as a time leaves the time measured here
    bool brokenProtocol = false;
    std::string text;
};

// A step the opponent offers for side 1.
struct OpponentStep {
    Step step;
    // The depth the next search of the same game starts from, when the search changed it (the king hunt
    // leaves it at 7).
    std::optional<int> searchPliesAfter;
};

// Where an opponent's answers go (the match).
class OpponentEvents {
public:
    virtual void OnStepReady(const OpponentStep& step) = 0;
    // The step asked for will not come: the search was stopped.
    virtual void OnStepAbandoned() = 0;
    virtual void OnSearchProgress(int percent) = 0;
    virtual void OnNews(const OpponentNews& news) = 0;

protected:
    ~OpponentEvents() = default;
};

class Opponent {
public:
    virtual ~Opponent() = default;
    void setEvents(OpponentEvents* events) { m_events = events; }

    // Whether a step can be asked for on this tick of the turn timer. The computer can always look for
    // one; a remote copy only once its next step has arrived.
    virtual bool StepWaiting() const = 0;
    // Side 1's next step in `board`, where `movable` marks the side-1 pieces that may move now (only the
    // jumping piece while a capture goes on); `searchPlies` is the depth for a search. The answer comes
    // through the events, at once or later.
    virtual void RequestStep(const Board& board, const Movable& movable, int searchPlies) = 0;
    // Whether the opponent searches for its steps (its progress and thinking time are shown).
    virtual bool Searches() const { return false; }
    // Whether work the match no longer waits for is still going on (a stopped search winding down).
    virtual bool Busy() const { return false; }
    // The game the last request was for is gone (left, replaced, finished or closed): an answer still
    // on its way is dropped.
    virtual void Abandon() = 0;
    // The step it offered is not a legal step of side 1 in the position: the match did not apply it. The
    // computer is asked again on the next tick; a remote copy that sends such a step has broken the
    // protocol, since both copies would wait for ever.
    virtual void StepRefused(const Step& /*step*/) {}

    // What the local player did: each applied step, a finished move with the own thinking time, a
    // surrender, a draw offered or answered, the own clock run out at a table, a chat line (UTF-8); and
    // the start of a new game. The match decides whether each may go out; the opponent only passes it on.
    virtual void GameStarted() {}
    virtual void LocalStep(const Step& /*step*/) {}
    virtual void LocalMoveFinished(double /*ownTimeSeconds*/) {}
    virtual void LocalSurrender() {}
    virtual void LocalDrawOffer() {}
    virtual void LocalDrawAnswer(bool /*accepted*/) {}
    virtual void LocalTimeUp() {}
    virtual void LocalChat(const std::string& /*text*/) {}

protected:
    OpponentEvents* events() const { return m_events; }

private:
    OpponentEvents* m_events = nullptr;
};

}  // namespace korvel
