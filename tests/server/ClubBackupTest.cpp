// The operator's backup of a live club: `korvel-club backup FILE` while the real server goes on writing.

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <string>
#include <vector>

#include "ClubServerFixture.h"

namespace korvel::club::test {
namespace {

using R = ClubRequest;

class ClubBackupTest : public ClubServerFixture {
protected:
    // The database location decides the backend: one starting with "postgres" is served by
    // PostgreSQL, where the SQLite checks below do not apply.
    bool onPostgres() const { return m_dbLocation.startsWith(QLatin1String("postgres")); }
    // A chat line of a passport without an account; true when the club acknowledged it with its number.
    bool chat(int i) {
        // Each call posts the same passport fields and differs only in the last value, "line"
        // followed by i, so every acknowledged write can later be looked up in the copy by that
        // text.
        const std::string answer =
            m_client->call(R::WriteWorldEntry, {"100", "Reader", "Moscow", "1-001", "1", "M", "4.0",
                                                "12:00_01.02.2026_Korvel", "line" + std::to_string(i)});
        // A write counts only if the answer starts with '$' and is not "$no#". A failed HTTP
        // exchange comes back from call as "(HTTP n)", and a body that cannot be built comes back
        // as "(cannot build: …)"; neither starts with '$'.
        return answer.rfind('$', 0) == 0 && answer != "$no#";
    }
};

TEST_F(ClubBackupTest, ABackupTakenWhileTheServerWritesHoldsEveryAcknowledgedWrite) {
    if (onPostgres()) GTEST_SKIP() << "a PostgreSQL club is copied with pg_dump";
    // Restarted with a rate limit of 0 so the stream of writes from one address is not cut short;
    // the check after the loop needs all 41 writes before the backup acknowledged.
    restart({QStringLiteral("--rate-limit"), QStringLiteral("0")});
    const QString copy = m_dir.filePath(QStringLiteral("copy.sqlite"));
    std::vector<int> acknowledged;
    // Stays -1 if the loop never reaches i == 40, and the later check for 41 then fails.
    int beforeBackup = -1;
    QProcess backup;
    // Writes go on before, during and after the copy.
    for (int i = 0; i < 2000; ++i) {
        // Holds the indices i whose writes were acknowledged, in order. By the time i is 40 it can
        // hold at most 41 entries.
        if (chat(i)) acknowledged.push_back(i);
        // The backup starts after the 41st write (i from 0 to 40). beforeBackup records how many
        // of those writes were acknowledged at that moment.
        if (i == 40) {
            beforeBackup = static_cast<int>(acknowledged.size());
            // The backup runs as a second process of the same binary. It gets the fixture's server
            // arguments, so it opens the very database the live server is still writing.
            backup.start(QStringLiteral(KORVEL_CLUB_BINARY),
                         QStringList{QStringLiteral("backup"), copy} + serverArguments());
            ASSERT_TRUE(backup.waitForStarted(5000));
        }
        // The loop ends only once i has passed 60 and the backup has exited. So at least the
        // writes from 41 to 61 start while the backup may still be running; a slow backup keeps
        // the writes going up to i = 1999.
        if (i > 40 && backup.state() == QProcess::NotRunning && i > 60) break;
    }
    // If all 2000 writes are done before the backup, the test waits up to 30 s for it.
    if (backup.state() != QProcess::NotRunning) {
        ASSERT_TRUE(backup.waitForFinished(30000));
    }
    ASSERT_EQ(backup.exitStatus(), QProcess::NormalExit);
    // Stdout and stderr are joined so that each failure message shows everything the backup
    // printed.
    const QString said = QString::fromUtf8(backup.readAllStandardOutput() + backup.readAllStandardError());
    ASSERT_EQ(backup.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("backed up"))) << said.toStdString();
    ASSERT_EQ(beforeBackup, 41) << "every line before the backup was acknowledged";

    {
        // A named connection keeps this check apart from any default connection. It is closed
        // inside the scope and removed only after the QSqlDatabase is gone, because Qt warns when
        // a connection still in use is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-copy"));
        db.setDatabaseName(copy);
        ASSERT_TRUE(db.open());
        QSqlQuery check(db);
        // integrity_check returns the single row "ok" on a sound file, so a copy torn by the
        // concurrent writes fails here.
        ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
        QSqlQuery lines(db);
        // Collects every line written under gid 100. The copy may also hold writes that landed
        // while the backup ran.
        ASSERT_TRUE(lines.exec(QStringLiteral("SELECT r10 FROM world_entries WHERE gid = 100")));
        QSet<QString> held;
        while (lines.next()) held.insert(lines.value(0).toString());
        // Only the writes acknowledged before the backup began must be in the copy; later ones may
        // or may not be.
        for (int k = 0; k < beforeBackup; ++k) {
            const QString line = QStringLiteral("line%1").arg(acknowledged[static_cast<std::size_t>(k)]);
            EXPECT_TRUE(held.contains(line)) << line.toStdString() << " was acknowledged before the backup began";
        }
        // The copy must hold no more distinct lines than the club acknowledged over the whole run.
        EXPECT_LE(held.size(), static_cast<qsizetype>(acknowledged.size()));
        // The copy is a club database the server opens as it is.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup-copy"));
    // A second server is started on the copy with its own data folder, to show that the file is
    // served without any conversion.
    ClubLauncher fromCopy;
    const auto started = fromCopy.start(
        QStringLiteral(KORVEL_CLUB_BINARY),
        {QStringLiteral("--data"), m_dir.filePath(QStringLiteral("restored")), QStringLiteral("--db"), copy});
    ASSERT_TRUE(started.ok()) << started.error();
    ClubClient reader(fromCopy.baseUrl(), m_catalogue);
    // The top-ten read for gid 100 must include some line text, so the copied entries can be read
    // through the server.
    EXPECT_NE(reader.call(R::ReadWorldTopTen, {"100"}).find("line"), std::string::npos);
    fromCopy.stop();
}

TEST_F(ClubBackupTest, ABackupIsRefusedWithAReasonWhenItCannotBeMade) {
    QString said;
    if (onPostgres()) {
        // With PostgreSQL the backup command is refused outright, and its message must point the
        // operator to pg_dump.
        EXPECT_NE(command({QStringLiteral("backup"), m_dir.filePath(QStringLiteral("copy"))}, &said), 0);
        EXPECT_TRUE(said.contains(QStringLiteral("pg_dump"))) << said.toStdString();
        return;
    }
    struct Case {
        const char* what;
        QStringList words;
        const char* told;
    };
    // Each case is a command line that must exit nonzero with a message containing the given
    // phrase: a missing file argument, the live database as the target, or a target folder that
    // does not exist.
    const Case cases[] = {
        {"no file named", {QStringLiteral("backup")}, "usage"},
        {"the database itself", {QStringLiteral("backup"), m_dbLocation}, "must not replace"},
        {"a folder that does not exist",
         {QStringLiteral("backup"), m_dir.filePath(QStringLiteral("no/such/copy"))},
         "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(command(c.words, &said), 0);
        EXPECT_TRUE(said.contains(QLatin1String(c.told))) << said.toStdString();
    }
    // A member count of zero afterwards shows the refused commands left the live club serving and
    // unchanged.
    EXPECT_EQ(m_client->call(R::ReadMemberCount, {"0"}), "$0#") << "the club is unharmed";
}

}  // namespace
}  // namespace korvel::club::test
