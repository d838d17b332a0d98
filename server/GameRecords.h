#pragma once
// Each member's result record per game (by the game's field prefix): the rating, the totals and the
// running series of ten, as the wire orders them, and the state of his last rated game (when it began,
// whether its provisional loss may still be replaced). The club's top ten reads it with the members.

#include <QString>
#include <optional>
#include <vector>

#include "ClubDatabase.h"
#include "storage/Result.h"

namespace korvel::club {

// One member's result record for one game.
struct GameRecord {
    double rating = 0;
    qint64 best = 0, kon = 0, win = 0, won = 0, nih = 0, sco = 0, konl = 0, winl = 0, wonl = 0, nihl = 0, scol = 0,
           r1 = 0;
    QString r2 = QStringLiteral("#");
};

// The record with its last rated game, as a save reads it.
struct RatedState {
    GameRecord record;  // without r1 and r2, which a save does not check
    qint64 gameAt = 0;  // when the last rated game began; 0: none yet
    bool gameOpen = false;
};

// A line of the club's top ten.
struct ClubLeader {
    QString nick, city, country1, country2, sex;
    double rating = 0;
};

class GameRecords {
public:
    explicit GameRecords(ClubDatabase& db) : m_db(db) {}

    Result<std::optional<GameRecord>> read(const QString& nick, const QString& prefix);
    // Inside a transaction: the record, held on PostgreSQL until the transaction ends so that two saves of
    // one member come one after the other. An empty state when the member has none yet.
    Result<RatedState> readForSave(const QString& nick, const QString& prefix);
    // Writes the whole record and its last game's state.
    bool save(const QString& nick, const QString& prefix, const GameRecord& record, qint64 gameAt, bool gameOpen);
    // The last game keeps the result it has now.
    bool closeGame(const QString& nick, const QString& prefix);
    bool closeGameOf(const QString& nick, const QString& prefix, qint64 kon);

    // The members with the best ratings among those who played, best first.
    std::optional<std::vector<ClubLeader>> topTen(const QString& prefix);
    // How many who played have a rating above `rating`.
    std::optional<qint64> countAbove(const QString& prefix, double rating);

private:
    ClubDatabase& m_db;
};

}  // namespace korvel::club
