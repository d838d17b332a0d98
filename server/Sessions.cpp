/*
 * Finds and opens login sessions stored under the token's digest. A session is live only while its
 * expiry is later than now, and opening one first deletes the rows that have expired.
 */
#include "Sessions.h"

namespace korvel::club {

QString Sessions::nickOf(const QString& digest, qint64 now) {
    const auto nick =
        m_db.scalar(QStringLiteral("SELECT nick FROM sessions WHERE digest = ? AND expires > ?"), {digest, now});
    return nick ? nick->toString() : QString();
}

bool Sessions::open(const QString& digest, const QString& nick, qint64 expires, qint64 now) {
    m_db.run(QStringLiteral("DELETE FROM sessions WHERE expires <= ?"), {now});
    return m_db
        .run(QStringLiteral("INSERT INTO sessions (digest, nick, expires) VALUES (?, ?, ?)"), {digest, nick, expires})
        .has_value();
}

}  // namespace korvel::club
