#include "net/PeerLink.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <utility>

#include "storage/Cp1251.h"

namespace korvel {

namespace {

QString Readable(std::string_view bytes) { return QString::fromStdString(PeerText(bytes)); }

}  // namespace

// Counts the handlers of this link that are running. A handler may run a nested event loop (a question
// to the player) in which the connection ends or the game is left; sockets and the link itself are
// deleted only once no handler of theirs is on the stack.
class PeerLink::Busy {
public:
    explicit Busy(PeerLink* link) : m_link(link) { ++m_link->m_depth; }
    ~Busy() {
        if (--m_link->m_depth > 0) return;
        m_link->FlushGraveyard();
        if (m_link->m_disposeRequested) m_link->deleteLater();
    }

private:
    PeerLink* m_link;
};

// A connection the server has accepted that has not yet sent a valid request: its own parser, the pause
// that completes its text, and how long it may stay silent.
class PeerLink::Candidate : public QObject {
public:
    Candidate(QTcpSocket* s, int timeoutMs, PeerLink* link) : QObject(link), socket(s) {
        settle.setSingleShot(true);
        settle.setInterval(kSettleMs);
        deadline.setSingleShot(true);
        deadline.setInterval(timeoutMs);
    }
    QPointer<QTcpSocket> socket;
    StreamParser parser;
    QTimer settle;
    QTimer deadline;
};

void PeerLink::Bury(QTcpSocket* socket, bool gently) {
    socket->disconnect(this);
    if (gently)
        socket->disconnectFromHost();
    else
        socket->abort();
    m_graveyard.push_back(socket);
    if (m_depth == 0) FlushGraveyard();
}

void PeerLink::FlushGraveyard() {
    for (const QPointer<QTcpSocket>& socket : m_graveyard) {
        if (!socket) continue;
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            socket->deleteLater();
            continue;
        }
        // What was written still reaches the peer: the socket lives on until it is closed, or a few
        // seconds have passed.
        socket->setParent(nullptr);
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(5000, socket, &QObject::deleteLater);
    }
    m_graveyard.clear();
}

void PeerLink::DisposeLater() {
    Close();
    if (m_depth > 0)
        m_disposeRequested = true;
    else
        deleteLater();
}

PeerLink::PeerLink(SessionSetup setup, QObject* parent) : QObject(parent), m_session(std::move(setup)) {
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(kSettleMs);
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        const Busy busy(this);
        Deliver(m_parser.Flush());
    });
    m_paceTimer.setSingleShot(true);
    m_paceTimer.setInterval(kPaceMs);
    connect(&m_paceTimer, &QTimer::timeout, this, &PeerLink::WriteWaiting);
}

PeerLink::~PeerLink() {
    Close();
    FlushGraveyard();
}

bool PeerLink::Host(quint16 port) {
    if (m_server || m_socket) return false;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        const Busy busy(this);
        AcceptCandidates();
    });
    if (!m_server->listen(QHostAddress::AnyIPv4, port)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

quint16 PeerLink::listeningPort() const { return m_server ? m_server->serverPort() : 0; }

void PeerLink::Join(const QString& address, quint16 port) {
    if (m_server || m_socket) return;
    m_socketErrorSeen = false;
    auto* socket = new QTcpSocket(this);
    Attach(socket);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket != m_socket) return;
        const Busy busy(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        for (const SessionAction& action : m_session.Connected()) Act(action);
    });
    socket->connectToHost(address, port);
}

bool PeerLink::IsOpen() const { return (m_server && m_server->isListening()) || m_socket; }

