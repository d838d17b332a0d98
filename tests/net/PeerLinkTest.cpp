#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "net/OwnAddresses.h"
#include "net/PeerLink.h"
#include "net/Protocol.h"

using namespace korvel;

namespace {

SessionSetup SetupFor(NetRoleCode role, const char* name) {
    SessionSetup setup;
    setup.role = role;
    setup.ownName = name;
    return setup;
}

// Everything a link reports, in order, as short lines.
struct Journal {
    QStringList lines;
    void Watch(PeerLink& link) {
        QObject::connect(&link, &PeerLink::started,
                         [this](const QString& name, bool, double) { lines << QStringLiteral("started ") + name; });
        QObject::connect(&link, &PeerLink::stepReceived, [this](const Step& s) {
            lines << QStringLiteral("step %1,%2-%3,%4").arg(s.fromRow).arg(s.fromCol).arg(s.toRow).arg(s.toCol);
        });
        QObject::connect(&link, &PeerLink::timeReportReceived, [this](bool readable, double seconds) {
            lines << (readable ? QStringLiteral("report %1").arg(seconds) : QStringLiteral("report ?"));
        });
        QObject::connect(&link, &PeerLink::controlReceived, [this](Control c) {
            lines << QStringLiteral("control ") + QString::fromLatin1(ControlName(c));
        });
        QObject::connect(&link, &PeerLink::chatReceived,
                         [this](const QString& t) { lines << QStringLiteral("chat ") + t; });
        QObject::connect(&link, &PeerLink::disconnected, [this] { lines << QStringLiteral("disconnected"); });
        QObject::connect(&link, &PeerLink::socketError, [this] { lines << QStringLiteral("error"); });
    }
};

// A raw connection that says exactly what the test tells it to.
QTcpSocket* RawPeer(QObject* parent, quint16 port) {
    auto* socket = new QTcpSocket(parent);
    socket->connectToHost(QStringLiteral("127.0.0.1"), port);
    socket->waitForConnected(3000);
    return socket;
}

// A one-request HTTP server answering with `body` and `status`.
class HttpFixture : public QTcpServer {
public:
    HttpFixture(QByteArray status, QByteArray body) : m_status(std::move(status)), m_body(std::move(body)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                requests << s->readAll();
                s->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                         QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                s->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/club/my-address").arg(serverPort())); }
    QList<QByteArray> requests;

private:
    QByteArray m_status, m_body;
};

}  // namespace

class PeerLinkTest : public QObject {
    Q_OBJECT
private slots:
    void handshakeThenMessagesInOrder() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        PeerLink client(SetupFor(NetRoleCode::Client, "Guest2"));
        Journal atServer, atClient;
        atServer.Watch(server);
        atClient.Watch(client);
        QVERIFY(server.Host(0));
        client.Join(QStringLiteral("127.0.0.1"), server.listeningPort());
        QTRY_COMPARE(atClient.lines, QStringList{QStringLiteral("started Host1")});
        QCOMPARE(atServer.lines, QStringList{QStringLiteral("started Guest2")});
        QCOMPARE(server.HandshakeState(), HandshakeStage::Done);
        QCOMPARE(client.HandshakeState(), HandshakeStage::Done);

        // The last step, the report and a chat line leave at once and arrive as three messages.
        client.SendStep(Step{8, 3, 7, 4});
        client.SendTimeReport(12.4);
        client.SendChat(QStringLiteral("Привет"));
        server.SendControl(Control::DrawOffer);
        QTRY_COMPARE(atServer.lines.size(), 4);
        QCOMPARE(atServer.lines.mid(1), (QStringList{QStringLiteral("step 5,10-6,9"), QStringLiteral("report 12.4"),
                                                     QStringLiteral("chat Привет")}));
        QTRY_COMPARE(atClient.lines.last(), QStringLiteral("control ni1"));
    }

