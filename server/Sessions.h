#pragma once
// The open login sessions: a token's digest (never the token), the nick it is for and when it expires.

#include <QString>

#include "ClubDatabase.h"

namespace korvel::club {

class Sessions {
public:
    explicit Sessions(ClubDatabase& db) : m_db(db) {}

    // The nick of an unexpired session, or empty.
    QString nickOf(const QString& digest, qint64 now);
    // Opens a session, forgetting the expired ones first.
    bool open(const QString& digest, const QString& nick, qint64 expires, qint64 now);

private:
    ClubDatabase& m_db;
};

}  // namespace korvel::club