void PeerLink::Close() {
    // What the game has said still goes, without the pause: the peer is about to see the connection end.
    m_paceTimer.stop();
    while (!m_outbox.empty()) {
        WriteNow(m_outbox.front().bytes, false);
        m_outbox.pop_front();
    }
    ++m_connectionNumber;
    m_settleTimer.stop();
    while (!m_candidates.empty()) DropCandidate(m_candidates.front());
    if (m_socket) Bury(m_socket, true);
    m_socket = nullptr;
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

void PeerLink::AcceptCandidates() {
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (HandshakeState() != HandshakeStage::Waiting || m_socket) {
            Bury(socket, false);
            continue;
        }
        if (m_candidates.size() >= kMaxCandidates) DropCandidate(m_candidates.front());
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* candidate = new Candidate(socket, m_candidateTimeoutMs, this);
        m_candidates.push_back(candidate);
        connect(socket, &QTcpSocket::readyRead, candidate, [this, candidate] {
            const Busy busy(this);
            OnCandidateRead(candidate);
        });
        connect(socket, &QTcpSocket::disconnected, candidate, [this, candidate] {
            const Busy busy(this);
            OnCandidateEnded(candidate);
        });
        connect(socket, &QTcpSocket::errorOccurred, candidate, [this, candidate, socket](QAbstractSocket::SocketError) {
            const Busy busy(this);
            if (socket->state() == QAbstractSocket::UnconnectedState) OnCandidateEnded(candidate);
        });
        connect(&candidate->settle, &QTimer::timeout, candidate, [this, candidate] {
            const Busy busy(this);
            DeliverFromCandidate(candidate, candidate->parser.Flush());
        });
        connect(&candidate->deadline, &QTimer::timeout, candidate, [this, candidate] {
            const Busy busy(this);
            if (IsCandidate(candidate)) DropCandidate(candidate);
        });
        candidate->deadline.start();
        // Bytes that came while the connection waited in the queue are read now.
        if (socket->bytesAvailable() > 0)
            QTimer::singleShot(0, candidate, [this, candidate] {
                const Busy busy(this);
                OnCandidateRead(candidate);
            });
    }
}

bool PeerLink::IsCandidate(const Candidate* candidate) const {
    return std::find(m_candidates.begin(), m_candidates.end(), candidate) != m_candidates.end();
}

void PeerLink::OnCandidateRead(Candidate* candidate) {
    if (!IsCandidate(candidate) || !candidate->socket) return;
    const QByteArray data = candidate->socket->readAll();
    DeliverFromCandidate(
        candidate, candidate->parser.Feed(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))));
    if (IsCandidate(candidate)) {
        if (candidate->parser.HasPending())
            candidate->settle.start();
        else
            candidate->settle.stop();
    } else if (m_socket && m_parser.HasPending()) {
        // It has become the game's connection with a text still open after its request.
        m_settleTimer.start();
    }
}

void PeerLink::OnCandidateEnded(Candidate* candidate) {
    if (!IsCandidate(candidate)) return;
    QTcpSocket* socket = candidate->socket;
    // A request sent just before the connection ended is still read, as the game's connection reads its rest.
    if (socket && socket->bytesAvailable() > 0) {
        const QByteArray rest = socket->readAll();
        DeliverFromCandidate(candidate, candidate->parser.Feed(
                                            std::string_view(rest.constData(), static_cast<std::size_t>(rest.size()))));
    }
    if (IsCandidate(candidate)) DeliverFromCandidate(candidate, candidate->parser.Flush());
    if (IsCandidate(candidate)) {
        DropCandidate(candidate);
        return;
    }
    // It won with what it sent last, and has ended since.
    if (socket && m_socket == socket) OnSocketEnded();
}

void PeerLink::DeliverFromCandidate(Candidate* candidate, const std::vector<PeerEvent>& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PeerEvent& event = events[i];
        if (event.kind != PeerEvent::Kind::Overflow) emit traffic(false, Readable(event.text));
        if (!IsCandidate(candidate)) return;
        const std::vector<SessionAction> actions = m_session.Receive(event);
        const bool won = std::any_of(actions.begin(), actions.end(), [](const SessionAction& action) {
            return action.kind == SessionAction::Kind::Started;
        });
        if (!won) {
            // Anything but a valid request: another version or game, a chat line, garbage, a stream beyond the
            // cap.
            DropCandidate(candidate);
            return;
        }
        Promote(candidate);
        const unsigned number = m_connectionNumber;
        for (const SessionAction& action : actions) {
            Act(action);
            if (number != m_connectionNumber) return;
        }
        // What the guest sent right after its request belongs to the game.
        Deliver(std::vector<PeerEvent>(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end()));
        return;
    }
}

void PeerLink::Promote(Candidate* candidate) {
    QTcpSocket* socket = candidate->socket;
    m_parser = std::move(candidate->parser);
    ForgetCandidate(candidate);
    // The first valid request wins: the others waiting beside it are closed.
    while (!m_candidates.empty()) DropCandidate(m_candidates.front());
    m_socket = socket;
    Watch(socket);
}

void PeerLink::ForgetCandidate(Candidate* candidate) {
    candidate->settle.stop();
    candidate->deadline.stop();
    if (candidate->socket) candidate->socket->disconnect(candidate);
    m_candidates.erase(std::find(m_candidates.begin(), m_candidates.end(), candidate));
    candidate->deleteLater();
}

void PeerLink::DropCandidate(Candidate* candidate) {
    QTcpSocket* socket = candidate->socket;
    ForgetCandidate(candidate);
    if (socket) Bury(socket, false);
}

