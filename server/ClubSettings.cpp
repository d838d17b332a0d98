/*
 * Reads and writes the operator's named switches as rows of club_settings, one row per name.
 */
#include "ClubSettings.h"

namespace korvel::club {

std::optional<QString> ClubSettings::value(const QString& name) {
    const auto value = m_db.scalar(QStringLiteral("SELECT value FROM club_settings WHERE name = ?"), {name});
    if (!value) return std::nullopt;
    return value->toString();
}

// An upsert: a name's first set inserts its row and any later set overwrites the value, so a name
// never has two rows.
bool ClubSettings::set(const QString& name, const QString& value) {
    return m_db
        .run(QStringLiteral("INSERT INTO club_settings (name, value) VALUES (?, ?) "
                            "ON CONFLICT (name) DO UPDATE SET value = excluded.value"),
             {name, value})
        .has_value();
}

}  // namespace korvel::club
