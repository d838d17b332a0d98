// Two main windows play a game at an online tournament table over 127.0.0.1 with a real club server
// process behind them: the clocks that both start at the first move's side, the ten minutes of the
// local player running out (driven through the clock's tick with a clock of the test's own), the
// opponent's copy that stays silent past the limit, and the participants' ratings the club keeps after a
// game that was finished and after one that was left; and two korvel-peer processes, each the participant
// of its own program folder, playing at a table for the rating.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "ClubLauncher.h"
#include "NetGameCopy.h"
#include "club/ClubSession.h"
#include "club/ParticipantFile.h"
#include "club/RequestValues.h"
#include "club/TourRating.h"
#include "game/match/RemoteOpponent.h"
#include "game/ui/TForm1.h"
#include "net/PeerLink.h"
#include "presentation/widgets/TVyxLabel.h"
#include "presentation/widgets/UiText.h"
#include "storage/PlayerSlot.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(bytes));
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const std::string kKeyHost = "HhHhHhHhHhHhHhHhHhHhHhHhHhHh01";
const std::string kKeyGuest = "GgGgGgGgGgGgGgGgGgGgGgGgGgGg02";
const std::string kKeySpar = "SsSsSsSsSsSsSsSsSsSsSsSsSsSs03";

}  // namespace

class TableGameTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    club::ClubLauncher m_server;
    std::unique_ptr<Copy> host, guest;
    QStringList hostOut;
    double hostNow = 0.0, guestNow = 0.0;

    // One request to the club through a session of the test's own: the answer, or nothing.
    std::optional<std::string> Club(ClubRequest request, const std::vector<std::string>& values) {
        ClubSession session(DefaultInstallationSettings());
        session.client().setScriptUrl(ClubScript::Stats, QUrl(m_server.baseUrl() + QStringLiteral("/club/stats")));
        std::optional<std::string> answer;
        bool done = false;
        session.client().post(session.catalogue().layout(request), values, this, [&](const ClubReply& reply) {
            if (reply.ok) answer = reply.answer;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000)) return std::nullopt;
        return answer;
    }

    // The participant as the club keeps it now.
    TVyxTour Participant(const std::string& nick, const std::string& key) {
        TVyxTour base;
        base.Nick = nick;
        base.Key = key;
        const auto answer = Club(ClubRequest::ReadTourParticipant, {"24", nick, key});
        if (!answer) return base;
        return ReadTourParticipantAnswer(*answer, base).record;
    }

    // A participant registered at the club with `rating` and `sessions` games, seated in the copy's club
    // as the lobby leaves it when a game starts: the provisional loss charged on the server.
    void Seat(Copy& copy, const std::string& nick, const std::string& key, double rating, double opponentRating) {
        QCOMPARE(Club(ClubRequest::CreateTourParticipant, {"24", nick, "1-001", "Ostal", "M", nick + "@a.org", key,
                                                           "01.02.2026", "1000", "0", "#", "0", "0", "#"}),
                 std::optional<std::string>("$1ok#"));
        TVyxTour record = Participant(nick, key);
        record.GID = 24;
        QCOMPARE(record.Rating, 1000.0);
        // Walk the club's rating to `rating` one game's change at a time, as games would: each a game
        // against a sparring partner who reports it too.
        while (record.Rating != rating) {
            TVyxTour spar = Participant("spar", kKeySpar);
            spar.Sessions += 1;
            QCOMPARE(Club(ClubRequest::UpdateTourRating, TourRatingValues(24, spar)),
                     std::optional<std::string>("$1ok#"));
            const double step = std::clamp(rating - record.Rating, -25.0, 25.0);
            record.Rating += step;
            record.Sessions += 1;
            QCOMPARE(Club(ClubRequest::UpdateTourRating, TourRatingValues(24, record)),
                     std::optional<std::string>("$1ok#"));
        }
        TourSeat& tour = copy.form->club().Tour();
        tour.TourLoggedIn = true;
        tour.PreGameRating = record.Rating;
        tour.OwnTourRecord = WithProvisionalTourLoss(record, opponentRating, "16.12.2026");
        QCOMPARE(Club(ClubRequest::UpdateTourRating, TourRatingValues(24, tour.OwnTourRecord)),
                 std::optional<std::string>("$1ok#"));
        copy.form->club().client().setScriptUrl(ClubScript::Stats,
                                                QUrl(m_server.baseUrl() + QStringLiteral("/club/stats")));
    }

    // Both copies at a table: the host's link listens, the guest's joins with its rating; each window
    // starts the game with the rating it knows of the other (the handshake's, the table list's).
    void SitDown(double hostRating = 1000.0, double guestRating = 1000.0) {
        host = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("host")));
        guest = std::make_unique<Copy>(m_dir.filePath(QStringLiteral("guest")));
        host->form->match().setClock([this] { return hostNow; });
        guest->form->match().setClock([this] { return guestNow; });
        auto hostLink = std::make_unique<PeerLink>(SessionSetup{NetRoleCode::Server, true, "Host1", std::nullopt});
        auto guestLink = std::make_unique<PeerLink>(SessionSetup{NetRoleCode::Client, true, "Guest2", guestRating});
        QVERIFY(hostLink->Host(0));
        std::optional<double> heard;
        QString hostSaw, guestSaw;
        connect(hostLink.get(), &PeerLink::started, this, [&](const QString& name, bool hasRating, double rating) {
            hostSaw = name;
            if (hasRating) heard = rating;
        });
        connect(guestLink.get(), &PeerLink::started, this, [&](const QString& name, bool, double) { guestSaw = name; });
        guestLink->Join(QStringLiteral("127.0.0.1"), hostLink->listeningPort());
        QTRY_VERIFY(!hostSaw.isEmpty() && !guestSaw.isEmpty());
        QCOMPARE(heard, std::optional<double>(guestRating));
        hostLink->disconnect(this);
        guestLink->disconnect(this);
        GameSetup games[2];
        for (auto [s, role, name, other, rating] : {std::tuple{&games[0], 1, "Host1", guestSaw, *heard},
                                                    std::tuple{&games[1], 2, "Guest2", hostSaw, hostRating}}) {
            s->GameSlot = kOnlineTournamentSlot;
            s->NetGame = true;
            s->NetRole = role;
            s->StartConfirmed = true;
            s->OwnName = name;
            s->OpponentName = other.toStdString();
            s->OpponentRating = rating;
        }
        host->form->StartNetGame(games[0], std::move(hostLink));
        guest->form->StartNetGame(games[1], std::move(guestLink));
        QVERIFY(host->s().InGame && guest->s().InGame);
        QCOMPARE(host->s().GameSlot, kOnlineTournamentSlot);
        QCOMPARE(host->form->match().netFlags().OpponentRating, guestRating);
        QCOMPARE(guest->form->match().netFlags().OpponentRating, hostRating);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The games here follow one another faster than real games could, and faster than the requests
        // with a key may come.
        const auto started =
            m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                           {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                            m_dir.filePath(QStringLiteral("club.sqlite")), QStringLiteral("--min-game-seconds"),
                            QStringLiteral("0"), QStringLiteral("--rate-limit"), QStringLiteral("0")});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
        QCOMPARE(Club(ClubRequest::CreateTourParticipant, {"24", "spar", "1-001", "Ostal", "M", "spar@a.org", kKeySpar,
                                                           "01.02.2026", "1000", "0", "#", "0", "0", "#"}),
                 std::optional<std::string>("$1ok#"));
    }

    void cleanup() {
        guest.reset();
        host.reset();
        hostNow = guestNow = 0.0;
    }

    void bothClocksStartWithTheServersRunning() {
        SitDown();
        QVERIFY(host->s().OwnClockRunning && !host->s().OpponentClockRunning);
        QVERIFY(guest->s().OpponentClockRunning && !guest->s().OwnClockRunning);
        hostNow = guestNow = 42.0;
        host->form->match().TimerPl2Timer();
        guest->form->match().TimerPl1Timer();
        QCOMPARE(QString::fromStdString(host->form->game().ClockText()), QStringLiteral("0:00:42 : 0:00:00"));
        QCOMPARE(QString::fromStdString(guest->form->game().ClockText()), QStringLiteral("0:00:00 : 0:00:42"));
    }

    // The clocks count up; the label under them shows what is left of each side's ten minutes, to the
    // second the clocks show, own time first as in the clocks, on both copies.
    void theTimeLeftIsShownBesideTheClocks_data() {
        QTest::addColumn<double>("used");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("left");
        QTest::newRow("at the start") << 0.0 << QStringLiteral("0:00:00") << QStringLiteral("10:00");
        QTest::newRow("within the first second") << 0.9 << QStringLiteral("0:00:00") << QStringLiteral("10:00");
        QTest::newRow("after 192.4 s") << 192.4 << QStringLiteral("0:03:12") << QStringLiteral("6:48");
        QTest::newRow("with a second to go") << 599.5 << QStringLiteral("0:09:59") << QStringLiteral("0:01");
    }
    void theTimeLeftIsShownBesideTheClocks() {
        QFETCH(double, used);
        QFETCH(QString, clock);
        QFETCH(QString, left);
        SitDown();
        const auto label = [](const Copy& c) { return c.form->findChild<TVyxLabel*>(QStringLiteral("VyxLabelLeft")); };
        QVERIFY(label(*host) && label(*guest));
        QVERIFY(label(*host)->isVisible() && label(*guest)->isVisible());
        const QString full = QStringLiteral("10:00");
        QCOMPARE(label(*host)->caption(),
                 Tx(kTxtTimeLeft) + QStringLiteral("  ") + full + QStringLiteral(" : ") + full);
        hostNow = guestNow = used;
        host->form->match().TimerPl2Timer();
        guest->form->match().TimerPl1Timer();
        QCOMPARE(QString::fromStdString(host->form->game().ClockText()), clock + QStringLiteral(" : 0:00:00"));
        QCOMPARE(label(*host)->caption(),
                 Tx(kTxtTimeLeft) + QStringLiteral("  ") + left + QStringLiteral(" : ") + full);
        QCOMPARE(label(*guest)->caption(),
                 Tx(kTxtTimeLeft) + QStringLiteral("  ") + full + QStringLiteral(" : ") + left);
        // The times kept and sent are the clocks' own.
        QCOMPARE(host->s().OwnTime, used);
    }

    void theOwnClockRunsOutAtTenMinutes() {
        SitDown();
        hostNow = 599.0;
        host->form->match().TimerPl2Timer();
        QCOMPARE(host->s().GameResult, int(ResultRunning));
        hostNow = 600.0;
        host->form->match().TimerPl2Timer();
        // "Your time is up!" here; "Your opponent's time has expired!" on the other copy, which wins.
        QCOMPARE(host->s().GameResult, int(ResultLost));
        QVERIFY(host->asked.contains(QuestionTimeUp));
        QVERIFY(host->form->match().netFlags().GameCutShort);
        QTRY_COMPARE(guest->s().GameResult, int(ResultWon));
        QVERIFY(guest->asked.contains(QuestionOpponentTimeUp));
        QVERIFY(guest->form->match().netFlags().GameCutShort);
        QVERIFY(!host->s().OwnClockRunning && !guest->s().OpponentClockRunning);
        QCOMPARE(host->asked.count(QuestionTimeUp), 1);
        QCOMPARE(guest->asked.count(QuestionOpponentTimeUp), 1);
    }

    void aSilentOpponentLosesAfterTheGrace() {
        SitDown();
        // The host's copy never says its time is up (its own clock stands still here).
        guestNow = 614.0;
        guest->form->match().TimerPl1Timer();
        QCOMPARE(guest->s().GameResult, int(ResultRunning));
        guestNow = 615.0;
        guest->form->match().TimerPl1Timer();
        QCOMPARE(guest->s().GameResult, int(ResultWon));
        QCOMPARE(guest->asked.count(QuestionOpponentTimeUp), 1);
        QVERIFY(guest->form->match().netFlags().GameCutShort);
        QVERIFY(!guest->s().OwnClockRunning && !guest->s().OpponentClockRunning);
        QCOMPARE(host->s().GameResult, int(ResultRunning));
    }

    void theDrawOfferSwitchesTheClocks() {
        SitDown();
        // The server, to move, offers a draw after 30 s: its clock stops, the guest's runs on both copies.
        hostNow = guestNow = 30.0;
        host->answers << AnswerFirst;    // "You wish to offer a drawn game?"
        guest->answers << AnswerSecond;  // "You agree a drawn game?": refused
        QVERIFY(host->s().commands.Draw);
        host->form->DrawClick();
        QVERIFY(host->s().DrawOffered);
        QVERIFY(!host->s().OwnClockRunning && host->s().OpponentClockRunning);
        QCOMPARE(QString::fromStdString(host->form->game().ClockText()), QStringLiteral("0:00:30 : 0:00:00"));
        // The guest is asked with its own clock running; its refusal hands the clock back.
        QTRY_VERIFY(guest->asked.contains(QuestionAgreeDraw));
        QTRY_VERIFY(host->asked.contains(QuestionOpponentRefusedDraw));
        QVERIFY(!guest->s().OwnClockRunning && guest->s().OpponentClockRunning);
        QCOMPARE(guest->s().GameResult, int(ResultRunning));
        QVERIFY(!host->s().DrawOffered);
        QVERIFY(host->s().OwnClockRunning && !host->s().OpponentClockRunning);
        // The time while the offer was out went to the guest on both copies.
        hostNow = guestNow = 40.0;
        host->form->match().TimerPl2Timer();
        guest->form->match().TimerPl1Timer();
        QCOMPARE(QString::fromStdString(host->form->game().ClockText()), QStringLiteral("0:00:40 : 0:00:00"));
        QCOMPARE(QString::fromStdString(guest->form->game().ClockText()).left(9), QStringLiteral("0:00:00 :"));
    }

    void theClubKeepsTheRatingOfTheRealResult() {
        SitDown(1000.0, 1200.0);
        Seat(*host, "hostp", kKeyHost, 1000.0, 1200.0);
        Seat(*guest, "guestp", kKeyGuest, 1200.0, 1000.0);
        // Both carry the provisional loss now.
        QCOMPARE(Participant("hostp", kKeyHost).Rating, double(EloRating(1000, 1200, 0.0)));
        QCOMPARE(Participant("guestp", kKeyGuest).Rating, double(EloRating(1200, 1000, 0.0)));
        const int hostSessions = Participant("hostp", kKeyHost).Sessions;

        // The guest surrenders: the host wins.
        guest->answers << AnswerFirst;
        guest->form->SurrenderClick();
        QCOMPARE(guest->s().GameResult, int(ResultLost));
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        QTRY_COMPARE(Participant("hostp", kKeyHost).Rating, double(EloRating(1000, 1200, 1.0)));
        QTRY_COMPARE(Participant("guestp", kKeyGuest).Rating, double(EloRating(1200, 1000, 0.0)));
        QCOMPARE(Participant("hostp", kKeyHost).Sessions, hostSessions);
        QCOMPARE(host->form->club().Tour().OwnTourRecord.Rating, double(EloRating(1000, 1200, 1.0)));
    }

    void aGameLeftKeepsTheProvisionalLoss() {
        SitDown(1100.0, 1000.0);
        Seat(*host, "hostq", kKeyHost, 1100.0, 1000.0);
        Seat(*guest, "guestq", kKeyGuest, 1000.0, 1100.0);
        // The guest leaves the running game: its copy finishes nothing; the host's wins by the interruption.
        guest->answers << AnswerFirst;
        guest->form->LeaveToMenu();
        QTRY_COMPARE(host->s().GameResult, int(ResultWon));
        QTRY_COMPARE(Participant("hostq", kKeyHost).Rating, double(EloRating(1100, 1000, 1.0)));
        QTest::qWait(300);
        QCOMPARE(Participant("guestq", kKeyGuest).Rating, double(EloRating(1000, 1100, 0.0)));
        QCOMPARE(guest->form->club().Tour().OwnTourRecord.Rating, double(EloRating(1000, 1100, 0.0)));
    }
    // korvel-peer as a participant of its own program folder: two of them play at a table for the rating.
    void korvelPeersPlayAtATableForTheRating() {
        const InstallationSettings settings = DefaultInstallationSettings();
        const QString stats = m_server.baseUrl() + QStringLiteral("/club/stats");
        struct Player {
            std::string nick, key;
            QString folder;
        };
        Player players[] = {{"peerhost", kKeyHost, {}}, {"peerguest", kKeyGuest, {}}};
        for (Player& p : players) {
            QCOMPARE(Club(ClubRequest::CreateTourParticipant, {"24", p.nick, "1-001", "Ostal", "M", p.nick + "@a.org",
                                                               p.key, "01.02.2026", "1000", "0", "#", "0", "0", "#"}),
                     std::optional<std::string>("$1ok#"));
            TVyxTour t;
            t.Nick = p.nick;
            t.City = "Ostal";
            t.Email = p.nick + "@a.org";
            t.Key = p.key;
            p.folder = m_dir.filePath(QString::fromStdString(p.nick));
            QVERIFY(QDir().mkpath(p.folder));
            WriteBytes(p.folder + QStringLiteral("/Korvel.ini"), FormatInstallationSettings(settings));
            WriteBytes(p.folder + QStringLiteral("/Korvel.wot"),
                       FormatParticipantFile(t, 24, settings.ParticipantKey, settings.Cipher));
        }
        const QString peer = QStringLiteral(KORVEL_TEST_TOOLS_DIR "/korvel-peer");
        QProcess hostPeer;
        hostPeer.start(
            peer, QStringList{QStringLiteral("--host"), QStringLiteral("0"), QStringLiteral("--slot"),
                              QStringLiteral("9"), QStringLiteral("--folder"), players[0].folder,
                              QStringLiteral("--club"), stats, QStringLiteral("--offer-draw"), QStringLiteral("150")});
        QString table;
        QVERIFY(QTest::qWaitFor(
            [&] {
                while (hostPeer.canReadLine()) {
                    const QString line = QString::fromUtf8(hostPeer.readLine()).trimmed();
                    hostOut << line;
                    if (line.startsWith(QLatin1String("table "))) table = line.mid(6);
                }
                return !table.isEmpty() || hostPeer.state() == QProcess::NotRunning;
            },
            20000));
        QVERIFY2(!table.isEmpty(), qPrintable(hostOut.join(QLatin1Char('\n'))));
        // The table is in the club's list with the participant's rating.
        QVERIFY(Club(ClubRequest::ReadTourTables, {"24"})
                    ->find("peerhost 1000 " + table.section(QLatin1Char(':'), 0, 0).toStdString() + " " +
                           table.section(QLatin1Char(':'), 1).toStdString()) != std::string::npos);

        QProcess guestPeer;
        guestPeer.start(peer,
                        QStringList{QStringLiteral("--join"), table, QStringLiteral("--slot"), QStringLiteral("9"),
                                    QStringLiteral("--folder"), players[1].folder, QStringLiteral("--club"), stats,
                                    QStringLiteral("--draw"), QStringLiteral("accept")});
        QVERIFY(guestPeer.waitForFinished(180000));
        QVERIFY(hostPeer.waitForFinished(30000));
        hostOut << QString::fromUtf8(hostPeer.readAll()).split(QLatin1Char('\n'));
        const QStringList guestOut = QString::fromUtf8(guestPeer.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(hostPeer.exitCode(), 0);
        QCOMPARE(guestPeer.exitCode(), 0);
        const auto result = [](const QStringList& out) {
            for (const QString& line : out)
                if (line.startsWith(QLatin1String("result "))) return line.mid(7).trimmed();
            return QString();
        };
        const QString hostResult = result(hostOut), guestResult = result(guestOut);
        const auto score = [](const QString& r) {
            return r == QLatin1String("won") ? 1.0 : r == QLatin1String("lost") ? 0.0 : 0.5;
        };
        QCOMPARE(score(hostResult) + score(guestResult), 1.0);
        // The table is gone; each has played one session, rated by the real result from 1000 against 1000.
        QCOMPARE(Club(ClubRequest::ReadTourTables, {"24"}), std::optional<std::string>(""));
        const TVyxTour h = Participant("peerhost", kKeyHost), g = Participant("peerguest", kKeyGuest);
        QCOMPARE(h.Sessions, 1);
        QCOMPARE(g.Sessions, 1);
        QCOMPARE(h.Rating, double(EloRating(1000, 1000, score(hostResult))));
        QCOMPARE(g.Rating, double(EloRating(1000, 1000, score(guestResult))));

        // A damaged participant file, and a table that is not listed: a line that says why, status 1.
        QByteArray wot = ReadBytes(players[1].folder + QStringLiteral("/Korvel.wot"));
        wot[5] = wot[5] == 'A' ? 'B' : 'A';
        WriteBytes(players[1].folder + QStringLiteral("/Korvel.wot"), wot.toStdString());
        QProcess damaged;
        damaged.start(peer,
                      QStringList{QStringLiteral("--join"), table, QStringLiteral("--slot"), QStringLiteral("9"),
                                  QStringLiteral("--folder"), players[1].folder, QStringLiteral("--club"), stats});
        QVERIFY(damaged.waitForFinished(20000));
        QCOMPARE(damaged.exitCode(), 1);
        QVERIFY(QString::fromUtf8(damaged.readAll()).contains(QLatin1String("participant file is not valid")));
        QProcess gone;
        gone.start(peer, QStringList{QStringLiteral("--join"), table, QStringLiteral("--slot"), QStringLiteral("9"),
                                     QStringLiteral("--folder"), players[0].folder, QStringLiteral("--club"), stats});
        QVERIFY(gone.waitForFinished(20000));
        QCOMPARE(gone.exitCode(), 1);
        QVERIFY(QString::fromUtf8(gone.readAll()).contains(QLatin1String("the table is no longer there")));
    }
};

QTEST_MAIN(TableGameTest)
#include "TableGameTest.moc"
