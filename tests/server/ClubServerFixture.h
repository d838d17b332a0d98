#pragma once
// A fresh club for each test: a real korvel-club process on port 0 over a new database (an SQLite file in a
// temporary folder, or a new PostgreSQL database when KORVEL_TEST_POSTGRES names a server), a client that
// speaks through the club library, and the club's invariants checked after every test: each balance equals
// the sum of its ledger rows and is never negative, every bonus is the place bonus of a recorded series, and
// no password, key or session token is stored in the clear.

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "ClubClient.h"
#include "ClubLauncher.h"
#include "club/ClubRecords.h"
#include "club/ClubRequests.h"

namespace korvel::club::test {

enum GameEnd { Lost = -1, Drawn = 0, Won = 1 };
// Ten games scoring 5.
inline const std::vector<GameEnd> kSevenWins = {Won, Won, Lost, Won, Won, Drawn, Won, Won, Lost, Won};

class ClubServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's arguments without the port.
    QStringList serverArguments(const QStringList& extra = {}) const;
    // Another server process on the same database.
    std::unique_ptr<ClubLauncher> startAnother(const QStringList& extra = {});
    void restart(const QStringList& extra);

    std::unique_ptr<ClubClient> newClient() { return std::make_unique<ClubClient>(m_server.baseUrl(), m_catalogue); }

    // Runs `korvel-club` with a command (credit, pause) on this club's database; its exit code and output.
    int command(const QStringList& words, QString* output = nullptr);

    // Every table's rows in one text: equal before and after means the request changed nothing.
    QString fingerprint();

    // Creates a member (and remembers the password as a secret the database must not hold).
    void createMember(const std::string& nick, const std::string& pw, ClubClient* client = nullptr);
    void login(ClubClient& client, const std::string& nick, const std::string& pw);
    void rememberSecret(const std::string& secret) { m_secrets.insert(QString::fromStdString(secret)); }

    // As if `seconds` had passed since every rated game and every game at a table began.
    void passTime(qint64 seconds);
    // The member's record as the club keeps it.
    TVyxGame record(ClubClient& c, const std::string& nick, const std::string& pw);
    // One rated game as the game plays it: the loss saved before the first move, then the real result
    // counted on the club slot; the two answers.
    std::pair<std::string, std::string> playRated(ClubClient& c, const std::string& nick, const std::string& pw,
                                                  GameEnd end);
    // A series of ten rated games, a game's shortest time apart.
    void playSeries(ClubClient& c, const std::string& nick, const std::string& pw, const std::vector<GameEnd>& ends);

    QTemporaryDir m_dir;
    QString m_dbLocation;
    QString m_pgDatabase;  // the database created for this test on PostgreSQL
    RequestCatalogue m_catalogue;
    ClubLauncher m_server;
    std::unique_ptr<ClubClient> m_client;
    QSet<QString> m_secrets;
};

}  // namespace korvel::club::test
