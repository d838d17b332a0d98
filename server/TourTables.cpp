/*
 * Keeps at most one open table per game number and nick in tour_tables: save inserts or overwrites
 * its rating, address and time, open lists the recent ones, remove drops one, and purge drops
 * every old one across all games.
 */
#include "TourTables.h"

namespace korvel::club {

std::optional<std::vector<TourTable>> TourTables::open(qint64 gid, qint64 since) {
    auto rows = m_db.run(QStringLiteral("SELECT nick, rating, ip, port FROM tour_tables WHERE gid = ? AND at >= ? "
                                        "ORDER BY at, nick LIMIT 10"),
                         {gid, since});
    // nullopt means the query failed; when no table is recent enough the result is an empty
    // vector.
    if (!rows) return std::nullopt;
    std::vector<TourTable> tables;
    while (rows->next())
        tables.push_back({rows->value(0).toString(), rows->value(1).toDouble(), rows->value(2).toString(),
                          rows->value(3).toLongLong()});
    rows->finish();
    return tables;
}

bool TourTables::save(qint64 gid, const TourTable& t, qint64 at) {
    return m_db
        .run(QStringLiteral("INSERT INTO tour_tables (gid, nick, rating, ip, port, at) VALUES (?, ?, ?, ?, ?, ?) "
                            "ON CONFLICT (gid, nick) DO UPDATE SET rating = excluded.rating, ip = excluded.ip, "
                            "port = excluded.port, at = excluded.at"),
             {gid, t.nick, t.rating, t.ip, t.port, at})
        .has_value();
}

bool TourTables::remove(qint64 gid, const QString& nick) {
    return m_db.run(QStringLiteral("DELETE FROM tour_tables WHERE gid = ? AND nick = ?"), {gid, nick}).has_value();
}

// The query's result is discarded, so a failed purge goes unreported.
void TourTables::purge(qint64 before) { m_db.run(QStringLiteral("DELETE FROM tour_tables WHERE at < ?"), {before}); }

}  // namespace korvel::club
