/*
 * Maps the game_records table, one row per member and game prefix, to GameRecord and RatedState
 * and back. read fetches the whole record for display, while readForSave fetches the counters with
 * the last game's start time and open flag, with m_db.forUpdate() appended to the query, and save
 * writes all of it in one upsert. closeGame and closeGameOf only clear the open flag; the second
 * does so only while kon still equals the given count. topTen and countAbove rank by rating only
 * the members who have played at least one game.
 */
#include "GameRecords.h"

namespace korvel::club {

Result<std::optional<GameRecord>> GameRecords::read(const QString& nick, const QString& prefix) {
    auto row = m_db.run(QStringLiteral("SELECT rating, best, kon, win, won, nih, sco, konl, winl, wonl, nihl, scol, "
                                       "r1, r2 FROM game_records WHERE nick = ? AND prefix = ?"),
                        {nick, prefix});
    // A failed query is a failure, while a missing row is an Ok holding nothing, so a caller can
    // tell a member without a record from a database that is not there.
    if (!row) return Result<std::optional<GameRecord>>::Fail("the database is not available");
    std::optional<GameRecord> record;
    if (row->next()) {
        GameRecord& g = record.emplace();
        g.rating = row->value(0).toDouble();
        // The pointers follow the SELECT order after rating: column i+1 goes to numbers[i], so
        // best is column 1 and r1 is column 12; reordering either list shifts every value.
        qint64* numbers[] = {&g.best, &g.kon,  &g.win,  &g.won,  &g.nih,  &g.sco,
                             &g.konl, &g.winl, &g.wonl, &g.nihl, &g.scol, &g.r1};
        for (int i = 0; i < 12; ++i) *numbers[i] = row->value(i + 1).toLongLong();
        // r2 is text, so it is read apart from the numbers; a member without a row gets no record
        // at all rather than one holding the default "#".
        g.r2 = row->value(13).toString();
    }
    row->finish();
    return Result<std::optional<GameRecord>>::Ok(record);
}

Result<RatedState> GameRecords::readForSave(const QString& nick, const QString& prefix) {
    auto row = m_db.run(QStringLiteral("SELECT rating, best, kon, win, won, nih, sco, konl, winl, wonl, nihl, scol, "
                                       "game_at, game_open FROM game_records WHERE nick = ? AND prefix = ?") +
                            m_db.forUpdate(),
                        {nick, prefix});
    if (!row) return Result<RatedState>::Fail("the database is not available");
    RatedState state;
    // With no row the state stays default, gameAt 0 and gameOpen false, the same as a member who
    // never began a rated game.
    if (row->next()) {
        GameRecord& g = state.record;
        g.rating = row->value(0).toDouble();
        // Eleven counters here, because r1 and r2 are not selected; game_at and game_open follow
        // as columns 12 and 13.
        qint64* numbers[] = {&g.best, &g.kon,  &g.win,  &g.won,  &g.nih, &g.sco,
                             &g.konl, &g.winl, &g.wonl, &g.nihl, &g.scol};
        for (int i = 0; i < 11; ++i) *numbers[i] = row->value(i + 1).toLongLong();
        state.gameAt = row->value(12).toLongLong();
        // game_open is stored as an integer: any non-zero value reads as open, and save writes it
        // back as 1 or 0.
        state.gameOpen = row->value(13).toLongLong() != 0;
    }
    row->finish();
    return Result<RatedState>::Ok(state);
}

// One statement serves a new and an existing member: the conflict on (nick, prefix) turns the
// insert into an update of every column, so the caller must pass the complete record, r1 and r2
// included.
bool GameRecords::save(const QString& nick, const QString& prefix, const GameRecord& g, qint64 gameAt, bool gameOpen) {
    return m_db
        .run(QStringLiteral(
                 "INSERT INTO game_records (nick, prefix, rating, best, kon, win, won, nih, sco, konl, winl, wonl, "
                 "nihl, scol, r1, r2, game_at, game_open) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?) ON CONFLICT (nick, prefix) DO UPDATE SET rating = excluded.rating, best = excluded.best, "
                 "kon = excluded.kon, win = excluded.win, won = excluded.won, nih = excluded.nih, "
                 "sco = excluded.sco, konl = excluded.konl, winl = excluded.winl, wonl = excluded.wonl, "
                 "nihl = excluded.nihl, scol = excluded.scol, r1 = excluded.r1, r2 = excluded.r2, "
                 "game_at = excluded.game_at, game_open = excluded.game_open"),
             {nick, prefix, g.rating, g.best, g.kon, g.win, g.won, g.nih, g.sco, g.konl, g.winl, g.wonl, g.nihl, g.scol,
              g.r1, g.r2, gameAt, gameOpen ? 1 : 0})
        .has_value();
}

bool GameRecords::closeGame(const QString& nick, const QString& prefix) {
    return m_db
        .run(QStringLiteral("UPDATE game_records SET game_open = 0 WHERE nick = ? AND prefix = ?"), {nick, prefix})
        .has_value();
}

// The kon condition closes only the game that count names: once the record's kon has moved on, no
// row matches and nothing changes, yet the call still returns true.
bool GameRecords::closeGameOf(const QString& nick, const QString& prefix, qint64 kon) {
    return m_db
        .run(QStringLiteral("UPDATE game_records SET game_open = 0 WHERE nick = ? AND prefix = ? AND kon = ?"),
             {nick, prefix, kon})
        .has_value();
}

// Members with kon 0 are left out; equal ratings go to the one with more games, then to the nick,
// so the order is the same from call to call.
std::optional<std::vector<ClubLeader>> GameRecords::topTen(const QString& prefix) {
    auto rows = m_db.run(QStringLiteral("SELECT m.nick, m.city, m.country1, m.country2, m.sex, g.rating "
                                        "FROM game_records g JOIN members m ON m.nick = g.nick "
                                        "WHERE g.prefix = ? AND g.kon > 0 ORDER BY g.rating DESC, g.kon DESC, m.nick "
                                        "LIMIT 10"),
                         {prefix});
    if (!rows) return std::nullopt;
    std::vector<ClubLeader> leaders;
    while (rows->next())
        leaders.push_back({rows->value(0).toString(), rows->value(1).toString(), rows->value(2).toString(),
                           rows->value(3).toString(), rows->value(4).toString(), rows->value(5).toDouble()});
    rows->finish();
    return leaders;
}

// Uses the same kon > 0 filter as topTen; for ratings 1500, 1400 and 1400 a call with 1400 counts
// 1, so both 1400s share the place after it.
std::optional<qint64> GameRecords::countAbove(const QString& prefix, double rating) {
    const auto above =
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM game_records WHERE prefix = ? AND kon > 0 AND rating > ?"),
                    {prefix, rating});
    if (!above) return std::nullopt;
    return above->toLongLong();
}

}  // namespace korvel::club
