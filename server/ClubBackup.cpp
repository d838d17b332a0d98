#include "ClubBackup.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <string>

namespace korvel::club {
namespace {

// Closes a connection however the copy ends.
struct Connection {
    sqlite3* handle = nullptr;
    ~Connection() { sqlite3_close_v2(handle); }
    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

void RemoveCopy(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

Result<qint64> BackupSqliteDatabase(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile()) return Result<qint64>::Fail("there is no database " + source.toStdString());
    if (QFileInfo(target).exists() && QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return Result<qint64>::Fail("the backup must not replace the database itself");
    const QString part = target + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    RemoveCopy(part);
    qint64 pages = 0;
    {
        Connection from, to;
        // Opened for writing without creating: reading a database in write-ahead-log mode may need to
        // set up its shared index, and a missing file must not become an empty club.
        if (sqlite3_open_v2(source.toUtf8().constData(), &from.handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return Result<qint64>::Fail("cannot open " + source.toStdString() + ": " + from.error());
        sqlite3_busy_timeout(from.handle, 10'000);
        if (sqlite3_open_v2(part.toUtf8().constData(), &to.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            RemoveCopy(part);
            return Result<qint64>::Fail("cannot create " + part.toStdString() + ": " + to.error());
        }
        sqlite3_backup* backup = sqlite3_backup_init(to.handle, "main", from.handle, "main");
        if (!backup) {
            const std::string error = to.error();
            RemoveCopy(part);
            return Result<qint64>::Fail("cannot start the backup: " + error);
        }
        // All pages in one step, under one read transaction: the copy is one moment of the database. In
        // write-ahead-log mode that reader does not hold up the servers' writes.
        int step = SQLITE_OK;
        for (int attempt = 0; attempt < 100; ++attempt) {
            step = sqlite3_backup_step(backup, -1);
            if (step != SQLITE_BUSY && step != SQLITE_LOCKED) break;
            QThread::msleep(100);
        }
        pages = sqlite3_backup_pagecount(backup);
        const int finished = sqlite3_backup_finish(backup);
        if (step != SQLITE_DONE || finished != SQLITE_OK) {
            const std::string error = sqlite3_errstr(step != SQLITE_DONE ? step : finished);
            RemoveCopy(part);
            return Result<qint64>::Fail("the backup failed: " + error);
        }
        sqlite3_stmt* check = nullptr;
        std::string verdict;
        if (sqlite3_prepare_v2(to.handle, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
        if (verdict != "ok") {
            RemoveCopy(part);
            return Result<qint64>::Fail("the copy does not pass the integrity check: " + verdict);
        }
    }
    // The copy is whole and closed (its log checkpointed into it): it takes the target's name in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        RemoveCopy(part);
        return Result<qint64>::Fail("cannot rename the copy to " + target.toStdString());
    }
    return Result<qint64>::Ok(pages);
}

}  // namespace korvel::club
