#pragma once
// What the club server does with each request of the catalogue: the rules of the club behind the wire.
// The HTTP front (ClubHttp.h) hands it the script, the body and who is calling; it answers in the club's
// answer vocabulary (club/AnswerVocabulary.h). Everything it keeps is in the database, so any number of
// server processes may serve one club.
//
// Beyond what the wire says, the club guards itself:
// - passwords and participant keys are kept only as salted PBKDF2 hashes and never returned;
// - a login opens a session (a cookie); the balance, the profile, the photo and the entries of the club
//   accounts' world lists act only for the nick logged in on that session;
// - the currency is never minted by a client: every change is a ledger row written in the same transaction
//   as the balance, balances equal their ledger sums and are never negative;
// - results, ratings, scores and counters are checked for plausibility;
// - writers that need no login are rate-limited per address.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "ClubDatabase.h"
#include "club/ClubRequests.h"
#include "club/FormBody.h"
#include "storage/InstallationSettings.h"

namespace korvel::club {

// A token bucket per address: `perMinute` requests a minute, up to `perMinute` at once. 0 switches it off.
// One limiter may serve several threads.
class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : m_perMinute(perMinute) {}
    bool allow(const QString& address, qint64 nowMs);

private:
    struct Bucket {
        double tokens = 0;
        qint64 stampMs = 0;
    };
    int m_perMinute;
    std::mutex m_mutex;
    QHash<QString, Bucket> m_buckets;
};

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
    ClubService(ClubDatabase& db, const InstallationSettings& settings, int rateLimitPerMinute);
    // A service of one serving thread among several: the limiter counts for the whole process.
    ClubService(ClubDatabase& db, const InstallationSettings& settings, std::shared_ptr<RateLimiter> limiter);

    ServiceAnswer handle(ClubScript script, std::string_view body, const Caller& caller);

    // The nick logged in on a session token, or empty.
    QString sessionNick(const QByteArray& token);

    // The operator's switches and the photo's owner.
    bool paused(const QString& what);  // "world" or "chat"
    Result<void> setPaused(const QString& what, bool on);
    Result<qint64> credit(const QString& nick, qint64 amount);  // the new balance

    // Lifetime of a session.
    static constexpr qint64 kSessionSeconds = 7 * 24 * 3600;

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
    bool ledgerChange(const QString& nick, qint64 amount, const QString& kind, const QString& other);
    std::string prefixed(std::string_view name) const { return m_catalogue.gamePrefix() + std::string(name); }

    ClubDatabase& m_db;
    InstallationSettings m_settings;
    RequestCatalogue m_catalogue;
    std::shared_ptr<RateLimiter> m_limiter;
};

}  // namespace korvel::club
