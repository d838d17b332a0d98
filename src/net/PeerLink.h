#pragma once
// The transport of a network game: one TCP connection between two copies, over Qt's event-driven
// sockets on the user-interface thread. The server listens and takes every connection as a candidate at
// once, reading all of them side by side: the first with a valid handshake request becomes the game's
// connection and the others are closed; a candidate that sends anything else, or stays silent for
// kCandidateTimeoutMs, is dropped. So a connection that says nothing delays nobody. At most kMaxCandidates
// wait at a time; a new one then takes the place of the one that has waited longest (a real guest speaks at
// once). Once the game starts the server stops listening, so nobody else gets in. The client connects and
// sends its request as soon as the connection is ready.
//
// Bytes go through the stream parser and the session rules (`PeerSession`); what they let through
// arrives as signals, in the order the peer sent it. When the connection ends, what is still on the
// socket is read and delivered first, then `disconnected`. Nothing here waits: every call returns at once.
//
// What goes out is paced: a text without a fixed length (the handshake request or answer, a chat line)
// ends where its sender pauses, so nothing else is written for kPaceMs after it; messages sent meanwhile
// wait, in order. A peer that reads each arrival as one unit then never finds a step glued to a name.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/PeerSession.h"

class QTcpServer;
class QTcpSocket;

namespace korvel {

class PeerLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kCandidateTimeoutMs = 10000;
    static constexpr std::size_t kMaxCandidates = 16;
    // A text (handshake, chat) is complete when the sender pauses this long.
    static constexpr int kSettleMs = 150;
    // After a text is written, nothing else goes out for this long.
    static constexpr int kPaceMs = 250;

    explicit PeerLink(SessionSetup setup, QObject* parent = nullptr);
    ~PeerLink() override;

    // Server: listens on every IPv4 address of the machine; port 0 picks a free one. False when the port
    // cannot be listened on.
    bool Host(quint16 port);
    quint16 listeningPort() const;
    // Client: connects; the outcome arrives as `started` or `socketError`.
    void Join(const QString& address, quint16 port);
    // Closes every socket, once what waits to go out is written; no signal follows.
    void Close();
    // Closes and deletes the link once none of its handlers is running any more (one may be waiting for a
    // nested event loop, such as a question to the player, further up the stack).
    void DisposeLater();

    HandshakeStage HandshakeState() const { return m_session.HandshakeState(); }
    bool SocketErrorSeen() const { return m_socketErrorSeen; }
    bool IsOpen() const;  // listening, connecting or connected
    const SessionSetup& setup() const { return m_session.setup(); }

    void SendStep(const Step& step);
    void SendTimeReport(double seconds);
    void SendControl(Control control);
    void SendChat(const QString& text);

    // For the candidates accepted from now on.
    void setCandidateTimeoutMs(int ms) { m_candidateTimeoutMs = ms; }
    // Server: accepted connections waiting for their handshake request.
    std::size_t candidateCount() const { return m_candidates.size(); }
    // Messages waiting for the pause after a text.
    std::size_t waitingToGo() const { return m_outbox.size(); }

signals:
    // The handshake succeeded: the opponent's name, and its rating when a table request carried one.
    void started(const QString& opponentName, bool hasRating, double rating);
    void stepReceived(const korvel::Step& step);
    void timeReportReceived(bool readable, double seconds);
    void controlReceived(korvel::Control control);
    void chatReceived(const QString& text);
    // The game's connection has ended (the peer left, the network broke, or the stream was beyond repair).
    void disconnected();
    // Client: the connection could not be made, or ended before the handshake.
    void socketError();
    // Each message as sent (`sent` true) or received, readable for a log.
    void traffic(bool sent, const QString& text);

private:
    class Busy;
    class Candidate;
    void Bury(QTcpSocket* socket, bool gently);
    void FlushGraveyard();
    void AcceptCandidates();
    bool IsCandidate(const Candidate* candidate) const;
    void OnCandidateRead(Candidate* candidate);
    void OnCandidateEnded(Candidate* candidate);
    void DeliverFromCandidate(Candidate* candidate, const std::vector<PeerEvent>& events);
    void Promote(Candidate* candidate);
    void ForgetCandidate(Candidate* candidate);
    void DropCandidate(Candidate* candidate);
    void Attach(QTcpSocket* socket);
    void Watch(QTcpSocket* socket);
    void OnReadyRead();
    void OnSocketEnded();
    void Deliver(const std::vector<PeerEvent>& events);
    void Act(const SessionAction& action);
    // `text`: a message without a fixed length, after which the sender pauses.
    void Write(const std::string& bytes, bool text);
    void WriteNow(const std::string& bytes, bool text);
    void WriteWaiting();
    void EndConnection();

    PeerSession m_session;
    StreamParser m_parser;
    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_socket;         // the game's connection (the server's once a candidate has won)
    std::vector<Candidate*> m_candidates;  // oldest first; children of the link
    int m_candidateTimeoutMs = kCandidateTimeoutMs;
    QTimer m_settleTimer;
    QTimer m_paceTimer;
    struct Outgoing {
        std::string bytes;
        bool text = false;
    };
    std::deque<Outgoing> m_outbox;
    bool m_socketErrorSeen = false;
    unsigned m_connectionNumber = 0;  // changes whenever the connection is dropped or closed
    int m_depth = 0;                  // handlers of this link running now
    bool m_disposeRequested = false;
    std::vector<QPointer<QTcpSocket>> m_graveyard;  // closed sockets waiting until no handler runs
};

}  // namespace korvel
