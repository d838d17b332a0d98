// The connection window in its network role, under the offscreen platform, against real loopback
// connections: the typing rules and checks, waiting as the server and as the client, the handshake that
// closes the window, the two-stage Cancel, a failed join tried again, the role kept for the next opening and
// the address boxes.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "KorvelAssets.h"
#include "game/ui/TFormPw.h"
#include "net/OwnAddresses.h"
#include "net/PeerLink.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/UiText.h"
#include "texts/GuideTexts.h"

using namespace korvel;

namespace {

// Holds the values the connection window reads and writes back through pointers, so one Kept
// shared by several windows shows what carries over between openings; Setup hands out pointers to
// its own members and a lambda capturing this, so the Kept must outlive every window built from
// it.
struct Kept {
    std::string address = "192.168.0.7";
    std::string port = "5000";
    std::string player = "Ivan";
    int role = 1;  // the role chosen last in the run
    // Counts calls of loadNetHistory: it stays 0 while Confirm fails its checks and becomes 1 once
    // a server wait starts.
    int historyLoads = 0;
    // The endpoint stays an empty URL unless a test passes one; only the own-address test does.
    NetConnectionSetup Setup(const QUrl& endpoint = QUrl()) {
        NetConnectionSetup net;
        net.serverAddress = &address;
        net.serverPort = &port;
        net.playerName = &player;
        net.role = &role;
        net.publicAddressEndpoint = endpoint;
        net.clubSite = QStringLiteral("club.example");
        net.loadNetHistory = [this] { ++historyLoads; };
        return net;
    }
};

// A network game in the given slot; NetRole keeps the GameSetup default until a test changes it.
GameSetup NetState(int slot) {
    GameSetup s;
    s.NetGame = true;
    s.GameSlot = slot;
    return s;
}

// Selecting all first makes the typed keys replace the box's text instead of appending to it, and
// keyClicks goes through the box's typing rules where setText would not.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A port nobody uses: taken from a listener that is then closed.
quint16 NobodysPort() {
    // Port 0 asks the system for any free port; returns 0 if listening fails, so every caller
    // checks port != 0.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::AnyIPv4, 0)) return 0;
    const quint16 port = probe.serverPort();
    // Closing the probe leaves the port free for the window or a PeerLink to listen on.
    probe.close();
    return port;
}

// Setup for the test's own joining side: client role and the name the host should see.
SessionSetup Client(const char* name) {
    SessionSetup setup;
    setup.role = NetRoleCode::Client;
    setup.ownName = name;
    return setup;
}

}  // namespace

class NetConnectionTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any slot, so every window built later finds its assets.
    void initTestCase() { InitKorvelAssets(); }

    void addressCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << QStringLiteral("192.168.0.7") << true;
        QTest::newRow("no range check") << QStringLiteral("999.1.1.1") << true;
        QTest::newRow("empty group") << QStringLiteral("192.168..7") << false;
        QTest::newRow("leading point") << QStringLiteral(".1.2.3") << false;
        QTest::newRow("trailing point") << QStringLiteral("1.2.3.") << false;
        QTest::newRow("three groups") << QStringLiteral("1.2.3") << false;
        QTest::newRow("long group") << QStringLiteral("1234.1.1.1") << false;
    }
    // Runs once per row of addressCheck_data.
    void addressCheck() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsAddressText(text), valid);
    }

    void typingRulesRoleSwitchAndChecks() {
        Kept kept;
        GameSetup s = NetState(kSingleGameSlot);
        TFormPw pw(s, nullptr, kept.Setup(), 0);
        pw.show();
        // A fresh window opens in the role from kept.role (1, the server), with the name and port
        // from Kept and the address box disabled and empty.
        QCOMPARE(pw.nameEdit()->text(), QStringLiteral("Ivan"));
        QCOMPARE(pw.againEdit()->text(), QStringLiteral("5000"));
        QVERIFY(pw.serverItem()->isChecked());
        QCOMPARE(pw.chosen().NetRole, 1);
        QVERIFY(!pw.passwordEdit()->isEnabled());
        QVERIFY(pw.passwordEdit()->text().isEmpty());

        // Choosing the client enables the address box and fills it from kept.address.
        QTest::mouseClick(pw.clientItem(), Qt::LeftButton);
        QCOMPARE(pw.chosen().NetRole, 2);
        QVERIFY(pw.passwordEdit()->isEnabled());
        QCOMPARE(pw.passwordEdit()->text(), QStringLiteral("192.168.0.7"));
        // Letters are refused in the address, anything but digits in the port.
        QTest::keyClicks(pw.passwordEdit(), QStringLiteral("x"));
        QCOMPARE(pw.passwordEdit()->text(), QStringLiteral("192.168.0.7"));
        // The typed address is written back into kept.address at once, not only on Confirm.
        Type(pw.passwordEdit(), QStringLiteral("10.0.0.2"));
        QCOMPARE(kept.address, std::string("10.0.0.2"));
        QTest::keyClicks(pw.againEdit(), QStringLiteral("a"));
        QCOMPARE(pw.againEdit()->text(), QStringLiteral("5000"));
        // Leaving the client role empties the box; coming back restores the address typed last.
        QTest::mouseClick(pw.serverItem(), Qt::LeftButton);
        QVERIFY(pw.passwordEdit()->text().isEmpty());
        QTest::mouseClick(pw.clientItem(), Qt::LeftButton);
        QCOMPARE(pw.passwordEdit()->text(), QStringLiteral("10.0.0.2"));

        // Each case breaks one field; the ports show that empty, 0 and 70000 are all refused.
        struct Case {
            QString name, address, port, message;
        } cases[] = {
            {QString(), QStringLiteral("10.0.0.2"), QStringLiteral("5000"), Tx(kTxtIncorrectName)},
            {QStringLiteral("Ann"), QStringLiteral("10.0.0"), QStringLiteral("5000"), Tx(kTxtIncorrectIpAddress)},
            {QStringLiteral("Ann"), QStringLiteral("10.0.0.2"), QString(), Tx(kTxtIncorrectPort)},
            {QStringLiteral("Ann"), QStringLiteral("10.0.0.2"), QStringLiteral("0"), Tx(kTxtIncorrectPort)},
            {QStringLiteral("Ann"), QStringLiteral("10.0.0.2"), QStringLiteral("70000"), Tx(kTxtIncorrectPort)},
        };
        // setText bypasses the typing rules, so each broken value actually reaches Confirm's
        // checks.
        for (const Case& c : cases) {
            pw.nameEdit()->setText(c.name);
            pw.passwordEdit()->setText(c.address);
            pw.againEdit()->setText(c.port);
            pw.Confirm();
            QCOMPARE(pw.messageLabel()->text(), c.message);
            QVERIFY(pw.messageLabel()->isVisible());
            // A failed check starts no wait and leaves Ok usable for the next try.
            QVERIFY(!pw.ConnectPending());
            QVERIFY(pw.okButton()->isEnabled());
        }
        // No Confirm passed its checks, so the history was never loaded.
        QCOMPARE(kept.historyLoads, 0);
    }

    void serverWaitsAndTheHandshakeClosesTheWindow() {
        const quint16 port = NobodysPort();
        QVERIFY(port != 0);

        Kept kept;
        kept.port = std::to_string(port);
        GameSetup s = NetState(kSingleGameSlot);
        TFormPw pw(s, nullptr, kept.Setup(), 0);
        QSignalSpy closed(&pw, &QDialog::accepted);
        pw.show();
        // A 14-character name: the window keeps its first 10, "Host Playe", both in chosen() and
        // in kept.player.
        pw.nameEdit()->setText(QStringLiteral("Host Player 12"));
        pw.Confirm();
        QVERIFY(pw.ConnectPending());
        QCOMPARE(pw.messageLabel()->text(), Tx(kTxtWaitingForContender));
        QVERIFY(!pw.okButton()->isEnabled());
        QCOMPARE(pw.chosen().OwnName, std::string("Host Playe"));
        QCOMPARE(kept.player, std::string("Host Playe"));
        QCOMPARE(kept.historyLoads, 1);
        // The server listens on the port from Kept.
        QCOMPARE(pw.listeningPort(), port);

        // The guest joins over loopback; the window is accepted only once the handshake with it
        // finishes.
        PeerLink guest(Client("Guest2"));
        QSignalSpy guestStarted(&guest, &PeerLink::started);
        guest.Join(QStringLiteral("127.0.0.1"), port);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(pw.chosen().StartConfirmed);
        QCOMPARE(pw.chosen().OpponentName, std::string("Guest2"));
        QTRY_COMPARE(guestStarted.count(), 1);
        // The guest learns the host's name already cut to 10 characters.
        QCOMPARE(guestStarted.at(0).at(0).toString(), QStringLiteral("Host Playe"));
        // TakeLink hands the finished link over once; a second call returns null.
        std::unique_ptr<PeerLink> link = pw.TakeLink();
        QVERIFY(link);
        QCOMPARE(link->HandshakeState(), HandshakeStage::Done);
        QVERIFY(!pw.TakeLink());
    }

    void cancelStopsTheWaitThenCloses() {
        Kept kept;
        // The kept port is replaced below by the text box, so the window listens on what the box
        // says.
        kept.port = "0";
        GameSetup s = NetState(kSingleGameSlot);
        TFormPw pw(s, nullptr, kept.Setup(), 0);
        QSignalSpy rejected(&pw, &QDialog::rejected);
        pw.show();
        const quint16 port = NobodysPort();
        QVERIFY(port != 0);
        pw.againEdit()->setText(QString::number(port));
        pw.Confirm();
        QVERIFY(pw.ConnectPending());
        // The first Cancel only stops the wait: the window stays open, Ok enabled, the message
        // hidden.
        pw.Cancel();
        QVERIFY(!pw.ConnectPending());
        QVERIFY(pw.isVisible());
        QVERIFY(pw.okButton()->isEnabled());
        QVERIFY(!pw.messageLabel()->isVisible());
        // The port is free again.
        QTcpServer again;
        // Listening on the same port succeeds, which shows the first Cancel released the window's
        // listener.
        QVERIFY(again.listen(QHostAddress::AnyIPv4, port));
        again.close();
        // With nothing waiting, Cancel now closes the window by rejecting it.
        pw.Cancel();
        QCOMPARE(rejected.count(), 1);
    }

    void clientFindsNoGameThenJoinsOne() {
        // Nobody listens on this port, so every join to it is refused until the host below starts.
        const quint16 port = NobodysPort();
        QVERIFY(port != 0);

        Kept kept;
        kept.port = std::to_string(port);
        kept.address = "127.0.0.1";
        GameSetup s = NetState(kSingleGameSlot);
        TFormPw pw(s, nullptr, kept.Setup(), 0);
        QSignalSpy accepted(&pw, &QDialog::accepted);
        pw.show();
        QTest::mouseClick(pw.clientItem(), Qt::LeftButton);
        pw.Confirm();
        QVERIFY(pw.ConnectPending());
        QVERIFY(!pw.okButton()->isEnabled());
        // The refusal is said as soon as it comes, and the window is usable again at once: Ok enabled,
        // nothing waiting, the role, the address and the port as they were.
        QTRY_COMPARE_WITH_TIMEOUT(pw.messageLabel()->text(), Tx(kTxtNoAccessibleGames), 3000);
        QVERIFY(pw.messageLabel()->isVisible());
        QVERIFY(pw.okButton()->isEnabled());
        QVERIFY(!pw.ConnectPending());
        QVERIFY(pw.isVisible());
        QVERIFY(pw.clientItem()->isChecked());
        QCOMPARE(pw.chosen().NetRole, 2);
        QCOMPARE(pw.passwordEdit()->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(pw.passwordEdit()->isEnabled());
        QCOMPARE(pw.againEdit()->text(), QString::number(port));
        // Tried again at once, still nobody there.
        pw.Confirm();
        QVERIFY(pw.ConnectPending());
        QTRY_VERIFY_WITH_TIMEOUT(pw.okButton()->isEnabled(), 3000);
        QCOMPARE(pw.messageLabel()->text(), Tx(kTxtNoAccessibleGames));

        // A real host now listens on the port, so the third Confirm joins it and the dialog is
        // accepted.
        SessionSetup hostSetup;
        hostSetup.role = NetRoleCode::Server;
        hostSetup.ownName = "Host1";
        PeerLink host(hostSetup);
        QVERIFY(host.Host(port));
        pw.Confirm();
        QTRY_COMPARE(accepted.count(), 1);
        QCOMPARE(pw.chosen().OpponentName, std::string("Host1"));
        QCOMPARE(pw.chosen().NetRole, 2);
        QVERIFY(pw.TakeLink());
        // The address used for the successful join stays in Kept for later openings.
        QCOMPARE(kept.address, std::string("127.0.0.1"));
    }

    // Reopened in the same run, the window comes back in the role chosen last, the client's address in
    // its box.
    void theRoleIsKeptForTheNextOpening() {
        // One Kept serves all three windows below, carrying the role between them.
        const quint16 port = NobodysPort();
        QVERIFY(port != 0);
        Kept kept;
        kept.port = std::to_string(port);
        kept.address = "127.0.0.1";
        GameSetup s = NetState(kSingleGameSlot);
        {
            TFormPw pw(s, nullptr, kept.Setup(), 0);
            QSignalSpy rejected(&pw, &QDialog::rejected);
            pw.show();
            // The first opening is the server's because kept.role starts at 1.
            QVERIFY(pw.serverItem()->isChecked());
            QTest::mouseClick(pw.clientItem(), Qt::LeftButton);
            pw.Confirm();
            // After the refused join nothing waits, so a single Cancel closes the window.
            QTRY_COMPARE_WITH_TIMEOUT(pw.messageLabel()->text(), Tx(kTxtNoAccessibleGames), 3000);
            // Nothing waits any more: Cancel closes.
            pw.Cancel();
            QCOMPARE(rejected.count(), 1);
        }
        // The caller's start failed and forgot the role of the game.
        s.NetRole = 0;
        {
            // With s.NetRole 0 the role still comes from kept.role, which the earlier click set to
            // 2, so this window opens as client with the kept address and port.
            TFormPw pw(s, nullptr, kept.Setup(), 0);
            pw.show();
            QVERIFY(pw.clientItem()->isChecked());
            QCOMPARE(pw.chosen().NetRole, 2);
            QVERIFY(pw.passwordEdit()->isEnabled());
            QCOMPARE(pw.passwordEdit()->text(), QStringLiteral("127.0.0.1"));
            QCOMPARE(pw.againEdit()->text(), QString::number(port));
            // Back to the server: the next opening is the server's.
            QTest::mouseClick(pw.serverItem(), Qt::LeftButton);
        }
        // The click on the server item in the previous window reached kept.role, so this one opens
        // as server with an empty address box.
        TFormPw pw(s, nullptr, kept.Setup(), 0);
        pw.show();
        QVERIFY(pw.serverItem()->isChecked());
        QCOMPARE(pw.chosen().NetRole, 1);
        QVERIFY(pw.passwordEdit()->text().isEmpty());
    }

    void ownAddressesWithTheClubsAnswerAndLoopback() {
        QTcpServer club;
        QVERIFY(club.listen(QHostAddress::LocalHost, 0));
        connect(&club, &QTcpServer::newConnection, &club, [&club] {
            QTcpSocket* c = club.nextPendingConnection();
            connect(c, &QTcpSocket::readyRead, c, [c] {
                c->readAll();
                c->write("HTTP/1.1 200 OK\r\nContent-Length: 13\r\nConnection: close\r\n\r\n203.0.113.9\r\n");
                c->disconnectFromHost();
            });
        });
        Kept kept;
        GameSetup s = NetState(kSingleGameSlot);
        // The window asks this local server for its public address instead of a real service.
        TFormPw pw(s, nullptr, kept.Setup(QUrl(QStringLiteral("http://127.0.0.1:%1/a").arg(club.serverPort()))), 0);
        pw.show();
        // All six address boxes stay hidden until ShowOwnAddresses is called.
        for (int i = 0; i < 6; ++i) QVERIFY(!pw.addressBox(i)->isVisible());
        pw.ShowOwnAddresses();
        // n is the number of local addresses the window can show, at most four: boxes 0..n-1 hold
        // them, box n the internet address and box n+1 loopback; with n = 2, boxes 0 and 1 are
        // local, 2 internet, 3 loopback, and 4 and 5 stay hidden.
        const int n = static_cast<int>(ListOwnAddresses().mid(0, 4).size());
        // Local boxes never show a 127.x address; loopback has its own box.
        for (int i = 0; i < n; ++i) QVERIFY(!pw.addressBox(i)->text().startsWith(QStringLiteral("127.")));
        QCOMPARE(pw.addressBox(n + 1)->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(pw.addressBox(n + 1)->toolTip(), QStringLiteral("Loop"));
        QCOMPARE(pw.addressBox(n)->toolTip(), QStringLiteral("club.example"));
        // The internet box fills only when the club's reply arrives, hence the retrying compare.
        QTRY_COMPARE(pw.addressBox(n)->text(), QStringLiteral("203.0.113.9"));
        for (int i = 0; i < 6; ++i) QCOMPARE(pw.addressBox(i)->isVisible(), i <= n + 1);
        // Every box shown says above it which network its address is for.
        for (int i = 0; i < 6; ++i) QCOMPARE(pw.addressLabel(i)->isVisible(), i <= n + 1);
        for (int i = 0; i < n; ++i) QCOMPARE(pw.addressLabel(i)->text(), Tx(kTxtIpAddressLocal));
        QCOMPARE(pw.addressLabel(n)->text(), Tx(kTxtIpAddressInternet));
        QCOMPARE(pw.addressLabel(n + 1)->text(), Tx(kTxtIpAddressLoop));
        // Each shown label starts at its box's left edge, ends above the box, and the box ends
        // inside the window.
        for (int i = 0; i <= n + 1; ++i) {
            QCOMPARE(pw.addressLabel(i)->x(), pw.addressBox(i)->x());
            QVERIFY(pw.addressLabel(i)->geometry().bottom() < pw.addressBox(i)->y());
            QVERIFY(pw.addressBox(i)->geometry().bottom() < pw.height());
        }
    }
};

// Builds the application and runs every private slot in order, feeding each data-driven slot its
// rows.
QTEST_MAIN(NetConnectionTest)
#include "NetConnectionTest.moc"
