#pragma once
// The program's statistics per game number: launches, likes (with the last one's nick) and the counters of
// how games were played and ended. A game's row is made at its first report.

#include <QString>
#include <array>
#include <optional>

#include "ClubDatabase.h"
#include "storage/Result.h"

namespace korvel::club {

struct GameStats {
    qint64 stat1 = 0, stat2 = 0, stat3 = 0;
    QString stat4;
    std::array<qint64, 12> x{};
    qint64 staty = 0;
    QString statz;
};

class Statistics {
public:
    explicit Statistics(ClubDatabase& db) : m_db(db) {}

    // Nothing inside when the game has no report yet.
    Result<std::optional<GameStats>> read(qint64 gid);
    // Inside a transaction, each making the game's row first.
    bool addLaunch(qint64 gid, qint64 stat1, qint64 stat2);
    bool addLike(qint64 gid, const QString& nick);
    bool addCounters(qint64 gid, const std::array<qint64, 12>& counters);

private:
    bool ensure(qint64 gid);

    ClubDatabase& m_db;
};

}  // namespace korvel::club
