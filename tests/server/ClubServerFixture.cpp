/*
 * Runs every test against its own freshly started club server and, once the test ends, reopens the
 * same database directly to check what the server committed. SetUp chooses the database location,
 * either an SQLite file in the temporary folder or a PostgreSQL database created under a name
 * unique to the process and test, and starts the server on it. TearDown checks balances, bonuses,
 * hashes and session digests, then drops the client, stops the server and removes the PostgreSQL
 * database. The helpers command, fingerprint and passTime reach the database through m_dbLocation,
 * so they only work after SetUp has set it. playSeries builds on playRated and record, and moves
 * the clock with passTime between games.
 */
#include "ClubServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

#include "ClubDatabase.h"
#include "ClubService.h"
#include "club/ClubRating.h"
#include "club/RequestValues.h"

namespace korvel::club::test {
namespace {

// An empty value (the variable is unset) makes SetUp choose SQLite.
QString PostgresServer() { return qEnvironmentVariable("KORVEL_TEST_POSTGRES"); }

// Runs a statement on the server named by KORVEL_TEST_POSTGRES rather than on a test database;
// SetUp uses it to create each test's database and TearDown to drop it.
bool OnPostgres(const QString& statement) { return RunOnPostgresServer(PostgresServer(), statement); }

// Shared by every fixture in the process; together with the process id it keeps names unique, e.g.
// pid 4242 gives korvel_test_4242_0, then korvel_test_4242_1 for the next test.
std::atomic<int> g_databases{0};

}  // namespace

void ClubServerFixture::SetUp() {
    // Every later path lives in this folder: the SQLite file, the --data argument and the photos
    // folder.
    ASSERT_TRUE(m_dir.isValid());
    if (PostgresServer().isEmpty()) {
        m_dbLocation = m_dir.filePath(QStringLiteral("club.sqlite"));
    } else {
        m_pgDatabase = QStringLiteral("korvel_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_databases++);
        ASSERT_TRUE(OnPostgres(QStringLiteral("CREATE DATABASE ") + m_pgDatabase)) << "cannot create a database";
        QUrl url(PostgresServer());
        // Replaces the URL's path with the new database's name, so the server and TearDown connect
        // to the database the CREATE just made.
        url.setPath(QLatin1Char('/') + m_pgDatabase);
        m_dbLocation = url.toString();
    }
    // No port is passed, so baseUrl is only known after start succeeds; that is why the client is
    // created last.
    const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY), serverArguments());
    ASSERT_TRUE(started.ok()) << started.error();
    m_client = newClient();
}

