#pragma once
// The copy of the program at the other end of a network game as side 1. Its steps arrive over the
// connection (`PeerLink`) into the queue of received steps; the match takes one per tick of its turn
// timer and checks it. A step the match refuses breaks the protocol: the connection closes, since both
// copies would otherwise wait for ever. The local player's steps, finished moves (with the time report),
// surrender, draw offer or answer, time run out and chat lines go out as the protocol's messages; what the
// peer sends besides its steps comes back as news, which the match judges. When the connection ends, the
// steps still on their way have already been queued (the link reads them first).

#include <QObject>
#include <memory>

#include "game/GameState.h"
#include "game/Opponent.h"
#include "net/NetGameRules.h"

namespace korvel {

class PeerLink;

class RemoteOpponent : public QObject, public Opponent {
    Q_OBJECT
public:
    // `state` is the match's game state, read for when a finished move reports its time.
    RemoteOpponent(std::unique_ptr<PeerLink> link, const GameState& state, QObject* parent = nullptr);
    ~RemoteOpponent() override;

    PeerLink& link() const { return *m_link; }
    const RemoteStepQueue& steps() const { return m_steps; }
    // The connection has ended, or the protocol was broken.
    bool connectionGone() const { return m_gone; }

    bool StepWaiting() const override { return m_steps.RemoteStepReady(); }
    void RequestStep(const Board& board, const Movable& movable, int searchPlies) override;
    void StepRefused(const Step& step) override;
    void Abandon() override {}

    void LocalStep(const Step& step) override;
    void LocalMoveFinished(double ownTimeSeconds) override;
    void LocalSurrender() override;
    void LocalDrawOffer() override;
    void LocalDrawAnswer(bool accepted) override;
    void LocalTimeUp() override;
    void LocalChat(const std::string& text) override;

private:
    void Control(korvel::Control control);
    void Gone(bool brokenProtocol);

    std::unique_ptr<PeerLink> m_link;
    const GameState& m_state;
    RemoteStepQueue m_steps;
    bool m_gone = false;
};

}  // namespace korvel
