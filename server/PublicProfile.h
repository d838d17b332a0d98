#pragma once
// What anyone may see of a member on the club's web pages, read in one place: the account's public fields
// (city, country, sex, registration date), the results record of this game and the online tournament's
// rating and place of the participant with the member's nick. No request of the game reads these without
// the member's password or key, so the pages read them here, and only them: never the e-mail, the balance,
// a hash or a session.

#include <QString>
#include <optional>

#include "ClubDatabase.h"
#include "storage/Result.h"

namespace korvel::club {

struct PublicProfile {
    QString nick;  // as the member wrote it at registration
    QString city, country1, country2, sex, dater;

    bool hasRecord = false;  // a rated game was played
    double rating = 0;
    qint64 kon = 0, win = 0, won = 0, nih = 0, best = 0;

    bool inTournament = false;
    double tourRating = 0;
    qint64 tourPlace = 0;
};

// The member whose nick is `nick` in any case, with the results of game prefix `prefix` and the tournament
// of game `gameId`. Nothing when there is no such member; a failure when the database did not answer.
Result<std::optional<PublicProfile>> ReadPublicProfile(ClubDatabase& db, const QString& nick, const QString& prefix,
                                                       int gameId);

}  // namespace korvel::club
