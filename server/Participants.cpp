/*
 * Reads and writes rows of the participants table, each keyed by a game number and a nick, through
 * the shared ClubDatabase. Most reads return nothing both when the query fails and when no row
 * matches; partnerNear alone reports a failed query apart from an empty answer. gameForUpdate,
 * partnerNear and saveGame serve one table game inside a transaction: the first reads the row with
 * the locking clause, the second finds the other player, and the third writes the row back.
 */
#include "Participants.h"

namespace korvel::club {

bool Participants::create(const NewParticipant& p) {
    // A new participant starts with no sessions and a fixed date2 text; ON CONFLICT DO NOTHING
    // turns a taken key into zero affected rows instead of an error.
    const auto inserted = m_db.run(
        QStringLiteral("INSERT INTO participants (gid, nick, nick_fold, country, city, sex, email, key_hash, date1, "
                       "rating, sessions, date2, r13, r14, r15, created) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '00.00.0000', ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
        {p.gid, p.nick, p.nickFold, p.country, p.city, p.sex, p.email, p.keyHash, p.date1, p.rating, p.r13, p.r14,
         p.r15, p.created});
    // True only for exactly one inserted row: a conflict gives 0 rows and a failed statement gives
    // no result, and both give false.
    return inserted && inserted->numRowsAffected() == 1;
}

std::optional<QString> Participants::keyHash(qint64 gid, const QString& nick) {
    const auto hash =
        m_db.scalar(QStringLiteral("SELECT key_hash FROM participants WHERE gid = ? AND nick = ?"), {gid, nick});
    // Nothing whenever the scalar read yields no value, which covers a participant with no row.
    if (!hash) return std::nullopt;
    return hash->toString();
}

bool Participants::replaceKeyHash(qint64 gid, const QString& nick, const QString& hash, const QString& old) {
    // The old hash is part of the WHERE clause, so a hash changed since the caller read it is left
    // as it is.
    return m_db
        .run(QStringLiteral("UPDATE participants SET key_hash = ? WHERE gid = ? AND nick = ? AND key_hash = ?"),
             {hash, gid, nick, old})
        .has_value();
}

std::optional<ParticipantCard> Participants::card(qint64 gid, const QString& nick) {
    auto row = m_db.run(QStringLiteral("SELECT date1, rating, sessions, date2, r13, r14, r15 FROM participants "
                                       "WHERE gid = ? AND nick = ?"),
                        {gid, nick});
    // Nothing both for a failed query and for a participant with no row.
    if (!row || !row->next()) return std::nullopt;
    ParticipantCard card{row->value(0).toString(), row->value(1).toDouble(),   row->value(2).toLongLong(),
                         row->value(3).toString(), row->value(4).toLongLong(), row->value(5).toLongLong(),
                         row->value(6).toString()};
    // Releases the result set once the single row has been copied out.
    row->finish();
    return card;
}

std::optional<double> Participants::rating(qint64 gid, const QString& nick) {
    const auto rating =
        m_db.scalar(QStringLiteral("SELECT rating FROM participants WHERE gid = ? AND nick = ?"), {gid, nick});
    if (!rating) return std::nullopt;
    return rating->toDouble();
}

std::optional<TableGame> Participants::gameForUpdate(qint64 gid, const QString& nick) {
    // The database's locking suffix is appended after the WHERE clause, so it ends the statement.
    auto row = m_db.run(QStringLiteral("SELECT rating, sessions, game_base, game_at, game_partner FROM participants "
                                       "WHERE gid = ? AND nick = ?") +
                            m_db.forUpdate(),
                        {gid, nick});
    if (!row || !row->next()) return std::nullopt;
    TableGame game{row->value(0).toDouble(), row->value(1).toLongLong(), row->value(2).toDouble(),
                   row->value(3).toLongLong(), row->value(4).toString()};
    row->finish();
    return game;
}

Result<std::optional<QString>> Participants::partnerNear(qint64 gid, const QString& nick, qint64 from, qint64 to,
                                                         qint64 at) {
    // Only other participants of the same game whose game began within from and to qualify; the
    // start nearest to at wins, and an equal distance goes to the earlier start. With at 100 and
    // starts at 95 and 105, both 5 away, 95 is chosen.
    auto other = m_db.run(QStringLiteral("SELECT nick FROM participants WHERE gid = ? AND nick <> ? AND "
                                         "game_at BETWEEN ? AND ? ORDER BY ABS(game_at - ?), game_at LIMIT 1"),
                          {gid, nick, from, to, at});
    // Unlike the other reads, a failed query is a failure here and no match is Ok with nothing, so
    // the caller can tell the two apart.
    if (!other) return Result<std::optional<QString>>::Fail("the database is not available");
    std::optional<QString> partner;
    if (other->next()) partner = other->value(0).toString();
    other->finish();
    return Result<std::optional<QString>>::Ok(partner);
}

bool Participants::saveGame(qint64 gid, const QString& nick, const TableGame& game, const QString& date2) {
    // A null partner is passed as a non-null empty string, so an absent partner is written as an
    // empty text.
    return m_db
        .run(QStringLiteral("UPDATE participants SET rating = ?, sessions = ?, date2 = ?, game_base = ?, "
                            "game_at = ?, game_partner = ? WHERE gid = ? AND nick = ?"),
             {game.rating, game.sessions, date2, game.base, game.at,
              game.partner.isEmpty() ? QStringLiteral("") : game.partner, gid, nick})
        .has_value();
}

// Counts strictly higher ratings only: with ratings 1500, 1400 and 1400, a query for 1400 gives 1,
// so equal ratings share a place.
std::optional<qint64> Participants::countAbove(qint64 gid, double rating) {
    const auto above =
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM participants WHERE gid = ? AND rating > ?"), {gid, rating});
    if (!above) return std::nullopt;
    return above->toLongLong();
}

std::optional<qint64> Participants::count(qint64 gid) {
    const auto count = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM participants WHERE gid = ?"), {gid});
    if (!count) return std::nullopt;
    return count->toLongLong();
}

// At most ten rows, highest rating first; equal ratings go to the earlier created value and then
// to the nick, so the order is the same on every call.
std::optional<std::vector<TourLeader>> Participants::topTen(qint64 gid) {
    auto rows = m_db.run(QStringLiteral("SELECT nick, country, city, sex, rating, sessions FROM participants "
                                        "WHERE gid = ? ORDER BY rating DESC, created, nick LIMIT 10"),
                         {gid});
    // A failed query gives nothing; a game with no participants gives an empty list.
    if (!rows) return std::nullopt;
    std::vector<TourLeader> leaders;
    while (rows->next())
        leaders.push_back({rows->value(0).toString(), rows->value(1).toString(), rows->value(2).toString(),
                           rows->value(3).toString(), rows->value(4).toDouble(), rows->value(5).toLongLong()});
    rows->finish();
    return leaders;
}

}  // namespace korvel::club
