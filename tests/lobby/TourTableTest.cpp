// A table of the online tournament without a window, against a real club server process and over real
// loopback sockets: an owner and a guest meet at a table (found by its number or by its address), the
// table leaves the club's list, both are charged the lost game before the first move and the real result
// replaces it; the owner takes a guest's rating from the handshake; and the bad days: a cancelled table,
// a port in use, an address where nobody plays or a plain network game answers, a table that is gone, and
// the club down.

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "LobbyTestSupport.h"
#include "club/TourRating.h"
#include "game/GameState.h"
#include "lobby/TourTable.h"
#include "net/PeerLink.h"
#include "storage/PlayerSlot.h"

using namespace korvel;
using namespace korvel::test;

namespace {

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

const QString kLoopback = QStringLiteral("127.0.0.1");

// One participant of the tournament, as the lobby leaves him: his club session with the record the club
// keeps, and his table.
struct Seat {
    TVyxTour identity;
    TVyxTour before;  // the record the club kept when the participant sat down
    std::unique_ptr<ClubSession> club;
    std::unique_ptr<TourTable> table;
    QStringList events;  // what the table reported, in order

    Seat(const QString& base, const TVyxTour& p, const TourParticipantRead& read) : identity(p) {
        club = SessionFor(base);
        before = read.record;
        club->Tour().OwnTourRecord = read.record;
        club->Tour().TourLoggedIn = read.code == 0;
        table = std::make_unique<TourTable>(*club);
        QObject::connect(table.get(), &TourTable::opened, [this] { events << QStringLiteral("opened"); });
        QObject::connect(table.get(), &TourTable::joining, [this] { events << QStringLiteral("joining"); });
        QObject::connect(table.get(), &TourTable::failed,
                         [this](TourTableFailure f) { events << QStringLiteral("failed %1").arg(int(f)); });
        QObject::connect(table.get(), &TourTable::started,
                         [this](const QString& name) { events << QStringLiteral("started ") + name; });
        QObject::connect(table.get(), &TourTable::lossCharged,
                         [this](bool stored, double) { events << QStringLiteral("charged %1").arg(stored); });
        QObject::connect(table.get(), &TourTable::settled,
                         [this](bool stored, double) { events << QStringLiteral("settled %1").arg(stored); });
    }
    bool Reported(const QString& event, int ms = 10000) {
        const bool ok = QTest::qWaitFor([&] { return events.contains(event); }, ms);
        if (!ok) qWarning() << "events" << events;
        return ok;
    }
};

QString Failed(TourTableFailure f) { return QStringLiteral("failed %1").arg(int(f)); }

}  // namespace

class TourTableTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    club::ClubLauncher m_server;
    std::unique_ptr<ClubSession> m_club;
    int m_number = 0;

    QString base() const { return m_server.baseUrl(); }

    // A participant registered at the club, seated as the lobby's account check leaves him.
    std::unique_ptr<Seat> Participant(const std::string& nick = {}) {
        const TVyxTour p = test::Participant(nick.empty() ? "t" + std::to_string(++m_number) : nick);
        if (!Register(*m_club, p)) return nullptr;
        return std::make_unique<Seat>(base(), p, ServerRecord(*m_club, p));
    }
    std::array<TVyxTable, 10> Tables() {
        const auto answer = Ask(*m_club, ClubRequest::ReadTourTables, {std::to_string(kClubGameId)});
        return answer ? ReadTourTablesAnswer(*answer, kClubGameId).tables : std::array<TVyxTable, 10>{};
    }
    int Listed(const std::string& nick) {
        const auto tables = Tables();
        for (int i = 0; i < 10; ++i)
            if (tables[i].Nick == nick) return i + 1;
        return 0;
    }
    bool Table(const TVyxTour& p, const std::string& ip, int port) {
        TVyxTable t;
        t.GID = kClubGameId;
        t.Nick = p.Nick;
        t.Key = p.Key;
        t.Rating = p.Rating;
        t.Ip = ip;
        t.Port = port;
        const auto answer = Ask(*m_club, ClubRequest::CreateTourTable, TourTableValues(kClubGameId, t));
        return answer && ReadStatusAnswer(*answer, StatusRule::LastDollarOk);
    }
    void RemoveTable(const TVyxTour& p) {
        (void)Ask(*m_club, ClubRequest::RemoveTourTable, {std::to_string(kClubGameId), p.Nick, p.Key});
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                                            {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                                             m_dir.filePath(QStringLiteral("club.sqlite"))});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
        m_club = SessionFor(base());
    }

    // The owner opens a table, the guest sits down at it; both start on the handshake, the table is gone
    // from the list, both are charged the lost game (one more session, the loss's rating, today's date);
    // the owner wins, and the real result replaces the loss on both sides. The guest settles at once, before
    // the club has answered his charge: his result still follows the loss it replaces.
    void ownerAndGuestPlayAndTheResultReplacesTheLoss_data() {
        QTest::addColumn<bool>("byAddress");
        QTest::newRow("table number") << false;
        QTest::newRow("table address") << true;
    }
    void ownerAndGuestPlayAndTheResultReplacesTheLoss() {
        QFETCH(bool, byAddress);
        auto a = Participant(), b = Participant();
        QVERIFY(a && b);
        const quint16 port = FreePort();
        QVERIFY(a->table->Open(port, "127.0.0.1"));
        QCOMPARE(a->table->state(), TourTableState::Opening);
        QVERIFY(a->table->ConnectPending());
        QVERIFY(a->Reported(QStringLiteral("opened")));
        QCOMPARE(a->table->state(), TourTableState::Waiting);
        QCOMPARE(a->table->listeningPort(), port);
        QCOMPARE(a->table->ownName(), a->identity.Nick);
        const int listed = Listed(a->identity.Nick);
        QVERIFY(listed > 0);
        const TVyxTable entry = Tables()[listed - 1];
        QCOMPARE(entry.Ip, std::string("127.0.0.1"));
        QCOMPARE(entry.Port, int(port));
        QCOMPARE(entry.Rating, 1000.0);

        // The guest loses at once: his result waits for the answer to his charge.
        connect(b->table.get(), &TourTable::started, b->table.get(), [&] { b->table->Settle(ResultLost); });
        if (byAddress)
            b->table->SitAt(kLoopback, port);
        else
            b->table->SitAt(listed);
        QCOMPARE(b->table->state(), TourTableState::Finding);
        QVERIFY(b->Reported(QStringLiteral("joining")));
        QVERIFY(a->Reported(QStringLiteral("started ") + QString::fromStdString(b->identity.Nick)));
        QVERIFY(b->Reported(QStringLiteral("started ") + QString::fromStdString(a->identity.Nick)));
        QCOMPARE(a->table->role(), NetRoleCode::Server);
        QCOMPARE(b->table->role(), NetRoleCode::Client);
        QCOMPARE(a->table->opponentRating(), 1000.0);
        QCOMPARE(b->table->opponentRating(), 1000.0);
        QVERIFY(!a->table->ConnectPending() && !b->table->ConnectPending());
        QVERIFY(a->table->TakeLink() != nullptr);
        QVERIFY(b->table->TakeLink() != nullptr);
        QVERIFY(a->table->TakeLink() == nullptr);  // once

        // The table is gone; both carry the loss, one more session and today's date.
        QTRY_VERIFY(Listed(a->identity.Nick) == 0);
        const int loss = EloRating(1000, 1000, 0.0);
        for (Seat* seat : {a.get(), b.get()}) {
            QVERIFY(seat->Reported(QStringLiteral("charged 1")));
            const TourSeat& tour = seat->club->Tour();
            QCOMPARE(tour.PreGameRating, 1000.0);
            QCOMPARE(tour.OwnTourRecord.Sessions, 1);
            QCOMPARE(tour.OwnTourRecord.Date2, TourToday());
        }
        QCOMPARE(b->club->Tour().OwnTourRecord.Rating, double(loss));
        QTRY_COMPARE(ServerRecord(*m_club, b->identity).record.Sessions, 1);
        QCOMPARE(ServerRecord(*m_club, b->identity).record.Rating, double(loss));
        QCOMPARE(ServerRecord(*m_club, b->identity).record.Date2, TourToday());

        // The guest's result came after his charge's answer. The owner's win counts only once the club has
        // the guest's report of the game's beginning (his charge, seen above), so the owner settles now.
        QVERIFY(b->Reported(QStringLiteral("settled 1")));
        QVERIFY(b->events.indexOf(QStringLiteral("charged 1")) < b->events.indexOf(QStringLiteral("settled 1")));
        QCOMPARE(b->table->state(), TourTableState::Settled);
        a->table->Settle(ResultWon);
        QVERIFY(a->Reported(QStringLiteral("settled 1")));
        QCOMPARE(a->table->state(), TourTableState::Settled);
        const int won = EloRating(1000, 1000, 1.0);
        QCOMPARE(a->club->Tour().OwnTourRecord.Rating, double(won));
        QCOMPARE(b->club->Tour().OwnTourRecord.Rating, double(loss));
        QCOMPARE(ServerRecord(*m_club, a->identity).record.Rating, double(won));
        QCOMPARE(ServerRecord(*m_club, a->identity).record.Sessions, 1);
        QCOMPARE(ServerRecord(*m_club, b->identity).record.Rating, double(loss));
    }

    // A guest's copy sends its rating with the handshake; the owner's loss is charged against it.
    void ownerTakesTheGuestsRatingFromTheHandshake() {
        auto a = Participant();
        QVERIFY(a);
        QVERIFY(a->table->Open(0, "127.0.0.1"));
        QVERIFY(a->Reported(QStringLiteral("opened")));
        PeerLink guest(SessionSetup{NetRoleCode::Client, true, "Guest2", 1234.5});
        guest.Join(kLoopback, a->table->listeningPort());
        QVERIFY(a->Reported(QStringLiteral("started Guest2")));
        QCOMPARE(a->table->opponentRating(), 1234.5);
        QCOMPARE(a->table->opponentName(), QStringLiteral("Guest2"));
        QVERIFY(a->Reported(QStringLiteral("charged 1")));
        const TVyxTour charged = WithProvisionalTourLoss(a->before, 1234.5, TourToday());
        QCOMPARE(charged.Rating, double(EloRating(1000, 1234, 0.0)));
        QCOMPARE(a->club->Tour().OwnTourRecord.Rating, charged.Rating);
        const TourParticipantRead read = ServerRecord(*m_club, a->identity);
        QCOMPARE(read.record.Rating, charged.Rating);
        QCOMPARE(read.record.Sessions, 1);
        QTRY_VERIFY(Listed(a->identity.Nick) == 0);
    }

    // Cancel takes the own table off the list and closes the port; nothing is recorded. Destroying a
    // waiting table does the same.
    void cancelTakesTheTableOffTheList_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("cancel") << false;
        QTest::newRow("destroyed") << true;
    }
    void cancelTakesTheTableOffTheList() {
        QFETCH(bool, destroy);
        auto a = Participant();
        QVERIFY(a);
        QVERIFY(a->table->Open(0, "127.0.0.1"));
        QVERIFY(a->Reported(QStringLiteral("opened")));
        QVERIFY(Listed(a->identity.Nick) > 0);
        QVERIFY(a->table->listeningPort() != 0);
        if (destroy) {
            a->table.reset();
        } else {
            bool removed = false;
            a->table->Cancel([&] { removed = true; });
            QCOMPARE(a->table->state(), TourTableState::Closed);
            QVERIFY(!a->table->ConnectPending());
            QCOMPARE(a->table->listeningPort(), quint16(0));
            QTRY_VERIFY(removed);
        }
        QTRY_VERIFY(Listed(a->identity.Nick) == 0);
        const TourParticipantRead read = ServerRecord(*m_club, a->identity);
        QCOMPARE(read.record.Sessions, 0);
        QCOMPARE(read.record.Rating, 1000.0);
    }

    // The club session goes before a waiting table (both belong to a window that closes): the table closes
    // its port and sends nothing through the session that is gone.
    void sessionGoneBeforeTheTable() {
        auto a = Participant();
        QVERIFY(a);
        QVERIFY(a->table->Open(0, "127.0.0.1"));
        QVERIFY(a->Reported(QStringLiteral("opened")));
        const quint16 port = a->table->listeningPort();
        a->club.reset();
        a->table.reset();
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::Any, port));
        RemoveTable(a->identity);
    }

    // A table given up before the club has answered its registration does not stay on the list.
    void cancelledWhileTheClubRegistersIt() {
        auto a = Participant();
        QVERIFY(a);
        QVERIFY(a->table->Open(0, "127.0.0.1"));
        QCOMPARE(a->table->state(), TourTableState::Opening);
        a->table->Cancel();
        QCOMPARE(a->table->state(), TourTableState::Closed);
        QTest::qWait(300);
        QVERIFY(!a->events.contains(QStringLiteral("opened")));
        QTRY_VERIFY(Listed(a->identity.Nick) == 0);
    }

    // A port already in use cannot be listened on: nothing goes to the club.
    void portInUse() {
        auto a = Participant();
        QVERIFY(a);
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        QVERIFY(!a->table->Open(holder.serverPort(), "127.0.0.1"));
        QCOMPARE(a->table->state(), TourTableState::Closed);
        QVERIFY(!a->table->ConnectPending());
        QTest::qWait(200);
        QVERIFY(a->events.isEmpty());
        QCOMPARE(Listed(a->identity.Nick), 0);
    }

    // At the table's address nobody listens, or a plain network game runs that turns the table's request
    // away: no game, nothing charged, and the table may be tried again.
    void nobodyPlaysAtTheTablesAddress_data() {
        QTest::addColumn<bool>("plainGame");
        QTest::newRow("nobody listens") << false;
        QTest::newRow("a plain network game") << true;
    }
    void nobodyPlaysAtTheTablesAddress() {
        QFETCH(bool, plainGame);
        auto owner = Participant(), b = Participant("Sitter" + std::to_string(++m_number));
        QVERIFY(owner && b);
        PeerLink plain(SessionSetup{NetRoleCode::Server, false, "Plain", std::nullopt});
        QVERIFY(plain.Host(0));
        bool plainStarted = false;
        connect(&plain, &PeerLink::started, this, [&] { plainStarted = true; });
        QVERIFY(Table(owner->identity, "127.0.0.1", plainGame ? plain.listeningPort() : FreePort()));
        const int listed = Listed(owner->identity.Nick);
        QVERIFY(listed > 0);
        b->table->SitAt(listed);
        QVERIFY(b->Reported(QStringLiteral("joining")));
        QVERIFY(b->table->ConnectPending());
        QVERIFY(b->Reported(Failed(TourTableFailure::NoGame), 15000));
        QVERIFY(!plainStarted);
        QCOMPARE(b->table->state(), TourTableState::Closed);
        QVERIFY(!b->table->ConnectPending());
        QVERIFY(b->table->TakeLink() == nullptr);
        QCOMPARE(ServerRecord(*m_club, b->identity).record.Sessions, 0);
        QCOMPARE(b->club->Tour().OwnTourRecord.Sessions, 0);
        RemoveTable(owner->identity);
    }

    // The table is not on the list: it went between the list and the click, the address lists none, or it
    // is the participant's own (a second copy with the same account).
    void theTableIsNotThere_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("removed") << "removed";
        QTest::newRow("address") << "address";
        QTest::newRow("own") << "own";
    }
    void theTableIsNotThere() {
        QFETCH(QString, how);
        auto owner = Participant(), b = Participant();
        QVERIFY(owner && b);
        const quint16 port = FreePort();
        QVERIFY(Table(owner->identity, "127.0.0.1", port));
        const int listed = Listed(owner->identity.Nick);
        QVERIFY(listed > 0);
        if (how == QLatin1String("removed")) {
            RemoveTable(owner->identity);
            b->table->SitAt(listed);
        } else if (how == QLatin1String("address")) {
            b->table->SitAt(kLoopback, quint16(port + 1));
        } else {
            owner->table->SitAt(listed);
        }
        Seat& sitter = how == QLatin1String("own") ? *owner : *b;
        QVERIFY(sitter.Reported(Failed(TourTableFailure::TableGone)));
        QCOMPARE(sitter.table->state(), TourTableState::Closed);
        QVERIFY(!sitter.events.contains(QStringLiteral("joining")));
        RemoveTable(owner->identity);
    }

    // The club down: a table cannot be registered (and nothing listens), the list cannot be read.
    void clubDown() {
        auto a = Participant();
        QVERIFY(a);
        a->club->client().setScriptUrl(ClubScript::Stats, QUrl(QStringLiteral("http://127.0.0.1:9/club/stats")));
        QVERIFY(a->table->Open(0, "127.0.0.1"));
        QVERIFY(a->Reported(Failed(TourTableFailure::NotRegistered)));
        QCOMPARE(a->table->state(), TourTableState::Closed);
        QCOMPARE(a->table->listeningPort(), quint16(0));
        QVERIFY(!a->table->ConnectPending());
        a->table->SitAt(1);
        QVERIFY(a->Reported(Failed(TourTableFailure::ListLost)));
        QCOMPARE(a->table->state(), TourTableState::Closed);
        QCOMPARE(Listed(a->identity.Nick), 0);
    }
};

QTEST_GUILESS_MAIN(TourTableTest)
#include "TourTableTest.moc"