void ClubServerFixture::TearDown() {
    // Skips the checks only when no server ever started and no database was chosen; the database
    // is opened apart from the server process, so these checks see committed data only.
    if (m_server.port() != 0 || !m_dbLocation.isEmpty()) {
        auto db = ClubDatabase::Open(m_dbLocation);
        ASSERT_TRUE(db.ok()) << db.error();
        struct Member {
            QString nick;
            qint64 balance;
            QString hash;
        };
        // Rows are copied out in their own scope, so the per-member queries below run with no
        // result set still open.
        std::vector<Member> all;
        {
            auto members = (*db)->run(QStringLiteral("SELECT nick, balance, pw_hash FROM members"));
            ASSERT_TRUE(members.has_value());
            while (members->next())
                all.push_back(
                    {members->value(0).toString(), members->value(1).toLongLong(), members->value(2).toString()});
        }
        for (const Member& member : all) {
            const QString& nick = member.nick;
            const qint64 balance = member.balance;
            // COALESCE turns "no ledger rows" into 0, so a new member whose balance is 0 passes.
            const auto sum =
                (*db)->scalar(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE nick = ?"), {nick});
            ASSERT_TRUE(sum.has_value());
            EXPECT_EQ(balance, sum->toLongLong()) << "balance of " << nick.toStdString() << " is not its ledger sum";
            EXPECT_GE(balance, 0) << nick.toStdString();
            const QString& hash = member.hash;
            EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << nick.toStdString();
            // Each remembered password or key must not occur anywhere inside the stored hash;
            // being different from it is not enough.
            for (const QString& secret : m_secrets) EXPECT_FALSE(hash.contains(secret)) << nick.toStdString();
        }
        // Every bonus paid is the place bonus of a series the club recorded, one per series.
        for (const Member& member : all) {
            const auto bonuses = (*db)->scalar(
                QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE nick = ? AND kind = 'bonus'"),
                {member.nick});
            // The bonus each member should have: 25 per paid series at place 1 and 10 per paid
            // series at places 2 to 10. For example, paid series at places 1 and 4 expect 35 in
            // bonus rows.
            const auto earned = (*db)->scalar(
                QStringLiteral("SELECT COALESCE(SUM(CASE WHEN place = 1 THEN 25 ELSE 10 END), 0) FROM club_series "
                               "WHERE nick = ? AND bonus_paid = 1 AND place BETWEEN 1 AND 10"),
                {member.nick});
            ASSERT_TRUE(bonuses.has_value() && earned.has_value());
            EXPECT_EQ(bonuses->toLongLong(), earned->toLongLong()) << "bonuses of " << member.nick.toStdString();
        }
        // Participant keys follow the same rule as passwords: argon2id hashes that contain no
        // remembered secret.
        auto keys = (*db)->run(QStringLiteral("SELECT key_hash FROM participants"));
        ASSERT_TRUE(keys.has_value());
        while (keys->next()) {
            EXPECT_TRUE(keys->value(0).toString().startsWith(QLatin1String("$argon2id$")));
            for (const QString& secret : m_secrets) EXPECT_FALSE(keys->value(0).toString().contains(secret));
        }
        // If a cookie value as the client holds it matches a digest row, the server stored the raw
        // token; a missing row (empty optional) is the expected outcome.
        for (const auto& cookie :
             m_client->cookies()->cookiesForUrl(QUrl(m_server.baseUrl() + QStringLiteral("/club/"))))
            EXPECT_FALSE((*db)->scalar(QStringLiteral("SELECT nick FROM sessions WHERE digest = ?"),
                                       {QString::fromLatin1(cookie.value())}))
                << "a session token is stored as it is";
    }
    // The client goes first and the PostgreSQL drop comes last, once the server process is
    // stopped, because PostgreSQL refuses to drop a database that still has connections.
    m_client.reset();
    m_server.stop();
    // The result is ignored, so a failed drop does not fail the test.
    if (!m_pgDatabase.isEmpty()) OnPostgres(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase);
}

QStringList ClubServerFixture::serverArguments(const QStringList& extra) const {
    // Extra arguments follow the fixed ones; e.g. restart({"--rate-limit", "3"}) passes --data
    // <dir> --db <location> --rate-limit 3.
    return QStringList{QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"), m_dbLocation} + extra;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that returns
// a value; callers check port() themselves.
std::unique_ptr<ClubLauncher> ClubServerFixture::startAnother(const QStringList& extra) {
    auto launcher = std::make_unique<ClubLauncher>();
    const auto started = launcher->start(QStringLiteral(KORVEL_CLUB_BINARY), serverArguments(extra));
    EXPECT_TRUE(started.ok()) << started.error();
    return launcher;
}

void ClubServerFixture::restart(const QStringList& extra) {
    // The old process is stopped before the new one starts on the same folder and database. The
    // client is rebuilt because the new process may listen on another port.
    m_server.stop();
    const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY), serverArguments(extra));
    ASSERT_TRUE(started.ok()) << started.error();
    m_client = newClient();
}

int ClubServerFixture::command(const QStringList& words, QString* output) {
    QProcess process;
    // The command words come first, e.g. credit amber 100 --data <dir> --db <location>.
    process.start(QStringLiteral(KORVEL_CLUB_BINARY), words + serverArguments());
    process.waitForFinished(30000);
    // Stdout comes before stderr in one string, so a count of newlines covers both streams.
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitCode();
}

// Each row becomes its values followed by '|', then a newline. Each table ends with "--" and the
// photo file names close the text. The ORDER BY on every query keeps the text identical between
// calls when nothing changed.
QString ClubServerFixture::fingerprint() {
    auto db = ClubDatabase::Open(m_dbLocation);
    if (!db) return QStringLiteral("(no database)");
    QString out;
    const char* const queries[] = {
        "SELECT nick, balance, info, city, email FROM members ORDER BY nick",
        "SELECT nick, rating, kon, win, won, nih, best FROM game_records ORDER BY nick",
        "SELECT nick, amount, kind FROM ledger ORDER BY id",
        "SELECT nick, amount FROM pending_debits ORDER BY id",
        "SELECT gid, nick, score, r10, bonus_paid FROM world_entries ORDER BY id",
        "SELECT gid, stat1, stat2, stat3, stat4, x1, x12 FROM stats ORDER BY gid",
        "SELECT gid, nick, rating, sessions FROM participants ORDER BY nick",
        "SELECT gid, nick, rating, ip, port FROM tour_tables ORDER BY nick",
        "SELECT COUNT(*) FROM sessions",
    };
    for (const char* sql : queries) {
        auto rows = (*db)->run(QString::fromLatin1(sql));
        if (!rows) return QStringLiteral("(query failed)");
        while (rows->next()) {
            for (int i = 0; i < rows->record().count(); ++i) out += rows->value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        out += QStringLiteral("--\n");
    }
    QDir photos(m_dir.filePath(QStringLiteral("photos")));
    // Photos are files and no query above covers them, so this list is what reveals an accepted
    // upload.
    out += photos.entryList(QDir::Files).join(QLatin1Char(','));
    return out;
}

void ClubServerFixture::createMember(const std::string& nick, const std::string& pw, ClubClient* client) {
    // Remembered before the call, so TearDown checks this password even if the creation is
    // refused.
    rememberSecret(pw);
    ClubClient& c = client ? *client : *m_client;
    // These fixed profile values are what LoginUser later echoes back; login() relies on the city
    // "Ostal".
    ASSERT_EQ(c.call(ClubRequest::CreateUser, {nick, pw, "Ostal", "Russia", "1-001", "M", nick + "@club.org",
                                               "01.02.2026", "xxx", "xxx", "xxx", "0", "0", "0"}),
              "$1ok#");
}

void ClubServerFixture::login(ClubClient& client, const std::string& nick, const std::string& pw) {
    const std::string answer = client.call(ClubRequest::LoginUser, {nick, pw, "0"});
    // The answer must begin with "$Ostal ", the city createMember stores, so login() only passes
    // for members made that way.
    ASSERT_EQ(answer.rfind("$Ostal ", 0), 0u) << answer;
}

// Moves stored start times back instead of waiting. Participants whose game_at is 0 are left
// alone, so a value of 0 stays 0.
void ClubServerFixture::passTime(qint64 seconds) {
    auto db = ClubDatabase::Open(m_dbLocation);
    ASSERT_TRUE(db.ok()) << db.error();
    ASSERT_TRUE((*db)->run(QStringLiteral("UPDATE game_records SET game_at = game_at - ?"), {seconds}));
    ASSERT_TRUE(
        (*db)->run(QStringLiteral("UPDATE participants SET game_at = game_at - ? WHERE game_at > 0"), {seconds}));
}

TVyxGame ClubServerFixture::record(ClubClient& c, const std::string& nick, const std::string& pw) {
    // A parse failure marks the test failed and yields an empty TVyxGame, so the caller keeps
    // running.
    const auto game = ReadGameRecordAnswer(c.call(ClubRequest::ReadGameRecord, {nick, pw, "0"}), TVyxGame{});
    EXPECT_TRUE(game.ok()) << game.error();
    return game ? game.value() : TVyxGame{};
}

std::pair<std::string, std::string> ClubServerFixture::playRated(ClubClient& c, const std::string& nick,
                                                                 const std::string& pw, GameEnd end) {
    const TVyxGame before = record(c, nick, pw);
    // The first save records the game as a loss before play; the second save, built from the same
    // earlier record, replaces it with the real result.
    const std::string started =
        c.call(ClubRequest::SaveGameRecord, SaveGameRecordValues(nick, pw, WithProvisionalLoss(before)));
    TPlayerSlot slot = GameToSlot(nick, before);
    slot.Games += 1;
    slot.SeriesGames += 1;
    (end == Won ? slot.Wins : end == Lost ? slot.Losses : slot.Draws) += 1;
    (end == Won ? slot.SeriesWins : end == Lost ? slot.SeriesLosses : slot.SeriesDraws) += 1;
    // GameEnd's values are the score change itself: Won adds 1, Lost subtracts 1, Drawn adds 0.
    slot.Score += end;
    slot.SeriesScore += end;
    const std::string finished =
        c.call(ClubRequest::SaveGameRecord, SaveGameRecordValues(nick, pw, WithSlotResult(before, slot)));
    return {started, finished};
}

void ClubServerFixture::playSeries(ClubClient& c, const std::string& nick, const std::string& pw,
                                   const std::vector<GameEnd>& ends) {
    // A series is exactly ten games. After each game, passTime moves the record back by
    // kMinimumGameSeconds so the next game is not refused as a second game at once.
    ASSERT_EQ(ends.size(), 10u);
    for (GameEnd end : ends) {
        const auto answers = playRated(c, nick, pw, end);
        ASSERT_EQ(answers.first, "$1ok#");
        ASSERT_EQ(answers.second, "$1ok#");
        passTime(ClubService::kMinimumGameSeconds);
    }
}

}  // namespace korvel::club::test
