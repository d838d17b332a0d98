/*
 * Builds a member's public profile from three reads in turn: the members row found by the nick in
 * any case, the results record under the stored spelling of the nick and the game prefix, and the
 * participant row in the game's tournament. Only a missing member gives nothing; a missing record
 * or tournament row leaves its flag false.
 */
#include "PublicProfile.h"

namespace korvel::club {

Result<std::optional<PublicProfile>> ReadPublicProfile(ClubDatabase& db, const QString& nick, const QString& prefix,
                                                       int gameId) {
    using Read = Result<std::optional<PublicProfile>>;
    PublicProfile card;
    {
        // Matched on nick_fold against the lower-cased request, so Ann and ANN find the same
        // member.
        auto row = db.run(QStringLiteral("SELECT nick, city, country1, country2, sex, dater FROM members "
                                         "WHERE nick_fold = ?"),
                          {nick.toLower()});
        if (!row) return Read::Fail("the database did not answer");
        if (!row->next()) return Read::Ok(std::nullopt);
        card.nick = row->value(0).toString();
        card.city = row->value(1).toString();
        card.country1 = row->value(2).toString();
        card.country2 = row->value(3).toString();
        card.sex = row->value(4).toString();
        card.dater = row->value(5).toString();
    }
    {
        // Looked up with the nick as stored, not as it was requested.
        auto row = db.run(QStringLiteral("SELECT rating, kon, win, won, nih, best FROM game_records "
                                         "WHERE nick = ? AND prefix = ?"),
                          {card.nick, prefix});
        if (!row) return Read::Fail("the database did not answer");
        // A record row whose kon is zero counts as no rated game and leaves hasRecord false.
        if (row->next() && row->value(1).toLongLong() > 0) {
            card.hasRecord = true;
            card.rating = row->value(0).toDouble();
            card.kon = row->value(1).toLongLong();
            card.win = row->value(2).toLongLong();
            card.won = row->value(3).toLongLong();
            card.nih = row->value(4).toLongLong();
            card.best = row->value(5).toLongLong();
        }
    }
    {
        // The place as the tournament counts it: one more than the participants rated higher.
        auto row = db.run(QStringLiteral("SELECT p.rating, (SELECT COUNT(*) FROM participants o WHERE o.gid = p.gid "
                                         "AND o.rating > p.rating) FROM participants p WHERE p.gid = ? AND "
                                         "p.nick_fold = ?"),
                          {gameId, card.nick.toLower()});
        if (!row) return Read::Fail("the database did not answer");
        if (row->next()) {
            card.inTournament = true;
            card.tourRating = row->value(0).toDouble();
            // Ties share a place: with three participants rated higher, the count is 3 and the
            // place is 4.
            card.tourPlace = row->value(1).toLongLong() + 1;
        }
    }
    // Releases the statements of the three reads before the profile is returned.
    db.finishStatements();
    return Read::Ok(std::move(card));
}

}  // namespace korvel::club
