/*
 * Reads and grows the stats row of one game number through the shared ClubDatabase. Each add
 * method first runs ensure, which inserts a row holding only gid unless one already exists, so the
 * UPDATE after it finds its row; if ensure fails, the && stops and the UPDATE is never run.
 */
#include "Statistics.h"

namespace korvel::club {

Result<std::optional<GameStats>> Statistics::read(qint64 gid) {
    auto row = m_db.run(QStringLiteral("SELECT stat1, stat2, stat3, stat4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, "
                                       "x11, x12, staty, statz FROM stats WHERE gid = ?"),
                        {gid});
    // A failed query gives Fail, while a game with no row gives Ok with an empty optional, so
    // callers can tell the two apart.
    if (!row) return Result<std::optional<GameStats>>::Fail("the database is not available");
    std::optional<GameStats> stats;
    if (row->next()) {
        GameStats& s = stats.emplace();
        s.stat1 = row->value(0).toLongLong();
        s.stat2 = row->value(1).toLongLong();
        s.stat3 = row->value(2).toLongLong();
        s.stat4 = row->value(3).toString();
        // Columns 4 to 15 fill x[0] to x[11], in the same order addCounters writes them.
        for (int i = 0; i < 12; ++i) s.x[static_cast<std::size_t>(i)] = row->value(4 + i).toLongLong();
        s.staty = row->value(16).toLongLong();
        s.statz = row->value(17).toString();
    }
    row->finish();
    return Result<std::optional<GameStats>>::Ok(stats);
}

bool Statistics::ensure(qint64 gid) {
    return m_db.run(QStringLiteral("INSERT INTO stats (gid) VALUES (?) ON CONFLICT (gid) DO NOTHING"), {gid})
        .has_value();
}

// The amounts are added, not set: two calls passing 1 leave stat1 two higher than before.
bool Statistics::addLaunch(qint64 gid, qint64 stat1, qint64 stat2) {
    return ensure(gid) &&
           m_db.run(QStringLiteral("UPDATE stats SET stat1 = stat1 + ?, stat2 = stat2 + ? WHERE gid = ?"),
                    {stat1, stat2, gid});
}

// stat3 grows by one while stat4 is overwritten, so only the latest nick is kept.
bool Statistics::addLike(qint64 gid, const QString& nick) {
    return ensure(gid) &&
           m_db.run(QStringLiteral("UPDATE stats SET stat3 = stat3 + 1, stat4 = ? WHERE gid = ?"), {nick, gid});
}

bool Statistics::addCounters(qint64 gid, const std::array<qint64, 12>& c) {
    return ensure(gid) &&
           m_db.run(QStringLiteral("UPDATE stats SET x1 = x1 + ?, x2 = x2 + ?, x3 = x3 + ?, x4 = x4 + ?, x5 = x5 + ?, "
                                   "x6 = x6 + ?, x7 = x7 + ?, x8 = x8 + ?, x9 = x9 + ?, x10 = x10 + ?, x11 = x11 + ?, "
                                   "x12 = x12 + ? WHERE gid = ?"),
                    {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], gid});
}

}  // namespace korvel::club