    void theDrainComesBeforeTheDisconnect() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        auto client = std::make_unique<PeerLink>(SetupFor(NetRoleCode::Client, "Guest2"));
        Journal atServer;
        atServer.Watch(server);
        QVERIFY(server.Host(0));
        client->Join(QStringLiteral("127.0.0.1"), server.listeningPort());
        QTRY_COMPARE(client->HandshakeState(), HandshakeStage::Done);
        // A three-jump capture sent and the connection closed straight after.
        client->SendStep(Step{8, 3, 6, 5});
        client->SendStep(Step{6, 5, 4, 7});
        client->SendStep(Step{4, 7, 6, 9});
        client.reset();
        QTRY_COMPARE(atServer.lines.size(), 5);
        QCOMPARE(atServer.lines.mid(1), (QStringList{QStringLiteral("step 5,10-7,8"), QStringLiteral("step 7,8-9,6"),
                                                     QStringLiteral("step 9,6-7,4"), QStringLiteral("disconnected")}));
    }

    void candidatesWithoutAValidRequestAreDropped() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        server.setCandidateTimeoutMs(300);
        Journal atServer;
        atServer.Watch(server);
        QVERIFY(server.Host(0));
        const quint16 port = server.listeningPort();

        // Another version: dropped at once.
        QTcpSocket* old = RawPeer(this, port);
        QSignalSpy oldGone(old, &QTcpSocket::disconnected);
        old->write("vyx2414connect1Old");
        QTRY_COMPARE(oldGone.count(), 1);

        // Silence: dropped after the timeout; a client that comes later is taken.
        QTcpSocket* silent = RawPeer(this, port);
        QSignalSpy silentGone(silent, &QTcpSocket::disconnected);
        QTest::qWait(50);
        QCOMPARE(silentGone.count(), 0);
        QTRY_COMPARE(silentGone.count(), 1);
        QCOMPARE(server.candidateCount(), std::size_t(0));
        PeerLink client(SetupFor(NetRoleCode::Client, "Guest2"));
        client.Join(QStringLiteral("127.0.0.1"), port);
        QTRY_COMPARE(client.HandshakeState(), HandshakeStage::Done);
        QCOMPARE(atServer.lines, QStringList{QStringLiteral("started Guest2")});

        // Nobody else gets in during the game.
        auto* late = new QTcpSocket(this);
        QSignalSpy lateError(late, &QTcpSocket::errorOccurred);
        late->connectToHost(QStringLiteral("127.0.0.1"), port);
        QTRY_COMPARE(lateError.count(), 1);
        QCOMPARE(server.HandshakeState(), HandshakeStage::Done);
    }

    // Anyone can connect to a published table's address and say nothing: the server reads every candidate
    // at once, so the guest behind three silent connections starts at once (one at a time, it waited 10 s
    // for each), and the silent ones are closed when it has won.
    void silentConnectionsDelayNobody() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        Journal atServer;
        atServer.Watch(server);
        QVERIFY(server.Host(0));
        const quint16 port = server.listeningPort();
        QList<QTcpSocket*> silent;
        std::vector<std::unique_ptr<QSignalSpy>> gone;
        for (int i = 0; i < 3; ++i) {
            silent << RawPeer(this, port);
            gone.push_back(std::make_unique<QSignalSpy>(silent.last(), &QTcpSocket::disconnected));
        }
        QTRY_COMPARE(server.candidateCount(), std::size_t(3));

        QElapsedTimer waited;
        waited.start();
        PeerLink guest(SetupFor(NetRoleCode::Client, "Guest2"));
        guest.Join(QStringLiteral("127.0.0.1"), port);
        // A limit far above the pause that completes a request and far below one silent connection's 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(guest.HandshakeState() == HandshakeStage::Done, 5000);
        qInfo("The guest's game started %lld ms after it connected behind three silent connections.",
              static_cast<long long>(waited.elapsed()));
        QCOMPARE(atServer.lines, QStringList{QStringLiteral("started Guest2")});
        for (const auto& spy : gone) QTRY_COMPARE(spy->count(), 1);
        QCOMPARE(server.candidateCount(), std::size_t(0));
        guest.SendStep(Step{8, 3, 7, 4});
        QTRY_COMPARE(atServer.lines.last(), QStringLiteral("step 5,10-6,9"));
    }

    // Two guests ask at once beside a connection that sends garbage: one valid request wins, the other guest
    // is closed before its handshake and the garbage is dropped.
    void theFirstValidRequestWins() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        QVERIFY(server.Host(0));
        QTcpSocket* garbage = RawPeer(this, server.listeningPort());
        QSignalSpy garbageGone(garbage, &QTcpSocket::disconnected);
        garbage->write("GET / HTTP/1.0");
        PeerLink first(SetupFor(NetRoleCode::Client, "First")), second(SetupFor(NetRoleCode::Client, "Second"));
        Journal atFirst, atSecond;
        atFirst.Watch(first);
        atSecond.Watch(second);
        first.Join(QStringLiteral("127.0.0.1"), server.listeningPort());
        second.Join(QStringLiteral("127.0.0.1"), server.listeningPort());
        QTRY_COMPARE(atFirst.lines.size() + atSecond.lines.size(), 2);
        QTest::qWait(100);
        const QStringList both = atFirst.lines + atSecond.lines;
        QCOMPARE(both.size(), 2);
        QVERIFY(both.contains(QStringLiteral("started Host1")));
        QVERIFY(both.contains(QStringLiteral("error")));
        QTRY_COMPARE(garbageGone.count(), 1);
        QCOMPARE(server.HandshakeState(), HandshakeStage::Done);
        QCOMPARE(server.candidateCount(), std::size_t(0));
    }

    // Waiting candidates are bounded: the one that has waited longest makes room for a new one.
    void candidatesAreBounded() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        QVERIFY(server.Host(0));
        QList<QTcpSocket*> silent;
        for (std::size_t i = 0; i < PeerLink::kMaxCandidates; ++i) silent << RawPeer(this, server.listeningPort());
        QTRY_COMPARE(server.candidateCount(), PeerLink::kMaxCandidates);
        QSignalSpy oldestGone(silent.first(), &QTcpSocket::disconnected);
        QSignalSpy nextGone(silent.at(1), &QTcpSocket::disconnected);
        PeerLink guest(SetupFor(NetRoleCode::Client, "Guest2"));
        guest.Join(QStringLiteral("127.0.0.1"), server.listeningPort());
        QTRY_COMPARE(oldestGone.count(), 1);
        QTRY_COMPARE(guest.HandshakeState(), HandshakeStage::Done);
        QCOMPARE(server.HandshakeState(), HandshakeStage::Done);
        QTRY_COMPARE(nextGone.count(), 1);
    }

    // At a plain game a "$" and a number are part of a name.
    void namesWithADollarJoinAPlainGame() {
        for (const char* name : {"Cash$100", "Bob$2"}) {
            PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
            PeerLink client(SetupFor(NetRoleCode::Client, name));
            Journal atServer, atClient;
            atServer.Watch(server);
            atClient.Watch(client);
            QVERIFY(server.Host(0));
            client.Join(QStringLiteral("127.0.0.1"), server.listeningPort());
            QTRY_COMPARE(atClient.lines, QStringList{QStringLiteral("started Host1")});
            QCOMPARE(atServer.lines, QStringList{QStringLiteral("started ") + QString::fromLatin1(name)});
        }
    }

    void aRequestSentByteByByteIsOneRequest() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        Journal atServer;
        atServer.Watch(server);
        QVERIFY(server.Host(0));
        QTcpSocket* raw = RawPeer(this, server.listeningPort());
        for (char c : QByteArray("vyx2415connect1Guest2")) {
            raw->write(&c, 1);
            raw->flush();
            QTest::qWait(5);
        }
        QTRY_COMPARE(atServer.lines, QStringList{QStringLiteral("started Guest2")});
        QTRY_VERIFY(raw->bytesAvailable() > 0);
        QCOMPARE(raw->readAll(), QByteArray("connect2Host1"));

        // A stream of garbage beyond the cap ends the connection.
        raw->write(QByteArray(10000, 'g'));
        QTRY_COMPARE(atServer.lines.last(), QStringLiteral("disconnected"));
    }

    // A peer that reads each arrival as one unit (as the protocol's first programs did) finds the handshake
    // answer and a chat line alone, never glued to the step sent right after them.
    void aTextArrivesAloneBeforeWhatFollowsIt() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        QVERIFY(server.Host(0));
        // The host moves first, the moment the game starts.
        const Step first{8, 3, 7, 4};
        connect(&server, &PeerLink::started, &server, [&server, first] { server.SendStep(first); });
        QTcpSocket* raw = RawPeer(this, server.listeningPort());
        raw->write("vyx2415connect1Guest2");
        // One arrival: what came until the sender has been quiet for a while after its first byte.
        const auto nextUnit = [raw] {
            // The server lives on this thread: the wait serves its events.
            if (!QTest::qWaitFor([raw] { return raw->bytesAvailable() > 0; }, 3000)) return QByteArray();
            QTest::qWait(120);
            return raw->readAll();
        };
        const QByteArray step = QByteArray::fromStdString(StepMessage(first));
        QCOMPARE(nextUnit(), QByteArray("connect2Host1"));
        QCOMPARE(nextUnit(), step);

        struct Case {
            const char* what;
            std::function<void()> send;
            QList<QByteArray> units;
        };
        const Case cases[] = {
            {"a chat line, then a step",
             [&] {
                 server.SendChat(QStringLiteral("Hello"));
                 server.SendStep(first);
             },
             {QByteArray("sHello"), step}},
            {"two chat lines and a surrender",
             [&] {
                 server.SendChat(QStringLiteral("Good"));
                 server.SendChat(QStringLiteral("game"));
                 server.SendControl(Control::Surrender);
             },
             {QByteArray("sGood"), QByteArray("sgame"), QByteArray::fromStdString(ControlMessage(Control::Surrender))}},
            {"game messages go out together",
             [&] {
                 server.SendStep(first);
                 server.SendTimeReport(12.4);
             },
             {step + QByteArray::fromStdString(TimeReportMessage(12.4))}},
        };
        for (const Case& c : cases) {
            QTest::qWait(PeerLink::kPaceMs + 50);  // the last case's pause is over
            c.send();
            for (const QByteArray& unit : c.units) QVERIFY2(nextUnit() == unit, c.what);
            QVERIFY2(server.waitingToGo() == 0, c.what);
        }
    }

    // Closing writes what waited for its pause: the steps of a last move are never lost behind a chat line.
    void closingSendsWhatWaits() {
        PeerLink server(SetupFor(NetRoleCode::Server, "Host1"));
        QVERIFY(server.Host(0));
        QTcpSocket* raw = RawPeer(this, server.listeningPort());
        raw->write("vyx2415connect1Guest2");
        QTRY_COMPARE(server.HandshakeState(), HandshakeStage::Done);
        QTest::qWait(PeerLink::kPaceMs + 50);  // the handshake answer's pause is over
        server.SendChat(QStringLiteral("Bye"));
        server.SendStep(Step{8, 3, 7, 4});
        QCOMPARE(server.waitingToGo(), std::size_t(1));
        server.Close();
        QByteArray all;
        QTRY_VERIFY((all += raw->readAll()).endsWith(QByteArray::fromStdString(StepMessage(Step{8, 3, 7, 4}))));
        QVERIFY(all.contains("sBye"));
    }

    void aRefusedConnectionIsASocketError() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        PeerLink client(SetupFor(NetRoleCode::Client, "Guest2"));
        Journal atClient;
        atClient.Watch(client);
        client.Join(QStringLiteral("127.0.0.1"), port);
        QTRY_COMPARE(atClient.lines, QStringList{QStringLiteral("error")});
        QVERIFY(client.SocketErrorSeen());
        QVERIFY(!client.IsOpen());
    }

    void aPortInUseCannotBeHosted() {
        PeerLink first(SetupFor(NetRoleCode::Server, "A")), second(SetupFor(NetRoleCode::Server, "B"));
        QVERIFY(first.Host(0));
        QVERIFY(!second.Host(first.listeningPort()));
    }

    void publicAddressFromTheClubServer() {
        struct Case {
            QByteArray status, body;
            QString expected;
        } cases[] = {
            {"200 OK", "203.0.113.7\r\n", QStringLiteral("203.0.113.7")},
            {"200 OK", "\n198.51.100.20", QStringLiteral("198.51.100.20")},
            {"200 OK", "<html>not an address</html>", QString()},
            {"404 Not Found", "203.0.113.7", QString()},
        };
        for (const Case& c : cases) {
            HttpFixture fixture(c.status, c.body);
            PublicAddressFetch fetch;
            QSignalSpy done(&fetch, &PublicAddressFetch::finished);
            fetch.Start(fixture.url());
            QTRY_COMPARE(done.count(), 1);
            QCOMPARE(done.at(0).at(0).toString(), c.expected);
            QCOMPARE(fixture.requests.size(), 1);
            QVERIFY(fixture.requests[0].startsWith("GET /club/my-address "));
        }
        // Nobody listening: empty.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/club/my-address").arg(gone.serverPort()));
        gone.close();
        PublicAddressFetch fetch;
        QSignalSpy done(&fetch, &PublicAddressFetch::finished);
        fetch.Start(url);
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(done.at(0).at(0).toString().isEmpty());
    }

    void ownAddressesLeaveLoopbackOut() {
        const QStringList addresses = ListOwnAddresses();
        QVERIFY(addresses.size() <= kOwnAddressBoxes);
        for (const QString& a : addresses) {
            QVERIFY2(!a.startsWith(QStringLiteral("127.")), qPrintable(a));
            QVERIFY(QHostAddress(a).protocol() == QAbstractSocket::IPv4Protocol);
        }
    }
};

QTEST_GUILESS_MAIN(PeerLinkTest)
#include "PeerLinkTest.moc"
