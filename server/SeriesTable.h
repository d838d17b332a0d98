#pragma once
// The series of ten rated games the club saw each member complete. A series closes when the member's
// tenth game begins (its provisional loss is saved), takes that game's real result when the loss is
// replaced, and may then be entered once in the club accounts' list, whose place earns one bonus.

#include <QString>
#include <optional>

#include "ClubDatabase.h"
#include "storage/Result.h"

namespace korvel::club {

struct ClubSeries {
    qint64 id = 0;
    qint64 game = 0;         // the member's game count at the series' tenth game
    qint64 beforeScore = 0;  // the score of its first nine games
    qint64 score = 0;        // the score of all ten
    bool entered = false;
    qint64 place = 0;  // the place its entry took
    qint64 enteredAt = 0;
    bool bonusPaid = false;
};

class SeriesTable {
public:
    explicit SeriesTable(ClubDatabase& db) : m_db(db) {}

    // The tenth game of a series began with the loss it counts until its result comes.
    bool close(const QString& nick, const QString& prefix, qint64 game, qint64 beforeScore, qint64 at);
    // The series that game `game` closed, if it closed one.
    Result<std::optional<ClubSeries>> ofGame(const QString& nick, const QString& prefix, qint64 game);
    // The member's most recent series.
    Result<std::optional<ClubSeries>> latest(const QString& nick, const QString& prefix);
    // The member's most recent series entered at a place with a bonus, not yet paid, entered since `since`.
    Result<std::optional<ClubSeries>> unpaidBonus(const QString& nick, const QString& prefix, qint64 since);

    bool setScore(qint64 id, qint64 score);
    bool markEntered(qint64 id, qint64 place, qint64 at);
    // False when it was paid already.
    bool markPaid(qint64 id);

private:
    Result<std::optional<ClubSeries>> one(const QString& where, std::initializer_list<QVariant> values);

    ClubDatabase& m_db;
};

}  // namespace korvel::club
