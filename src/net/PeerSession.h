#pragma once
// The rules of one connection between two copies, without sockets: the handshake on both sides, which
// side may send what, and what a received message means. The transport feeds it the events of its
// stream parser and carries out what it answers; the game layer gets the steps, reports, control
// messages and chat lines only once the handshake has succeeded.
//
// A session waits for the handshake from the start; once it is done a further handshake text is an
// unknown text and is ignored.

#include <optional>
#include <string>
#include <vector>

#include "net/StreamParser.h"

namespace korvel {

enum class NetRoleCode : int { None = 0, Server = 1, Client = 2 };

enum class HandshakeStage {
    Waiting,  // server: no valid request yet; client: no answer yet
    Done,     // server: a request accepted; client: the answer received
};

struct SessionSetup {
    NetRoleCode role = NetRoleCode::None;
    bool onlineTournament = false;  // slot 9: the request carries a rating, any version may join
    std::string ownName;            // UTF-8; at most 10 characters travel
    std::optional<double> ownRating;
};

// What the session asks of the transport and the game, in order.
struct SessionAction {
    enum class Kind {
        Send,        // send `text` (Windows-1251 bytes) to the peer
        Started,     // the handshake succeeded: `name` (and `rating` from a table request)
        Drop,        // server: the candidate sent something other than a valid request; drop it
        Close,       // close the connection: "abort" to a client, or a stream beyond the cap
        Chat,        // the peer's chat line `text` (UTF-8, made safe)
        Step,        // `step`, already in our orientation
        TimeReport,  // `seconds`, or nothing when the report did not read as a time
        Control,     // `control`
        Ignored,     // an unknown text, or a message at a moment it may not act
    };
    Kind kind = Kind::Ignored;
    std::string text;
    std::string name;
    std::optional<double> rating;
    Step step;
    std::optional<double> seconds;
    Control control = Control::Surrender;
};

class PeerSession {
public:
    explicit PeerSession(SessionSetup setup);

    HandshakeStage HandshakeState() const { return m_handshakeState; }
    const SessionSetup& setup() const { return m_setup; }

    // The client's connection is ready to write: the handshake request (sent once, while waiting).
    std::vector<SessionAction> Connected();
    // One event of the stream parser.
    std::vector<SessionAction> Receive(const PeerEvent& event);

private:
    SessionSetup m_setup;
    HandshakeStage m_handshakeState = HandshakeStage::Waiting;
    bool m_requestSent = false;
};

}  // namespace korvel
