#pragma once
// The copy of the program at the other end of a network game as side 1. Its steps arrive over the
// connection (`PeerLink`) into the queue of received steps (`RemoteStep`, `RemoteStepReady`,
// `WaitingSteps`); the match takes one per tick of its turn timer. A step that is not legal in the position
// the match shows breaks the protocol: the connection closes and the local player wins, since both copies
// would otherwise wait for ever. The local player's steps, finished moves (with the time report), surrender
// and draw offer or answer go out as the protocol's messages. Control messages act only while the game
// runs, and an answer to a draw offer only while our own offer is out. When the connection ends, the
// steps still on their way have already been queued (the link reads them first); the match plays them
// before it judges the interruption.

#include <QObject>
#include <functional>
#include <memory>

#include "game/GameState.h"
#include "game/Opponent.h"
#include "net/NetGameRules.h"

namespace korvel {

class PeerLink;

class RemoteOpponent : public QObject, public Opponent {
    Q_OBJECT
public:
    // `state` is the match's game state, read for the rules of the clocks and the control messages.
    RemoteOpponent(std::unique_ptr<PeerLink> link, const GameState& state, QObject* parent = nullptr);
    ~RemoteOpponent() override;

    PeerLink& link() const { return *m_link; }
    const RemoteStepQueue& steps() const { return m_steps; }
    NetGameFlags& flags() { return m_flags; }
    const NetGameFlags& flags() const { return m_flags; }
    // The connection has ended, or the protocol was broken.
    bool connectionGone() const { return m_gone; }

    bool StepWaiting() const override { return m_steps.RemoteStepReady(); }
    void RequestStep(const Board& board, const Movable& movable, int searchPlies) override;
    void Abandon() override {}

    void LocalStep(const Step& step) override;
    void LocalMoveFinished(double ownTimeSeconds) override;
    void LocalSurrender() override;
    void LocalDrawOffer() override;
    void LocalDrawAnswer(bool accepted) override;

    // The local player's clock ran out at an online tournament table.
    void LocalTimeUp();
    void SendChat(const QString& text);
    // Leaving the game: the connection closes; a game still running is lost by the one who leaves.
    void Leave();

private:
    void Control(korvel::Control control);
    void Gone(bool brokenProtocol);
    NetGameFacts Facts() const;

    std::unique_ptr<PeerLink> m_link;
    const GameState& m_state;
    RemoteStepQueue m_steps;
    NetGameFlags m_flags;
    bool m_gone = false;
};

}  // namespace korvel
