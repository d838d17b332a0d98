// Two main windows meet through the online tournament's lobby with a real club server process behind
// them: one opens a table from its lobby, the other sees it and sits down, both lobbies close and the game
// at the table starts in both windows; the club holds the table no more and charges both participants the
// lost game before the first move; the game is won and both ratings become those of the real result.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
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
#include "lobby/TFTour.h"
#include "lobby/TourAccount.h"
#include "storage/PlayerSlot.h"

using namespace korvel;
using namespace korvel::testing;

class LobbyGameTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    club::ClubLauncher m_server;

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
    TVyxTour Read(const TVyxTour& p) {
        const auto answer = Club(ClubRequest::ReadTourParticipant, {"24", p.Nick, p.Key});
        return answer ? ReadTourParticipantAnswer(*answer, p).record : TVyxTour{};
    }
    bool Listed(const std::string& nick) {
        const auto answer = Club(ClubRequest::ReadTourTables, {"24"});
        if (!answer) return true;
        for (const TVyxTable& t : ReadTourTablesAnswer(*answer, 24).tables)
            if (t.Nick == nick) return true;
        return false;
    }

    // A copy of the program with a registered participant in its folder, its club on the test's server.
    std::unique_ptr<Copy> Player(const QString& name, TVyxTour& p) {
        const QString folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        p.GID = 24;
        p.Nick = name.toStdString();
        p.Country = std::string(kDefaultFlagCode);
        p.City = std::string("Ostal");
        p.Sex.assign(1, 'M');
        p.Email = p.Nick + "@ex.org";
        p.Key = MakeParticipantKey(30);
        p.Date1 = TourDateText(2026, 2, 1);
        if (Club(ClubRequest::CreateTourParticipant, TourParticipantValues(24, p)) !=
            std::optional<std::string>("$1ok#"))
            return nullptr;
        const InstallationSettings s = DefaultInstallationSettings();
        QFile f(folder + QStringLiteral("/Korvel.wot"));
        if (!f.open(QIODevice::WriteOnly)) return nullptr;
        f.write(QByteArray::fromStdString(FormatParticipantFile(p, 24, s.ParticipantKey, s.Cipher)));
        f.close();
        auto copy = std::make_unique<Copy>(folder);
        for (ClubScript script : {ClubScript::Stats, ClubScript::Accounts})
            copy->form->club().client().setScriptUrl(
                script, QUrl(m_server.baseUrl() + (script == ClubScript::Stats ? QStringLiteral("/club/stats")
                                                                               : QStringLiteral("/club/accounts"))));
        return copy;
    }
    static bool Settled(TFTour* lobby) {
        return QTest::qWaitFor([lobby] { return lobby->opened() && !lobby->busy(); }, 10000);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                                            {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                                             m_dir.filePath(QStringLiteral("club.sqlite"))});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
    }

    void tableThroughTheLobbiesPlayedToAWin() {
        TVyxTour pa, pb;
        auto a = Player(QStringLiteral("ostal"), pa);
        auto b = Player(QStringLiteral("venn"), pb);
        QVERIFY(a && b);

        a->form->OpenTournamentLobby();
        TFTour* lobbyA = a->form->lobbyWindow();
        QVERIFY(lobbyA);
        QVERIFY(Settled(lobbyA));
        QVERIFY(a->messages.isEmpty());
        lobbyA->portEdit()->setText(QString::number(FreePort()));
        QTest::mouseClick(lobbyA->newButton(), Qt::LeftButton);
        QVERIFY(Settled(lobbyA));
        QVERIFY(lobbyA->ConnectPending());

        b->form->OpenTournamentLobby();
        TFTour* lobbyB = b->form->lobbyWindow();
        QVERIFY(Settled(lobbyB));
        QVERIFY(lobbyB->tableButton(1)->text().startsWith(QStringLiteral("ostal : ")));
        QTest::mouseClick(lobbyB->tableButton(1), Qt::LeftButton);

        // Both lobbies close and the game at the table runs in both windows.
        QTRY_VERIFY_WITH_TIMEOUT(a->form->lobbyWindow() == nullptr && b->form->lobbyWindow() == nullptr, 10000);
        QVERIFY(a->s().InGame && b->s().InGame);
        QCOMPARE(a->s().GameSlot, kOnlineTournamentSlot);
        QCOMPARE(b->s().GameSlot, kOnlineTournamentSlot);
        QCOMPARE(a->s().NetRole, 1);
        QCOMPARE(b->s().NetRole, 2);
        QCOMPARE(a->form->match().netFlags().OpponentRating, 1000.0);
        QCOMPARE(b->form->match().netFlags().OpponentRating, 1000.0);

        // The table is gone; both carry the lost game, one more session and today's date.
        QTRY_VERIFY(!Listed("ostal"));
        const int loss = EloRating(1000, 1000, 0.0);
        for (const TVyxTour* p : {&pa, &pb}) {
            QTRY_COMPARE(Read(*p).Sessions, 1);
            QCOMPARE(Read(*p).Rating, double(loss));
            QCOMPARE(Read(*p).Date2, TourToday());
        }

        // The player who sat down surrenders: the table's owner wins, and the club keeps the real result.
        b->answers << AnswerFirst;
        b->form->SurrenderClick();
        QTRY_COMPARE(a->s().GameResult, int(ResultWon));
        QTRY_COMPARE(Read(pa).Rating, double(EloRating(1000, 1000, 1.0)));
        QCOMPARE(Read(pb).Rating, double(EloRating(1000, 1000, 0.0)));
        QCOMPARE(Read(pa).Sessions, 1);
        QCOMPARE(Read(pb).Sessions, 1);
    }
};

QTEST_MAIN(LobbyGameTest)
#include "LobbyGameTest.moc"
