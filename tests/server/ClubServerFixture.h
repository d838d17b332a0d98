#pragma once
// A fresh club for each test: a real korvel-club process on port 0 over a new database (an SQLite file in a
// temporary folder, or a new PostgreSQL database when KORVEL_TEST_POSTGRES names a server), a client that
// speaks through the club library, and the club's invariants checked after every test: each balance equals
// the sum of its ledger rows and is never negative, and no password, key or session token is stored in
// the clear.

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "ClubClient.h"
#include "ClubLauncher.h"
#include "club/ClubRequests.h"

namespace korvel::club::test {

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

    QTemporaryDir m_dir;
    QString m_dbLocation;
    QString m_pgDatabase;  // the database created for this test on PostgreSQL
    RequestCatalogue m_catalogue;
    ClubLauncher m_server;
    std::unique_ptr<ClubClient> m_client;
    QSet<QString> m_secrets;
};

}  // namespace korvel::club::test
