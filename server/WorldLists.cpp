/*
 * Reads and writes world_entries, where every list shares one table keyed by gid. Reads go through
 * list, which turns rows into WorldEntry values, or first, which takes one EntryRef. best, own and
 * countAbove rank the same way: higher score first, and on equal scores the lower id. Chat numbers
 * come from the 'chat' row of counters, raised and then read back by nextChatNumber.
 */
#include "WorldLists.h"

namespace korvel::club {

std::optional<qint64> WorldLists::count(qint64 gid) {
    const auto count = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM world_entries WHERE gid = ?"), {gid});
    // nullopt stands for a failed query, never for an empty list, which counts 0.
    if (!count) return std::nullopt;
    return count->toLongLong();
}

// The SQL must select id, score, nick, country, city, r7, r8, r9, r10 in that order, plus the
// count of entries above as column 9 when withAbove is set.
std::optional<std::vector<WorldEntry>> WorldLists::list(const QString& sql, std::initializer_list<QVariant> values,
                                                        bool withAbove) {
    auto rows = m_db.run(sql, values);
    if (!rows) return std::nullopt;
    std::vector<WorldEntry> entries;
    while (rows->next()) {
        WorldEntry& e = entries.emplace_back();
        e.id = rows->value(0).toLongLong();
        e.score = rows->value(1).toLongLong();
        // This order follows the SELECT columns; the INSERT in add puts city before country, so
        // the two lists are not interchangeable.
        QString* texts[] = {&e.nick, &e.country, &e.city, &e.r7, &e.r8, &e.r9, &e.r10};
        for (int i = 0; i < 7; ++i) *texts[i] = rows->value(i + 2).toString();
        // Without withAbove the field keeps its default of 0.
        if (withAbove) e.above = rows->value(9).toLongLong();
    }
    rows->finish();
    return entries;
}

std::optional<std::vector<WorldEntry>> WorldLists::best(qint64 gid) {
    return list(QStringLiteral("SELECT id, score, nick, country, city, r7, r8, r9, r10 FROM world_entries "
                               "WHERE gid = ? ORDER BY score DESC, id LIMIT 10"),
                {gid}, false);
}

std::optional<std::vector<WorldEntry>> WorldLists::newest(qint64 gid) {
    return list(QStringLiteral("SELECT id, score, nick, country, city, r7, r8, r9, r10 FROM world_entries "
                               "WHERE gid = ? ORDER BY id DESC LIMIT 10"),
                {gid}, false);
}

// For each of the author's entries the subquery counts entries of the same list ranked ahead of
// it. With entries (id 3, score 50), (id 1, score 40) and (id 2, score 40), entry 2 gets 2: entry
// 3 scores higher and entry 1 ties with a lower id.
std::optional<std::vector<WorldEntry>> WorldLists::own(qint64 gid, const QString& nick, const QString& city) {
    return list(QStringLiteral("SELECT e.id, e.score, e.nick, e.country, e.city, e.r7, e.r8, e.r9, e.r10, "
                               "(SELECT COUNT(*) FROM world_entries o WHERE o.gid = e.gid AND "
                               "(o.score > e.score OR (o.score = e.score AND o.id < e.id))) "
                               "FROM world_entries e WHERE e.gid = ? AND e.nick = ? AND e.city = ? "
                               "ORDER BY e.score DESC, e.id LIMIT 10"),
                {gid, nick, city}, true);
}

// Returns Fail only when the query cannot run, and Ok with an empty optional when no row matches.
Result<std::optional<EntryRef>> WorldLists::first(const QString& sql, std::initializer_list<QVariant> values) {
    auto row = m_db.run(sql, values);
    if (!row) return Result<std::optional<EntryRef>>::Fail("the database is not available");
    std::optional<EntryRef> entry;
    if (row->next()) entry = EntryRef{row->value(0).toLongLong(), row->value(1).toLongLong()};
    row->finish();
    return Result<std::optional<EntryRef>>::Ok(entry);
}

Result<std::optional<EntryRef>> WorldLists::sameLine(qint64 gid, const QString& nick, const QString& city,
                                                     const QString& r10, qint64 since) {
    // Ordering by id with LIMIT 1 returns the earliest match.
    return first(QStringLiteral("SELECT id, score FROM world_entries WHERE gid = ? AND nick = ? AND city = ? AND "
                                "r10 = ? AND at >= ? ORDER BY id LIMIT 1"),
                 {gid, nick, city, r10, since});
}

Result<std::optional<EntryRef>> WorldLists::sameEntry(qint64 gid, const QString& nick, const QString& city,
                                                      const QString& country, qint64 score, qint64 since) {
    return first(QStringLiteral("SELECT id, score FROM world_entries WHERE gid = ? AND nick = ? AND city = ? AND "
                                "country = ? AND score = ? AND at >= ? ORDER BY id LIMIT 1"),
                 {gid, nick, city, country, score, since});
}

// The first call inserts the row with value 1 and later calls add one to it, so numbers start at
// 1. The increment and the read are two statements, which is why the header asks for a transaction
// around them.
std::optional<qint64> WorldLists::nextChatNumber() {
    if (!m_db.run(QStringLiteral("INSERT INTO counters (name, value) VALUES ('chat', 1) "
                                 "ON CONFLICT (name) DO UPDATE SET value = counters.value + 1")))
        return std::nullopt;
    const auto number = m_db.scalar(QStringLiteral("SELECT value FROM counters WHERE name = 'chat'"));
    if (!number) return std::nullopt;
    return number->toLongLong();
}

std::optional<qint64> WorldLists::add(const NewWorldEntry& e) {
    auto inserted =
        m_db.run(QStringLiteral("INSERT INTO world_entries (gid, nick, city, country, score, r7, r8, r9, r10, at, "
                                "member) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                 {e.gid, e.nick, e.city, e.country, e.score, e.r7, e.r8, e.r9, e.r10, e.at, e.member});
    // A failed insert and an insert that returns no id both give nullopt.
    if (!inserted || !inserted->next()) return std::nullopt;
    const qint64 id = inserted->value(0).toLongLong();
    inserted->finish();
    return id;
}

std::optional<qint64> WorldLists::countAbove(qint64 gid, qint64 score, qint64 id) {
    // score is bound twice because it fills two placeholders. With the entries above,
    // countAbove(gid, 40, 2) gives 2.
    const auto above = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM world_entries WHERE gid = ? AND "
                                                  "(score > ? OR (score = ? AND id < ?))"),
                                   {gid, score, score, id});
    if (!above) return std::nullopt;
    return above->toLongLong();
}

bool WorldLists::setPlace(qint64 id, qint64 place) {
    return m_db.run(QStringLiteral("UPDATE world_entries SET place = ? WHERE id = ?"), {place, id}).has_value();
}

// When a place is already set, no row matches, yet the call still returns true; false comes only
// from a failed query.
bool WorldLists::setFirstPlace(qint64 id, qint64 place) {
    return m_db.run(QStringLiteral("UPDATE world_entries SET place = ? WHERE id = ? AND place = 0"), {place, id})
        .has_value();
}

bool WorldLists::removeMembers(qint64 gid, const QString& member) {
    // member is bound twice, matching either the member column or the nick column.
    return m_db
        .run(QStringLiteral("DELETE FROM world_entries WHERE gid = ? AND (member = ? OR nick = ?)"),
             {gid, member, member})
        .has_value();
}

}  // namespace korvel::club
