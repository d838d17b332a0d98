#pragma once
// The online tournament's participants per game number: the passport, the key's hash, the rating and its
// games, and the game at a table in progress (the rating before it, when it began, the participant who
// reported the same game).

#include <QString>
#include <optional>
#include <vector>

#include "ClubDatabase.h"
#include "storage/Result.h"

namespace korvel::club {

struct NewParticipant {
    qint64 gid = 0;
    QString nick, nickFold, country, city, sex, email, keyHash, date1;
    double rating = 0;
    qint64 r13 = 0, r14 = 0;
    QString r15;
    qint64 created = 0;
};

// What the participant's own record shows him.
struct ParticipantCard {
    QString date1;
    double rating = 0;
    qint64 sessions = 0;
    QString date2;
    qint64 r13 = 0, r14 = 0;
    QString r15;
};

// The rating and the game at a table in progress.
struct TableGame {
    double rating = 0;
    qint64 sessions = 0;
    double base = 0;
    qint64 at = 0;
    QString partner;
};

// A line of the tournament's top ten.
struct TourLeader {
    QString nick, country, city, sex;
    double rating = 0;
    qint64 sessions = 0;
};

class Participants {
public:
    explicit Participants(ClubDatabase& db) : m_db(db) {}

    // False when the nick is taken in this game's tournament (or the database failed).
    bool create(const NewParticipant& participant);

    std::optional<QString> keyHash(qint64 gid, const QString& nick);
    // Replaces the hash only if it is still `old`.
    bool replaceKeyHash(qint64 gid, const QString& nick, const QString& hash, const QString& old);

    std::optional<ParticipantCard> card(qint64 gid, const QString& nick);
    std::optional<double> rating(qint64 gid, const QString& nick);

    // Inside a transaction: the participant's game, held on PostgreSQL until the transaction ends.
    std::optional<TableGame> gameForUpdate(qint64 gid, const QString& nick);
    // Another participant whose game began between `from` and `to`, the nearest to `at`.
    Result<std::optional<QString>> partnerNear(qint64 gid, const QString& nick, qint64 from, qint64 to, qint64 at);
    bool saveGame(qint64 gid, const QString& nick, const TableGame& game, const QString& date2);

    std::optional<qint64> countAbove(qint64 gid, double rating);
    std::optional<qint64> count(qint64 gid);
    // The best ratings first, the earlier participant first on ties.
    std::optional<std::vector<TourLeader>> topTen(qint64 gid);

private:
    ClubDatabase& m_db;
};

}  // namespace korvel::club
