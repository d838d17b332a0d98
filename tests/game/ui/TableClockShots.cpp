// Pictures of the game screen at an online tournament table for looking at them: the clocks and the time
// each player has left, in English and Russian, in both themes, beside a flat and a perspective board, a few minutes
// into the game. Not a test: run it with a folder (korvel_table_clock_shots DIR) and look at the PNG files. "-before"
// pictures hide the time left, as the screen was without it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "NetGameCopy.h"
#include "game/ui/TForm1.h"
#include "net/PeerLink.h"
#include "presentation/widgets/TVyxLabel.h"
#include "support/GameStateAccess.h"

using namespace korvel;
using namespace korvel::testing;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    QTemporaryDir dir;
    QFile::link(QStringLiteral(KORVEL_TEST_DIST_DIR "/VyxBoards02.rcc"),
                dir.filePath(QStringLiteral("VyxBoards02.rcc")));
    for (int theme = 0; theme < 2; ++theme) {
        for (auto [language, style] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 10}, std::pair{1, 10}}) {
            const QString tag = QStringLiteral("%1-theme%2")
                                    .arg(language == 0 ? QStringLiteral("en") : QStringLiteral("ru"))
                                    .arg(theme) +
                                (style == 0 ? QString() : QStringLiteral("-board%1").arg(style));
            double now = 0.0;
            auto make = [&](const char* name) {
                QDir(dir.path()).mkpath(QString::fromLatin1(name));
                Settings s = DefaultSettings();
                s.BoardStyle = style;
                s.PieceSet = 1;
                s.VoiceOn = s.SoundOn = false;
                s.Theme = theme;
                s.Language = language;
                auto form = std::make_unique<TForm1>(s);
                form->setProgramFolder(dir.filePath(QString::fromLatin1(name)));
                form->setQuestionHandler([](int, const QString&) { return AnswerFirst; });
                form->match().setClock([&now] { return now; });
                form->show();
                return form;
            };
            auto host = make("host");
            auto guest = make("guest");
            auto hostLink = std::make_unique<PeerLink>(SessionSetup{NetRoleCode::Server, true, "Host1", std::nullopt});
            auto guestLink = std::make_unique<PeerLink>(SessionSetup{NetRoleCode::Client, true, "Guest2", 1012.0});
            if (!hostLink->Host(0)) return 1;
            bool hostStarted = false, guestStarted = false;
            QObject::connect(hostLink.get(), &PeerLink::started, [&] { hostStarted = true; });
            QObject::connect(guestLink.get(), &PeerLink::started, [&] { guestStarted = true; });
            guestLink->Join(QStringLiteral("127.0.0.1"), hostLink->listeningPort());
            if (!QTest::qWaitFor([&] { return hostStarted && guestStarted; }, 5000)) return 2;
            hostLink->disconnect();
            guestLink->disconnect();
            GameSetup games[2];
            for (auto [s, role, own, other, rating] : {std::tuple{&games[0], 1, "Host1", "Guest2", 1012.0},
                                                       std::tuple{&games[1], 2, "Guest2", "Host1", 1000.0}}) {
                s->GameSlot = kOnlineTournamentSlot;
                s->NetGame = true;
                s->NetRole = role;
                s->StartConfirmed = true;
                s->OwnName = own;
                s->OpponentName = other;
                s->OpponentRating = rating;
            }
            host->StartNetGame(games[0], std::move(hostLink));
            guest->StartNetGame(games[1], std::move(guestLink));
            // Three minutes and twelve seconds thought by the host, then the guest thinks for 47 s.
            now = 192.4;
            host->match().TimerPl2Timer();
            EditState(host->game()).OwnClockRunning = false;
            EditState(host->game()).OpponentTick = now;
            EditState(host->game()).OpponentClockRunning = true;
            now += 47.0;
            host->match().TimerPl1Timer();
            QTest::qWait(50);
            host->grab().save(out + QStringLiteral("/table-clocks-") + tag + QStringLiteral(".png"));
            host->findChild<TVyxLabel*>(QStringLiteral("VyxLabelLeft"))->hide();
            host->grab().save(out + QStringLiteral("/table-clocks-") + tag + QStringLiteral("-before.png"));
        }
    }
    return 0;
}
