// Pictures of the online tournament's windows for looking at them: the lobby with tables, the account
// window and the top ten, in English, Russian and German, in both themes, against a real club server. Not a test:
// run it with a folder (korvel_lobby_shots DIR) and look at the PNG files.

#include <QApplication>
#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>

#include "KorvelAssets.h"
#include "LobbyTestSupport.h"
#include "lobby/TFAcCreate.h"
#include "lobby/TFTour.h"
#include "lobby/TFormTourTop10.h"

using namespace korvel;
using namespace korvel::test;

// Fills a club server with participants, ratings and tables, then for each theme and language
// saves PNG pictures of the lobby, account and top-ten windows; exits 1 if the server fails to
// start and 2 if a participant cannot register.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitKorvelAssets();
    // The first argument names the output folder, and without it the current directory is used;
    // mkpath also creates any missing parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    QTemporaryDir data;
    // The server keeps its data and database in a temporary folder, so each run starts from an
    // empty club.
    club::ClubLauncher server;
    if (!server
             .start(QStringLiteral(KORVEL_CLUB_BINARY), {QStringLiteral("--data"), data.path(), QStringLiteral("--db"),
                                                         data.filePath(QStringLiteral("c.sqlite")),
                                                         QStringLiteral("--min-game-seconds"), QStringLiteral("0")})
             .ok())
        return 1;
    auto club = SessionFor(server.baseUrl());
    // The three arrays run in parallel, so index i gives one participant's nick, country code and
    // city; i % 3 == 1 (indices 1 and 4) marks "W", the rest "M".
    const char* nicks[] = {"amber", "jade", "Ostal", "Venn", "Kirill", "marta"};
    const char* cities[] = {"Ostal", "Venn", "Москва", "Lyon", "Тула", "Brno"};
    const char* countries[] = {"1-001", "2-005", "1-010", "3-002", "1-001", "1-020"};
    TVyxTour sparring;
    for (int i = 0; i < 6; ++i) {
        TVyxTour p = Participant(nicks[i], countries[i], cities[i], i % 3 == 1 ? "W" : "M");
        if (!Register(*club, p)) return 2;
        if (i == 0) sparring = p;
        // Only participants 2 to 5 get rating changes and a table; 0 and 1 stay at their starting
        // record.
        if (i >= 2) {
            // Some games won against the first participant (who reports each game too), so the ratings differ.
            p.Date2 = sparring.Date2 = "12.12.2026";
            // The rating climbs by 20 per round, capped at 1000 + 13 * i; for i = 3 it goes 1000,
            // 1020, 1039, two rounds, and each round also adds a session to the first participant.
            while (p.Rating < 1000 + 13 * i) {
                sparring.Sessions += 1;
                (void)Ask(*club, ClubRequest::UpdateTourRating, TourRatingValues(kClubGameId, sparring));
                p.Rating = std::min(p.Rating + 20, 1000.0 + 13 * i);
                p.Sessions += 1;
                (void)Ask(*club, ClubRequest::UpdateTourRating, TourRatingValues(kClubGameId, p));
            }
            TVyxTable t;
            t.GID = kClubGameId;
            t.Nick = p.Nick;
            t.Key = p.Key;
            t.Rating = p.Rating;
            t.Ip = "127.0.0.1";
            // Ports 3002 to 3005 only fill the table list.
            t.Port = 3000 + i;
            (void)Ask(*club, ClubRequest::CreateTourTable, TourTableValues(kClubGameId, t));
        }
    }
    QTemporaryDir folder;
    TVyxTour me = Participant("Korvelist", "1-001", "Krasnodar");
    Register(*club, me, folder.path());
    for (int theme = 0; theme < 2; ++theme) {
        for (Language language : {Language::English, Language::Russian, Language::German}) {
            // The array is indexed by LanguageIndex; the loop uses just the first three tags,
            // giving names like "ru-theme1".
            static const char* const kTags[] = {"en", "ru", "de", "fr"};
            const QString tag =
                QStringLiteral("%1-theme%2").arg(QLatin1String(kTags[LanguageIndex(language)])).arg(theme);
            GameState s;
            std::string port = "2000", name = "Guest";
            TourLobbySetup setup;
            setup.programFolder = folder.path().toStdString();
            // The setup keeps pointers to port and name, so both locals are declared before the
            // lobby and live as long as it does.
            setup.serverPort = &port;
            setup.playerName = &name;
            setup.publicAddressEndpoint = QUrl(server.baseUrl() + QStringLiteral("/club/my-address"));
            setup.ownAddresses = [] { return QStringList{QStringLiteral("192.168.1.20"), QStringLiteral("10.8.0.3")}; };
            TFTour lobby(*club, setup, language, theme);
            lobby.setAttention([](const QString&) {});
            lobby.Open();
            (void)QTest::qWaitFor([&] { return lobby.opened() && !lobby.busy(); }, 10000);
            QTest::qWait(300);
            lobby.grab().save(out + QStringLiteral("/lobby-%1.png").arg(tag));
            TVyxTour record = club->Tour().OwnTourRecord;
            bool in = false;
            TVyxTour fresh = DefaultTourRecord();
            fresh.Nick = "newcomer";
            fresh.City = "Ostal";
            fresh.Email = "new@ex.org";
            // The account window is shown with an unregistered newcomer's details.
            TFAcCreate account(*club, folder.path().toStdString(), fresh, in, language, theme);
            account.show();
            QTest::qWait(100);
            account.grab().save(out + QStringLiteral("/account-%1.png").arg(tag));
            TFormTourTop10 top(*club, language, theme);
            top.show();
            (void)QTest::qWaitFor([&] { return top.loaded(); }, 10000);
            QTest::qWait(100);
            top.grab().save(out + QStringLiteral("/top10-%1.png").arg(tag));
            // The lobby is closed before the next language, so only one lobby is open at a time.
            lobby.reject();
            (void)record;
        }
    }
    return 0;
}
