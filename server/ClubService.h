#pragma once
// What the club server does with each request of the catalogue: the rules of the club behind the wire.
// The HTTP front (ClubHttp.h) hands it the script, the body and who is calling; it answers in the club's
// answer vocabulary (club/AnswerVocabulary.h). Everything it keeps is in the database, so any number of
// server processes may serve one club; it reads and writes it only through the table classes (Members,
// Ledger, ...), which hold the SQL, and holds the transactions that make one request's changes one.
//
// Beyond what the wire says, the club guards itself:
// - passwords and participant keys are kept only as salted Argon2id hashes, made and checked on the shared
//   hasher pool (ClubGuards.h), and never returned; a name guessed again and again is answered only after a
//   growing delay;
// - a login opens a session (a cookie); the balance, the profile, the photo and the entries of the club
//   accounts' world list act only for the nick logged in on that session, and a chat line or world entry
//   under a member's nick needs that member's session;
// - the currency is never minted by a client: every change is a ledger row written in the same transaction
//   as the balance, balances equal their ledger sums and are never negative; the only Vyxs a member earns
//   are the place bonus of a series of ten rated games the club recorded (SeriesTable.h);
// - results move one game at a time as the game makes them, a game's shortest time apart; tournament
//   ratings one game's rating step, and up only for games another participant reported too;
// - counters and scores are checked for plausibility;
// - writers that need no login, and the requests that check a secret, are rate-limited per address.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ClubDatabase.h"
#include "ClubGuards.h"
#include "ClubSettings.h"
#include "GameRecords.h"
#include "Ledger.h"
#include "Members.h"
#include "Participants.h"
#include "SeriesTable.h"
#include "Sessions.h"
#include "Statistics.h"
#include "TourTables.h"
#include "WorldLists.h"
#include "club/ClubRequests.h"
#include "club/FormBody.h"
#include "storage/InstallationSettings.h"

namespace korvel::club {

struct Caller {
    QString address;          // the peer's address as text
    QByteArray sessionToken;  // the session cookie's value; empty without one
};

struct ServiceAnswer {
    std::string text;            // UTF-8; the front sends it as Windows-1251
    QByteArray newSessionToken;  // set when a login opened a session
};

class ClubService {
public:
    ClubService(ClubDatabase& db, const InstallationSettings& settings, ClubGuards& guards);

    ServiceAnswer handle(ClubScript script, std::string_view body, const Caller& caller);

    // The nick logged in on a session token, or empty.
    QString sessionNick(const QByteArray& token);

    // The operator's switches and the photo's owner.
    bool paused(const QString& what);  // "world" or "chat"
    Result<void> setPaused(const QString& what, bool on);
    Result<qint64> credit(const QString& nick, qint64 amount);  // the new balance

    // Lifetime of a session.
    static constexpr qint64 kSessionSeconds = 7 * 24 * 3600;

    // The shortest a rated game or a game at a table lasts: a member's or a participant's next game may
    // begin no sooner after the last one began. 0 switches the bound off (the tests that play fast).
    static constexpr qint64 kMinimumGameSeconds = 30;
    void setMinimumGameSeconds(qint64 seconds) { m_minimumGameSeconds = seconds; }
    // Both players of a game at a table report its beginning (the lobby closes on both sides): a game
    // counts when another participant reported one this close to it.
    static constexpr qint64 kPairSeconds = 120;

private:
    std::string dispatch(const DecodedRequest& request, const Caller& caller, ServiceAnswer& answer);

    std::string createUser(const DecodedRequest& r);
    std::string loginUser(const DecodedRequest& r, ServiceAnswer& answer);
    std::string readClubTopTen();
    std::string readPlaceOfRating(const DecodedRequest& r);
    std::string readMemberCount();
    std::string readVyxs(const DecodedRequest& r, const QString& session);
    std::string changeVyxs(const DecodedRequest& r, const QString& session);
    std::string readInfo(const DecodedRequest& r);
    std::string saveInfo(const DecodedRequest& r, const QString& session);
    std::string readGameRecord(const DecodedRequest& r);
    std::string saveGameRecord(const DecodedRequest& r);
    std::string readWorldCount(const DecodedRequest& r);
    std::string readWorldTopTen(const DecodedRequest& r);
    std::string readWorldOwn(const DecodedRequest& r);
    std::string writeWorldEntry(const DecodedRequest& r, const QString& session);
    std::string readStats(const DecodedRequest& r);
    std::string countLaunch(const DecodedRequest& r);
    std::string sendLike(const DecodedRequest& r);
    std::string sendGameCounters(const DecodedRequest& r);
    std::string createTourParticipant(const DecodedRequest& r);
    std::string readTourParticipant(const DecodedRequest& r);
    std::string updateTourRating(const DecodedRequest& r);
    std::string readTourTables(const DecodedRequest& r);
    std::string createTourTable(const DecodedRequest& r);
    std::string removeTourTable(const DecodedRequest& r);
    std::string readTourPlace(const DecodedRequest& r);
    std::string readTourTopTen(const DecodedRequest& r);
    std::string readTourPlayerCount(const DecodedRequest& r);

    bool passwordMatches(const QString& nick, const QString& password);
    bool participantKeyMatches(qint64 gid, const QString& nick, const QString& key);
    // Checks a secret on the hasher pool under the guard of `name`; on a match of an older form `keep`
    // stores the new hash. False for a wrong secret, a name in its delay and a full pool alike.
    bool secretMatches(const QString& name, const QString& who, const QString& secret,
                       const std::optional<QString>& stored, const std::function<void(const QString&)>& keep);
    // The secret hashed on the pool, or nothing when the pool is full.
    std::optional<QString> newHash(const QString& secret);
    std::string enterSeries(qint64 score, const DecodedRequest& r, const QString& session);
    std::string claimBonus(qint64 amount, const QString& session, Transaction& tx);
    std::string prefixed(std::string_view stem) const { return GameField(m_catalogue.gamePrefix(), stem); }

    ClubDatabase& m_db;
    InstallationSettings m_settings;
    RequestCatalogue m_catalogue;
    ClubGuards& m_guards;
    QString m_callerAddress;  // of the request being handled, for the operator's log
    Members m_members{m_db};
    Ledger m_ledger{m_db};
    Sessions m_sessions{m_db};
    GameRecords m_gameRecords{m_db};
    SeriesTable m_series{m_db};
    WorldLists m_worldLists{m_db};
    Statistics m_statistics{m_db};
    Participants m_participants{m_db};
    TourTables m_tourTables{m_db};
    ClubSettings m_settingsTable{m_db};
    qint64 m_minimumGameSeconds = kMinimumGameSeconds;
};

}  // namespace korvel::club
