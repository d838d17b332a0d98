// The online tournament's lobby against a real club server process and over real loopback sockets: two
// lobbies in one process, one opening a table and the other sitting down at it, both closing on the
// handshake with the game charged as lost beforehand; and the lobby's bad days: the server down at
// opening, creating, joining and closing, a table whose owner is gone, ports outside the range, a player
// without an account, two copies with the same account, fifteen tables.

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "KorvelAssets.h"
#include "LobbyTestSupport.h"
#include "club/TourRating.h"
#include "lobby/LobbyStyle.h"
#include "lobby/TFAcCreate.h"
#include "lobby/TFTour.h"
#include "lobby/TFormTourTop10.h"
#include "net/PeerLink.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/PlayerSlot.h"

using namespace korvel;
using namespace korvel::test;

namespace {

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

// One copy of the program as far as the lobby goes: its folder, club session, game state and settings.
struct Copy {
    QTemporaryDir folder;
    std::unique_ptr<ClubSession> club;
    GameState s;
    std::string serverPort = "2000";
    std::string playerName = "Guest";
    QStringList messages;
    QStringList own;  // this machine's addresses as the lobby is told them
    std::unique_ptr<TFTour> lobby;

    Copy(const QString& base, const QString& clubBase) {
        club = SessionFor(clubBase);
        (void)base;
    }
    TourLobbySetup Setup(const QString& base) {
        TourLobbySetup setup;
        setup.programFolder = folder.path().toStdString();
        setup.serverPort = &serverPort;
        setup.playerName = &playerName;
        setup.publicAddressEndpoint = QUrl(base + QStringLiteral("/club/my-address"));
        setup.clubSite = base;
        setup.routerHelp = QUrl(base + QStringLiteral("/club/help/router"));
        setup.ownAddresses = [this] { return own; };
        return setup;
    }
    // Opens the lobby and waits for its account check and the requests after it.
    bool Open(const QString& base) {
        lobby = std::make_unique<TFTour>(*club, Setup(base), Language::English, 0);
        lobby->setAttention([this](const QString& text) { messages << text; });
        lobby->Open();
        return QTest::qWaitFor([this] { return lobby->opened() && !lobby->busy(); }, 10000);
    }
    bool Idle() {
        return QTest::qWaitFor([this] { return !lobby->busy(); }, 10000);
    }
};

}  // namespace

class LobbyTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    club::ClubLauncher m_server;
    std::unique_ptr<ClubSession> m_club;
    int m_number = 0;

    QString base() const { return m_server.baseUrl(); }

    // A registered participant with its file in the copy's folder.
    TVyxTour Seat(Copy& copy, const std::string& nick = {}) {
        TVyxTour p = Participant(nick.empty() ? "p" + std::to_string(++m_number) : nick);
        [&] { QVERIFY(Register(*m_club, p, copy.folder.path())); }();
        return p;
    }
    std::array<TVyxTable, 10> Tables() {
        const auto answer = Ask(*m_club, ClubRequest::ReadTourTables, {std::to_string(kClubGameId)});
        return answer ? ReadTourTablesAnswer(*answer, kClubGameId).tables : std::array<TVyxTable, 10>{};
    }
    bool Listed(const std::string& nick) {
        for (const TVyxTable& t : Tables())
            if (t.Nick == nick) return true;
        return false;
    }
    // A table registered directly for `p`, at `ip`:`port`.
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
    int TableButtonOf(Copy& copy, const std::string& nick) {
        for (int i = 1; i <= 10; ++i)
            if (copy.lobby->tableButton(i)->text().startsWith(QString::fromStdString(nick) + QStringLiteral(" : ")))
                return i;
        return 0;
    }

