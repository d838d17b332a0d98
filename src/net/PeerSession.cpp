/*
 * Turns stream-parser events into ordered actions for the transport and the game. The only state
 * is the handshake stage and whether the client's request went out. While waiting, only a
 * handshake text can set the stage to Done: a valid request on the server, or an answer on the
 * client, where "abort" closes instead. After that, steps, reports, control messages and chat
 * lines pass through as actions. A stream overflow closes the connection at any stage.
 */
#include "net/PeerSession.h"

#include <utility>

namespace korvel {

namespace {

// Builds an action of the given kind with every other field at its default; each caller fills in
// only the fields that kind uses.
SessionAction Act(SessionAction::Kind kind) {
    SessionAction action;
    action.kind = kind;
    return action;
}

}  // namespace

PeerSession::PeerSession(SessionSetup setup) : m_setup(std::move(setup)) {}

std::vector<SessionAction> PeerSession::Connected() {
    std::vector<SessionAction> actions;
    // A server, a client that has its answer, or a repeated call gets an empty list, so the
    // request goes out at most once.
    if (m_setup.role != NetRoleCode::Client || m_handshakeState != HandshakeStage::Waiting || m_requestSent)
        return actions;
    m_requestSent = true;
    SessionAction send = Act(SessionAction::Kind::Send);
    // The rating travels only at an online tournament table, whose server refuses a request
    // without "$" and a rating.
    send.text = HandshakeRequestMessage(m_setup.ownName, m_setup.onlineTournament ? m_setup.ownRating : std::nullopt);
    actions.push_back(send);
    return actions;
}

std::vector<SessionAction> PeerSession::Receive(const PeerEvent& event) {
    using Kind = SessionAction::Kind;
    std::vector<SessionAction> actions;
    const bool server = m_setup.role == NetRoleCode::Server;
    // Checked before the stage, so an over-long stream closes the connection even during the
    // handshake.
    if (event.kind == PeerEvent::Kind::Overflow) {
        actions.push_back(Act(Kind::Close));
        return actions;
    }
    if (m_handshakeState == HandshakeStage::Waiting) {
        if (server) {
            // A candidate is taken only with a valid request; anything else drops it.
            const auto request = event.kind == PeerEvent::Kind::Text
                                     ? ReadHandshakeRequest(event.text, m_setup.onlineTournament)
                                     : std::nullopt;
            if (!request) {
                actions.push_back(Act(Kind::Drop));
                return actions;
            }
            m_handshakeState = HandshakeStage::Done;
            // The answer comes before Started in the list, so the transport handles it before the
            // game hears of the opponent.
            SessionAction send = Act(Kind::Send);
            send.text = HandshakeAnswerMessage(m_setup.ownName);
            actions.push_back(send);
            SessionAction started = Act(Kind::Started);
            started.name = request->name;
            started.rating = request->rating;
            actions.push_back(started);
            return actions;
        }
        if (event.kind == PeerEvent::Kind::Text) {
            // A prefix test: any text beginning with "abort" ends a waiting client's connection.
            if (event.text.compare(0, 5, "abort") == 0) {
                actions.push_back(Act(Kind::Close));
                return actions;
            }
            if (const auto name = ReadHandshakeAnswer(event.text)) {
                m_handshakeState = HandshakeStage::Done;
                SessionAction started = Act(Kind::Started);
                started.name = *name;
                actions.push_back(started);
                return actions;
            }
        }
        // Anything else a client gets before the answer, a step included, is ignored rather than
        // closing the connection.
        actions.push_back(Act(Kind::Ignored));
        return actions;
    }
    if (m_handshakeState != HandshakeStage::Done) {
        actions.push_back(Act(Kind::Ignored));
        return actions;
    }
    switch (event.kind) {
        case PeerEvent::Kind::Step: {
            SessionAction step = Act(Kind::Step);
            step.step = event.step;
            actions.push_back(step);
            break;
        }
        case PeerEvent::Kind::TimeReport: {
            SessionAction report = Act(Kind::TimeReport);
            report.seconds = event.seconds;
            actions.push_back(report);
            break;
        }
        case PeerEvent::Kind::Control: {
            SessionAction control = Act(Kind::Control);
            control.control = event.control;
            actions.push_back(control);
            break;
        }
        case PeerEvent::Kind::Text:
            // A lone "s" carries no chat text and falls through to Ignored; the leading "s" is cut
            // before the text is made safe.
            if (event.text.size() > 1 && event.text[0] == 's') {
                SessionAction chat = Act(Kind::Chat);
                chat.text = PeerText(std::string_view(event.text).substr(1));
                actions.push_back(chat);
            } else if (!server && event.text.compare(0, 5, "abort") == 0) {
                actions.push_back(Act(Kind::Close));
            } else {
                actions.push_back(Act(Kind::Ignored));
            }
            break;
        case PeerEvent::Kind::Overflow: break;
    }
    return actions;
}

}  // namespace korvel
