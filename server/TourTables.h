#pragma once
// The online tournament's open tables per game number: the participant waiting, the rating the club keeps
// for him, and the address to join. A table nobody joined goes after a while.

#include <QString>
#include <optional>
#include <vector>

#include "ClubDatabase.h"

namespace korvel::club {

struct TourTable {
    QString nick;
    double rating = 0;
    QString ip;
    qint64 port = 0;
};

class TourTables {
public:
    explicit TourTables(ClubDatabase& db) : m_db(db) {}

    // The first ten tables opened since `since`, oldest first.
    std::optional<std::vector<TourTable>> open(qint64 gid, qint64 since);
    // Opens the participant's table, or moves it to a new address.
    bool save(qint64 gid, const TourTable& table, qint64 at);
    bool remove(qint64 gid, const QString& nick);
    // Forgets the tables opened before `before`.
    void purge(qint64 before);

private:
    ClubDatabase& m_db;
};

}  // namespace korvel::club