private slots:
    void initTestCase() {
        InitKorvelAssets();
        QVERIFY(m_dir.isValid());
        const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                                            {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                                             m_dir.filePath(QStringLiteral("club.sqlite"))});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
        m_club = SessionFor(base());
    }

    // A opens a table, B sees it and sits down; both lobbies close on the handshake, the table is gone,
    // and both participants are charged the lost game: one more session, the loss's rating, today's date.
    void tableOpenedJoinedAndBothLobbiesClose() {
        Copy a(base(), base()), b(base(), base());
        const TVyxTour pa = Seat(a, "amber"), pb = Seat(b, "jade");
        a.serverPort = std::to_string(FreePort());
        QVERIFY(a.Open(base()));
        QCOMPARE(a.lobby->accountButton()->text(), QStringLiteral("My account"));
        QVERIFY(a.lobby->newButton()->isEnabled());
        QCOMPARE(a.lobby->gridText(0, 0), QStringLiteral("Nick:"));
        QCOMPARE(a.lobby->gridText(0, 1), QStringLiteral("amber"));
        QCOMPARE(a.lobby->gridText(1, 1), QStringLiteral("1000"));
        QVERIFY(!a.lobby->gridText(2, 1).isEmpty());
        QCOMPARE(a.lobby->gridText(3, 1), QStringLiteral("0"));
        QCOMPARE(a.lobby->portEdit()->text(), QString::fromStdString(a.serverPort));
        QCOMPARE(a.lobby->chosenGame().GameSlot, kOnlineTournamentSlot);
        // No own address: box 1 the public address (its line break gone), box 2 loopback.
        QTRY_COMPARE(a.lobby->addressBox(1)->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(a.lobby->addressBox(2)->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(a.lobby->selectedAddress(), 1);

        QTest::mouseClick(a.lobby->newButton(), Qt::LeftButton);
        QVERIFY(a.Idle());
        QVERIFY(a.messages.isEmpty());
        QCOMPARE(a.lobby->newButton()->text(), QStringLiteral("Cancel"));
        QVERIFY(a.lobby->statusLabel()->isVisible());
        QCOMPARE(a.lobby->statusLabel()->text(), QStringLiteral("Expectation of connection of the contender..."));
        QVERIFY(a.lobby->ConnectPending());
        QVERIFY(!a.lobby->closeButton()->isEnabled());
        QCOMPARE(a.lobby->chosenGame().NetRole, 1);
        QCOMPARE(a.playerName, std::string("amber"));
        // Waiting at the own table the lobby cannot be closed.
        a.lobby->reject();
        a.lobby->close();
        QVERIFY(a.lobby->isVisible());
        const auto tables = Tables();
        QCOMPARE(tables[0].Nick, std::string("amber"));
        QCOMPARE(tables[0].Ip, std::string("127.0.0.1"));
        QCOMPARE(tables[0].Port, std::stoi(a.serverPort));

        QVERIFY(b.Open(base()));
        const int button = TableButtonOf(b, "amber");
        QVERIFY(button > 0);
        QCOMPARE(b.lobby->tableButton(button)->text(), QStringLiteral("amber : 1000"));
        QVERIFY(b.lobby->tableButton(button)->isEnabled());
        QTest::mouseClick(b.lobby->tableButton(button), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!a.lobby->isVisible() && !b.lobby->isVisible(), 10000);
        QVERIFY(a.lobby->chosenGame().StartConfirmed && b.lobby->chosenGame().StartConfirmed);
        QCOMPARE(a.lobby->chosenGame().NetRole, 1);
        QCOMPARE(b.lobby->chosenGame().NetRole, 2);
        QCOMPARE(a.lobby->chosenGame().OpponentName, std::string("jade"));
        QCOMPARE(b.lobby->chosenGame().OpponentName, std::string("amber"));
        QCOMPARE(a.lobby->opponentRating(), 1000.0);
        QCOMPARE(b.lobby->opponentRating(), 1000.0);
        QVERIFY(a.lobby->TakeLink() != nullptr);
        QVERIFY(b.lobby->TakeLink() != nullptr);

        // The table is gone; both participants carry the loss, one more session and today's date.
        QTRY_VERIFY(!Listed("amber"));
        const int loss = EloRating(1000, 1000, 0.0);
        for (Copy* copy : {&a, &b}) {
            const TourSeat& tour = copy->club->Tour();
            QCOMPARE(tour.PreGameRating, 1000.0);
            QCOMPARE(tour.OwnTourRecord.Rating, double(loss));
            QCOMPARE(tour.OwnTourRecord.Sessions, 1);
            QCOMPARE(tour.OwnTourRecord.Date2, TourToday());
        }
        for (const TVyxTour* p : {&pa, &pb}) {
            QTRY_COMPARE(ServerRecord(*m_club, *p).record.Sessions, 1);
            const TourParticipantRead read = ServerRecord(*m_club, *p);
            QCOMPARE(read.record.Rating, double(loss));
            QCOMPARE(read.record.Date2, TourToday());
        }
    }

    // "Cancel" removes the own table and makes the lobby closable; closing from browsing records nothing.
    void cancelRemovesTheTableAndClosingChangesNothing() {
        Copy a(base(), base());
        const TVyxTour p = Seat(a);
        a.serverPort = std::to_string(FreePort());
        QVERIFY(a.Open(base()));
        QTest::mouseClick(a.lobby->newButton(), Qt::LeftButton);
        QVERIFY(a.Idle());
        QVERIFY(Listed(p.Nick));
        QVERIFY(a.lobby->listeningPort() != 0);
        QTest::mouseClick(a.lobby->newButton(), Qt::LeftButton);
        QVERIFY(a.Idle());
        QCOMPARE(a.lobby->newButton()->text(), QStringLiteral("Create table"));
        QVERIFY(!a.lobby->ConnectPending());
        QVERIFY(!a.lobby->statusLabel()->isVisible());
        QTRY_VERIFY(!Listed(p.Nick));
        QVERIFY(a.lobby->closeButton()->isEnabled());
        QTest::mouseClick(a.lobby->closeButton(), Qt::LeftButton);
        QVERIFY(!a.lobby->isVisible());
        QVERIFY(!a.lobby->chosenGame().StartConfirmed);
        QCOMPARE(a.lobby->chosenGame().NetRole, 0);
        QTest::qWait(200);
        const TourParticipantRead read = ServerRecord(*m_club, p);
        QCOMPARE(read.record.Sessions, 0);
        QCOMPARE(read.record.Rating, 1000.0);
    }

    // Ports outside 1..65535 and a port already in use: "Could not create the table!" and no table.
    void portsThatCannotBeListenedOn_data() {
        QTest::addColumn<QString>("port");
        QTest::newRow("0") << "0";
        QTest::newRow("70000") << "70000";
        QTest::newRow("empty") << "";
        QTest::newRow("in use") << "busy";
    }
    void portsThatCannotBeListenedOn() {
        QFETCH(QString, port);
        Copy a(base(), base());
        const TVyxTour p = Seat(a);
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        a.serverPort = port == QLatin1String("busy") ? std::to_string(holder.serverPort()) : port.toStdString();
        QVERIFY(a.Open(base()));
        QTest::mouseClick(a.lobby->newButton(), Qt::LeftButton);
        QVERIFY(a.Idle());
        QCOMPARE(a.messages, QStringList{QStringLiteral("Could not create the table!")});
        QCOMPARE(a.lobby->newButton()->text(), QStringLiteral("Create table"));
        QVERIFY(!a.lobby->ConnectPending());
        QVERIFY(!Listed(p.Nick));
    }

    // The port box takes digits only (at most ten); anything else puts the kept port back.
    void portBoxTakesDigitsOnly() {
        Copy a(base(), base());
        Seat(a);
        QVERIFY(a.Open(base()));
        a.lobby->portEdit()->clear();
        TypeText(a.lobby->portEdit(), QStringLiteral("31"));
        QCOMPARE(a.serverPort, std::string("31"));
        TypeText(a.lobby->portEdit(), QStringLiteral("x"));
        QCOMPARE(a.lobby->portEdit()->text(), QStringLiteral("31"));
        TypeText(a.lobby->portEdit(), QStringLiteral("123456789012"));
        QCOMPARE(a.lobby->portEdit()->text().size(), 10);
    }

    // A table whose owner is gone (nobody listens at its port): "There are no accessible games" after
    // the poll, and the lobby is usable again.
    void tableWithADeadPort() {
        Copy gone(base(), base()), b(base(), base());
        const TVyxTour owner = Seat(gone);
        Seat(b);
        QVERIFY(Table(owner, "127.0.0.1", FreePort()));
        QVERIFY(b.Open(base()));
        const int button = TableButtonOf(b, owner.Nick);
        QVERIFY(button > 0);
        QTest::mouseClick(b.lobby->tableButton(button), Qt::LeftButton);
        QVERIFY(b.Idle());
        QVERIFY(!b.lobby->closeButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(b.messages, QStringList{QStringLiteral("There are no accessible games")}, 5000);
        QVERIFY(b.Idle());
        QVERIFY(!b.lobby->ConnectPending());
        QVERIFY(b.lobby->closeButton()->isEnabled());
        QVERIFY(b.lobby->newButton()->isEnabled());
        QVERIFY(!b.lobby->statusLabel()->isVisible());
        QVERIFY(b.lobby->tableButton(button)->isEnabled());
        QCOMPARE(b.lobby->chosenGame().NetRole, 0);
        RemoveTable(owner);
        b.lobby->reject();
        QVERIFY(!b.lobby->isVisible());
    }

    // A table whose address runs a plain network game: the plain game turns the table's request away, the
    // lobby says there is no game to be had and is usable again; nothing is charged. The plain game knows
    // the request by its length: a nick and rating within the ten characters of a plain name ("Bob$2") read
    // as a name there.
    void tableAddressRunningAPlainNetworkGame() {
        Copy gone(base(), base()), b(base(), base());
        const TVyxTour owner = Seat(gone);
        const TVyxTour p = Seat(b, "Sitter" + std::to_string(++m_number));
        PeerLink plain(SessionSetup{NetRoleCode::Server, false, "Plain", std::nullopt});
        QVERIFY(plain.Host(0));
        bool plainStarted = false;
        connect(&plain, &PeerLink::started, this, [&] { plainStarted = true; });
        QVERIFY(Table(owner, "127.0.0.1", plain.listeningPort()));
        QVERIFY(b.Open(base()));
        const int button = TableButtonOf(b, owner.Nick);
        QVERIFY(button > 0);
        QTest::mouseClick(b.lobby->tableButton(button), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(b.messages, QStringList{QStringLiteral("There are no accessible games")}, 15000);
        QVERIFY(!plainStarted);
        QVERIFY(b.lobby->isVisible());
        QVERIFY(!b.lobby->ConnectPending());
        QVERIFY(b.lobby->closeButton()->isEnabled());
        QVERIFY(!b.lobby->chosenGame().StartConfirmed);
        QCOMPARE(ServerRecord(*m_club, p).record.Sessions, 0);
        RemoveTable(owner);
    }

    // The table went away between the list and the click.
    void tableGoneBeforeSittingDown() {
        Copy gone(base(), base()), b(base(), base());
        const TVyxTour owner = Seat(gone);
        Seat(b);
        // Every other table away, so this one is the first.
        for (const TVyxTable& t : Tables()) QVERIFY2(t.Nick == "#", t.Nick.c_str());
        QVERIFY(Table(owner, "127.0.0.1", FreePort()));
        QVERIFY(b.Open(base()));
        QVERIFY(b.lobby->tableButton(1)->isEnabled());
        RemoveTable(owner);
        QTest::mouseClick(b.lobby->tableButton(1), Qt::LeftButton);
        QVERIFY(b.Idle());
        QCOMPARE(b.messages, QStringList{QStringLiteral(
                                 "The table is no longer there or the connection to the server has disappeared!")});
        QVERIFY(!b.lobby->ConnectPending());
    }

    // The server down: at opening the lobby says so and closes; when creating, nothing listens and no
    // table exists; when joining, the status line says the connection is lost; closing still closes.
    void serverDown() {
        {
            Copy a(base(), QString());
            Seat(a);
            QVERIFY(a.Open(base()));
            QCOMPARE(a.messages, QStringList{QStringLiteral("The server does not respond!")});
            QVERIFY(!a.lobby->isVisible());
            QVERIFY(!a.lobby->chosenGame().StartConfirmed);
        }
        Copy a(base(), base());
        const TVyxTour owner = Seat(a);
        a.serverPort = std::to_string(FreePort());
        QVERIFY(a.Open(base()));
        QVERIFY(Table(owner, "127.0.0.1", FreePort()));
        a.lobby->RefreshTables(true);
        QVERIFY(a.Idle());
        a.club->client().setScriptUrl(ClubScript::Stats, QUrl(QStringLiteral("http://127.0.0.1:9/club/stats")));
        QTest::mouseClick(a.lobby->newButton(), Qt::LeftButton);
        QVERIFY(a.Idle());
        QCOMPARE(a.messages, QStringList{QStringLiteral("Could not create the table!")});
        QCOMPARE(a.lobby->listeningPort(), quint16(0));
        QVERIFY(!a.lobby->ConnectPending());
        a.messages.clear();
        a.lobby->SitAtTable(1);
        QVERIFY(a.Idle());
        QCOMPARE(a.lobby->statusLabel()->text(), QStringLiteral("Lost connection with the server!"));
        QVERIFY(a.lobby->statusLabel()->isVisible());
        QVERIFY(!a.lobby->ConnectPending());
        a.lobby->RefreshTables(true);
        QVERIFY(a.Idle());
        QCOMPARE(a.lobby->tableButton(1)->text(), QStringLiteral("No Connect"));
        QCOMPARE(a.lobby->gridText(2, 1).isEmpty(), false);
        a.lobby->reject();
        QVERIFY(!a.lobby->isVisible());
        RemoveTable(owner);
    }

    // Without an account the player sees the tables but can neither sit down nor open one; a damaged
    // participant file counts as no account.
    void withoutAnAccount_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("no file") << false;
        QTest::newRow("damaged file") << true;
    }
    void withoutAnAccount() {
        QFETCH(bool, damaged);
        Copy owner(base(), base()), b(base(), base());
        const TVyxTour p = Seat(owner);
        if (damaged) {
            Seat(b);
            QFile f(b.folder.filePath(QStringLiteral("Korvel.wot")));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(3);
            f.write("Q");
        }
        QVERIFY(Table(p, "127.0.0.1", FreePort()));
        QVERIFY(b.Open(base()));
        QVERIFY(b.messages.isEmpty());
        QCOMPARE(b.lobby->accountButton()->text(), QStringLiteral("Create an account"));
        QVERIFY(!b.lobby->newButton()->isEnabled());
        const int button = TableButtonOf(b, p.Nick);
        QVERIFY(button > 0);
        QVERIFY(!b.lobby->tableButton(button)->isEnabled());
        QVERIFY(b.lobby->gridText(0, 1).isEmpty());
        QCOMPARE(b.lobby->gridText(0, 0), QStringLiteral("Nick:"));
        RemoveTable(p);
    }

    // Two copies with the same account: the second sees the first one's table but cannot sit down at it.
    void twoCopiesOfOneAccount() {
        Copy a(base(), base()), b(base(), base());
        const TVyxTour p = Seat(a);
        QVERIFY(QFile::copy(a.folder.filePath(QStringLiteral("Korvel.wot")),
                            b.folder.filePath(QStringLiteral("Korvel.wot"))));
        a.serverPort = std::to_string(FreePort());
        QVERIFY(a.Open(base()));
        QTest::mouseClick(a.lobby->newButton(), Qt::LeftButton);
        QVERIFY(a.Idle());
        QVERIFY(b.Open(base()));
        const int button = TableButtonOf(b, p.Nick);
        QVERIFY(button > 0);
        QVERIFY(!b.lobby->tableButton(button)->isEnabled());
        b.lobby->SitAtTable(button);  // not even when asked directly
        QVERIFY(b.Idle());
        QVERIFY(b.lobby->isVisible());
        QTest::mouseClick(a.lobby->newButton(), Qt::LeftButton);
        QVERIFY(a.Idle());
    }

    // Fifteen open tables: the lobby shows ten.
    void fifteenTablesShowTen() {
        std::vector<TVyxTour> owners;
        for (int i = 0; i < 15; ++i) {
            TVyxTour p = Participant("many" + std::to_string(i));
            QVERIFY(Register(*m_club, p));
            QVERIFY(Table(p, "127.0.0.1", 3000 + i));
            owners.push_back(p);
        }
        Copy b(base(), base());
        Seat(b);
        QVERIFY(b.Open(base()));
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(b.lobby->tableButton(i)->text().startsWith(QStringLiteral("many")));
            QVERIFY(b.lobby->tableButton(i)->isEnabled());
        }
        for (const TVyxTour& p : owners) RemoveTable(p);
        b.lobby->RefreshClick();
        QVERIFY(b.Idle());
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(b.lobby->tableButton(i)->text().isEmpty());
            QVERIFY(!b.lobby->tableButton(i)->isEnabled());
        }
    }

    // Four own addresses: the public one in box 5, loopback in box 6, and box 1 stays chosen until the
    // player clicks another box that holds an address.
    void fourAddressesAndTheChosenBox() {
        Copy a(base(), base());
        Seat(a);
        a.own = {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6"), QStringLiteral("192.168.1.2"),
                 QStringLiteral("172.16.0.1")};
        QVERIFY(a.Open(base()));
        QCOMPARE(a.lobby->addressBox(4)->text(), QStringLiteral("172.16.0.1"));
        QTRY_COMPARE(a.lobby->addressBox(5)->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(a.lobby->addressBox(6)->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(a.lobby->selectedAddress(), 1);
        QTest::mouseClick(a.lobby->addressBox(6), Qt::LeftButton);
        QCOMPARE(a.lobby->selectedAddress(), 6);
        QTest::mouseClick(a.lobby->addressBox(3), Qt::LeftButton);
        QCOMPARE(a.lobby->selectedAddress(), 3);
        a.own = {QStringLiteral("10.0.0.5")};
        a.lobby->RefreshClick();
        QVERIFY(a.Idle());
        QVERIFY(a.lobby->addressBox(6)->text().isEmpty());
        QTest::mouseClick(a.lobby->addressBox(6), Qt::LeftButton);  // an empty box is not chosen
        QCOMPARE(a.lobby->selectedAddress(), 3);
    }

    // "Create an account" from the lobby: once the participant is registered the lobby can open tables.
    void accountCreatedFromTheLobby() {
        Copy a(base(), base());
        QVERIFY(a.Open(base()));
        QVERIFY(!a.lobby->newButton()->isEnabled());
        QStringList news;
        a.lobby->setAccountRunner([&news](TFAcCreate& window) {
            window.setNews([&news](const QString& line) { news << line; });
            TypeText(window.nickEdit(), QStringLiteral("newcomer"));
            TypeText(window.cityEdit(), QStringLiteral("Venn"));
            TypeText(window.emailEdit(), QStringLiteral("new@ex.org"));
            window.CreateClick();
            QVERIFY(QTest::qWaitFor([&] { return !window.busy(); }, 10000));
        });
        a.lobby->AccountClick();
        QVERIFY(a.Idle());
        // Good news in its own window, not among the attention messages.
        QVERIFY(a.messages.isEmpty());
        QCOMPARE(news, QStringList{QStringLiteral("Your account was successfully created!")});
        QCOMPARE(a.lobby->accountButton()->text(), QStringLiteral("My account"));
        QVERIFY(a.lobby->newButton()->isEnabled());
        QCOMPARE(a.lobby->gridText(0, 1), QStringLiteral("newcomer"));
        QVERIFY(QFile::exists(a.folder.filePath(QStringLiteral("Korvel.wot"))));
    }

    // The heading fits its strip in every language: its outer columns show only the strip's gradient (the
    // German heading was cut at both ends).
    void headingFitsInEveryLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("theme");
        for (int language = 0; language < 4; ++language)
            for (int theme = 0; theme < 2; ++theme)
                QTest::newRow(qPrintable(QStringLiteral("language %1 theme %2").arg(language).arg(theme)))
                    << language << theme;
    }
    void headingFitsInEveryLanguage() {
        QFETCH(int, language);
        QFETCH(int, theme);
        Copy a(m_server.baseUrl(), m_server.baseUrl());
        TFTour lobby(*a.club, a.Setup(m_server.baseUrl()), static_cast<Language>(language), theme);
        auto* strip = lobby.findChild<QLabel*>(QStringLiteral("Image2"));
        QVERIFY(strip);
        const QImage shot = strip->pixmap().toImage();
        QVERIFY(!shot.isNull());
        // The strip without a title: the theme's screen gradient.
        QImage bare(shot.size(), shot.format());
        {
            QPainter p(&bare);
            const TThemeColors& colours = ThemeColors(theme);
            GradientFill(p, bare.rect(), ToQColor(colours.ScreenGradientTop), ToQColor(colours.ScreenGradientBottom));
        }
        for (int y = 0; y < shot.height(); ++y) {
            for (int x : {0, 1, 2, 3, shot.width() - 4, shot.width() - 3, shot.width() - 2, shot.width() - 1})
                QVERIFY2(shot.pixel(x, y) == bare.pixel(x, y), qPrintable(QStringLiteral("x %1 y %2").arg(x).arg(y)));
        }
        const QString title = LangText(kTxtWorldOnlineTournament, static_cast<Language>(language));
        QVERIFY(QFontMetrics(FittingLobbyFont(title, 40, shot.width() - 16, static_cast<Language>(language), true))
                    .horizontalAdvance(title) <= shot.width() - 16);
    }

    // The top ten of the tournament: rows in the server's order, the players count.
    void topTenWindow() {
        TFormTourTop10 window(*m_club, Language::English, 0);
        QVERIFY(QTest::qWaitFor([&] { return window.loaded(); }, 10000));
        QVERIFY(window.topTen().has_value());
        QVERIFY(window.playerCount().has_value());
        QVERIFY(*window.playerCount() >= 1);
        const auto& rows = *window.topTen();
        QVERIFY(rows[0].Nick != "#");
        for (int i = 1; i < 10 && rows[i].Nick != "#"; ++i) QVERIFY(rows[i - 1].Rating >= rows[i].Rating);
        // The picture button hides when clicked and comes back with the timer.
        window.show();
        QTest::mouseClick(window.pictureButton(), Qt::LeftButton);
        QVERIFY(!window.pictureButton()->isVisible());
        window.Timer1Timer();
        QVERIFY(window.pictureButton()->isVisible());

        // The aqua text stands out from the light parchment: the edges of its letters meet a dark rim.
        const QImage picture = window.picture();
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                v /= 255.0;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
        };
        const QColor aqua(0, 255, 255);
        int edges = 0;
        int rimmed = 0;
        for (int y = 90; y < 300; ++y) {
            for (int x = 100; x < 530; ++x) {
                if (picture.pixelColor(x, y) != aqua) continue;
                double darkest = 1.0;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QColor n = picture.pixelColor(x + dx, y + dy);
                        if (n == aqua) continue;
                        edge = true;
                        darkest = std::min(darkest, luminance(n));
                    }
                if (!edge) continue;
                ++edges;
                if ((luminance(aqua) + 0.05) / (darkest + 0.05) >= 3.0) ++rimmed;
            }
        }
        QVERIFY(edges > 50);
        QVERIFY2(rimmed >= edges * 8 / 10, qPrintable(QStringLiteral("%1 of %2").arg(rimmed).arg(edges)));

        auto down = SessionFor(QString());
        TFormTourTop10 offline(*down, Language::English, 0);
        QVERIFY(QTest::qWaitFor([&] { return offline.loaded(); }, 10000));
        QVERIFY(!offline.topTen().has_value());
        QVERIFY(!offline.playerCount().has_value());
    }
};

QTEST_MAIN(LobbyTest)
#include "LobbyTest.moc"
