#pragma once
// The operator's switches, by name ("pause-world", "pause-chat"): kept in the database so that every server
// process of the club sees them.

#include <QString>
#include <optional>

#include "ClubDatabase.h"

namespace korvel::club {

class ClubSettings {
public:
    explicit ClubSettings(ClubDatabase& db) : m_db(db) {}

    // Nothing when the switch was never set or the database failed.
    std::optional<QString> value(const QString& name);
    bool set(const QString& name, const QString& value);

private:
    ClubDatabase& m_db;
};

}  // namespace korvel::club