void PeerLink::Attach(QTcpSocket* socket) {
    m_socket = socket;
    m_parser = StreamParser{};
    Watch(socket);
}

void PeerLink::Watch(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket != m_socket) return;
        const Busy busy(this);
        OnReadyRead();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket != m_socket) return;
        const Busy busy(this);
        OnSocketEnded();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        if (socket != m_socket) return;
        const Busy busy(this);
        // The error itself is not reported; a connection that is gone is handled like a disconnect.
        if (HandshakeState() != HandshakeStage::Done || socket->state() == QAbstractSocket::UnconnectedState)
            OnSocketEnded();
    });
}

void PeerLink::OnReadyRead() {
    const QByteArray data = m_socket->readAll();
    const unsigned number = m_connectionNumber;
    Deliver(m_parser.Feed(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))));
    if (number != m_connectionNumber) return;
    if (m_parser.HasPending())
        m_settleTimer.start();
    else
        m_settleTimer.stop();
}

void PeerLink::OnSocketEnded() {
    // What the peer sent before it went is still the game: read it all first.
    const unsigned number = m_connectionNumber;
    if (m_socket && m_socket->bytesAvailable() > 0) {
        const QByteArray rest = m_socket->readAll();
        Deliver(m_parser.Feed(std::string_view(rest.constData(), static_cast<std::size_t>(rest.size()))));
        if (number != m_connectionNumber) return;
    }
    Deliver(m_parser.Flush());
    if (number != m_connectionNumber) return;
    EndConnection();
}

void PeerLink::Deliver(const std::vector<PeerEvent>& events) {
    const unsigned number = m_connectionNumber;
    for (const PeerEvent& event : events) {
        if (event.kind != PeerEvent::Kind::Overflow) emit traffic(false, Readable(event.text));
        if (number != m_connectionNumber) return;
        for (const SessionAction& action : m_session.Receive(event)) {
            Act(action);
            if (number != m_connectionNumber) return;
        }
    }
}

void PeerLink::Act(const SessionAction& action) {
    using Kind = SessionAction::Kind;
    switch (action.kind) {
        case Kind::Send: Write(action.text, true); break;
        case Kind::Started:
            if (m_server) {
                // The game has its connection: nobody else gets in.
                m_server->close();
                while (m_server->hasPendingConnections()) {
                    Bury(m_server->nextPendingConnection(), false);
                }
            }
            emit started(QString::fromStdString(action.name), action.rating.has_value(), action.rating.value_or(0.0));
            break;
        case Kind::Drop: break;  // only a candidate is dropped, before it has become the game's connection
        case Kind::Close: EndConnection(); break;
        case Kind::Chat: emit chatReceived(QString::fromStdString(action.text)); break;
        case Kind::Step: emit stepReceived(action.step); break;
        case Kind::TimeReport: emit timeReportReceived(action.seconds.has_value(), action.seconds.value_or(0.0)); break;
        case Kind::Control: emit controlReceived(action.control); break;
        case Kind::Ignored: break;
    }
}

void PeerLink::EndConnection() {
    const HandshakeStage handshake = HandshakeState();
    ++m_connectionNumber;
    m_settleTimer.stop();
    // The peer is gone: nothing that waited can reach it.
    m_paceTimer.stop();
    m_outbox.clear();
    if (m_socket) Bury(m_socket, true);
    m_socket = nullptr;
    if (handshake == HandshakeStage::Done) {
        emit disconnected();
    } else {
        m_socketErrorSeen = true;
        emit socketError();
    }
}

void PeerLink::Write(const std::string& bytes, bool text) {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) return;
    if (m_paceTimer.isActive()) {
        m_outbox.push_back({bytes, text});
        return;
    }
    WriteNow(bytes, text);
}

void PeerLink::WriteNow(const std::string& bytes, bool text) {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) return;
    m_socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (text) m_paceTimer.start();
    emit traffic(true, Readable(bytes));
}

void PeerLink::WriteWaiting() {
    const Busy busy(this);
    while (!m_outbox.empty() && !m_paceTimer.isActive()) {
        const Outgoing next = m_outbox.front();
        m_outbox.pop_front();
        WriteNow(next.bytes, next.text);
    }
}

void PeerLink::SendStep(const Step& step) { Write(StepMessage(step), false); }
void PeerLink::SendTimeReport(double seconds) { Write(TimeReportMessage(seconds), false); }
void PeerLink::SendControl(Control control) { Write(ControlMessage(control), false); }

void PeerLink::SendChat(const QString& text) {
    if (text.isEmpty()) return;
    Write(ChatMessage(text.toStdString()), true);
}

}  // namespace korvel
