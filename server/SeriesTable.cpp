/*
 * Stores each member's ten-game series in club_series, keyed by nick, game prefix and game count.
 * close inserts a row with a provisional score and setScore replaces it. markEntered and markPaid
 * each flip their flag only once, through a WHERE on the flag's old value, so a repeated call
 * affects no row and returns false. The three reads share one query and differ only in their WHERE
 * clauses.
 */
#include "SeriesTable.h"

namespace korvel::club {

// With beforeScore 12, the row holds score 11 until setScore writes the game's result.
bool SeriesTable::close(const QString& nick, const QString& prefix, qint64 game, qint64 beforeScore, qint64 at) {
    // The loss counts until the game's result replaces it.
    return m_db
        .run(QStringLiteral("INSERT INTO club_series (nick, prefix, game, before_score, score, closed_at) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {nick, prefix, game, beforeScore, beforeScore - 1, at})
        .has_value();
}

Result<std::optional<ClubSeries>> SeriesTable::one(const QString& where, std::initializer_list<QVariant> values) {
    // where is appended after WHERE and may carry ORDER BY and LIMIT; values bind to its
    // placeholders in order, and only the first row is read.
    auto row = m_db.run(QStringLiteral("SELECT id, game, before_score, score, entered, place, entered_at, bonus_paid "
                                       "FROM club_series WHERE ") +
                            where,
                        values);
    // A failed query is a failure; no row is Ok with nothing.
    if (!row) return Result<std::optional<ClubSeries>>::Fail("the database is not available");
    std::optional<ClubSeries> series;
    if (row->next()) {
        series.emplace();
        series->id = row->value(0).toLongLong();
        series->game = row->value(1).toLongLong();
        series->beforeScore = row->value(2).toLongLong();
        series->score = row->value(3).toLongLong();
        // The flags are stored as integers, and any nonzero value is true.
        series->entered = row->value(4).toLongLong() != 0;
        series->place = row->value(5).toLongLong();
        series->enteredAt = row->value(6).toLongLong();
        series->bonusPaid = row->value(7).toLongLong() != 0;
    }
    row->finish();
    return Result<std::optional<ClubSeries>>::Ok(series);
}

Result<std::optional<ClubSeries>> SeriesTable::ofGame(const QString& nick, const QString& prefix, qint64 game) {
    return one(QStringLiteral("nick = ? AND prefix = ? AND game = ?"), {nick, prefix, game});
}

Result<std::optional<ClubSeries>> SeriesTable::latest(const QString& nick, const QString& prefix) {
    return one(QStringLiteral("nick = ? AND prefix = ? ORDER BY game DESC LIMIT 1"), {nick, prefix});
}

Result<std::optional<ClubSeries>> SeriesTable::unpaidBonus(const QString& nick, const QString& prefix, qint64 since) {
    // Only places 1 to 10 qualify, and of several unpaid series the one with the highest game
    // count is returned.
    return one(QStringLiteral("nick = ? AND prefix = ? AND entered = 1 AND bonus_paid = 0 AND place BETWEEN 1 AND 10 "
                              "AND entered_at >= ? ORDER BY game DESC LIMIT 1"),
               {nick, prefix, since});
}

bool SeriesTable::setScore(qint64 id, qint64 score) {
    return m_db.run(QStringLiteral("UPDATE club_series SET score = ? WHERE id = ?"), {score, id}).has_value();
}

bool SeriesTable::markEntered(qint64 id, qint64 place, qint64 at) {
    const auto marked = m_db.run(
        QStringLiteral("UPDATE club_series SET entered = 1, place = ?, entered_at = ? WHERE id = ? AND entered = 0"),
        {place, at, id});
    // False when the series was already entered, when the id is unknown or when the statement
    // failed.
    return marked && marked->numRowsAffected() == 1;
}

bool SeriesTable::markPaid(qint64 id) {
    const auto marked =
        m_db.run(QStringLiteral("UPDATE club_series SET bonus_paid = 1 WHERE id = ? AND bonus_paid = 0"), {id});
    return marked && marked->numRowsAffected() == 1;
}

}  // namespace korvel::club
