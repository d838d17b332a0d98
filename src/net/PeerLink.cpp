#include "net/PeerLink.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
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
    m_candidateTimer.setSingleShot(true);
    m_candidateTimer.setInterval(kCandidateTimeoutMs);
    connect(&m_candidateTimer, &QTimer::timeout, this, [this] {
        const Busy busy(this);
        if (HandshakeState() == 1) DropCandidate();
    });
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
        if (!m_socket) TakeNextCandidate();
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
    m_candidateTimer.stop();
    m_settleTimer.stop();
    if (m_socket) Bury(m_socket, true);
    m_socket = nullptr;
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

void PeerLink::TakeNextCandidate() {
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (HandshakeState() != 1) {
            Bury(socket, false);
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Attach(socket);
        m_candidateTimer.start();
        // Bytes that came while the connection waited in the queue are read now.
        if (socket->bytesAvailable() > 0)
            QTimer::singleShot(0, socket, [this, socket] {
                if (socket != m_socket) return;
                const Busy busy(this);
                OnReadyRead();
            });
        return;
    }
}

void PeerLink::DropCandidate() {
    ++m_connectionNumber;
    m_candidateTimer.stop();
    m_settleTimer.stop();
    m_paceTimer.stop();
    m_outbox.clear();
    if (m_socket) Bury(m_socket, false);
    m_socket = nullptr;
    m_parser = StreamParser{};
    TakeNextCandidate();
}

void PeerLink::Attach(QTcpSocket* socket) {
    m_socket = socket;
    m_parser = StreamParser{};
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
        if (HandshakeState() != 2 || socket->state() == QAbstractSocket::UnconnectedState) OnSocketEnded();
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
                m_candidateTimer.stop();
                m_server->close();
                while (m_server->hasPendingConnections()) {
                    Bury(m_server->nextPendingConnection(), false);
                }
            }
            emit started(QString::fromStdString(action.name), action.rating.has_value(), action.rating.value_or(0.0));
            break;
        case Kind::Drop: DropCandidate(); break;
        case Kind::Close: EndConnection(); break;
        case Kind::Chat: emit chatReceived(QString::fromStdString(action.text)); break;
        case Kind::Step: emit stepReceived(action.step); break;
        case Kind::TimeReport: emit timeReportReceived(action.seconds.has_value(), action.seconds.value_or(0.0)); break;
        case Kind::Control: emit controlReceived(action.control); break;
        case Kind::Ignored: break;
    }
}

void PeerLink::EndConnection() {
    const int handshake = HandshakeState();
    if (m_server && handshake == 1) {
        DropCandidate();
        return;
    }
    ++m_connectionNumber;
    m_candidateTimer.stop();
    m_settleTimer.stop();
    // The peer is gone: nothing that waited can reach it.
    m_paceTimer.stop();
    m_outbox.clear();
    if (m_socket) Bury(m_socket, true);
    m_socket = nullptr;
    if (handshake == 2) {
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
