#pragma once
// A consistent copy of a live SQLite club database, taken with SQLite's online backup while the servers go
// on writing: the copy is the database as one moment left it, every write committed before that moment and
// none after. A PostgreSQL club is copied with PostgreSQL's own pg_dump.

#include <QString>

#include "storage/Result.h"

namespace korvel::club {

// Copies the database file `source` to `target`: written beside it under a temporary name, checked with
// SQLite's integrity check and then renamed, so `target` is never a half-written copy. The number of pages.
Result<qint64> BackupSqliteDatabase(const QString& source, const QString& target);

}  // namespace korvel::club
