#pragma once
// The club's members: the account (nick, its case-folded form for the uniqueness a login expects, the
// password's hash, the passport), the profile text and the balance. The balance changes only through the
// ledger (Ledger.h); here it is only read.

#include <QString>
#include <optional>

#include "ClubDatabase.h"
#include "storage/Result.h"

namespace korvel::club {

// What a new account brings; every balance starts at 0.
struct NewMember {
    QString nick, nickFold, passwordHash, city, country1, country2, sex, email, dater, r01, r02, r03;
    qint64 r05 = 0, r06 = 0;
    QString info;
    qint64 created = 0;
};

// The account as a login hands it back.
struct MemberCard {
    QString city, country1, country2, sex, email, dater, r01, r02, r03;
    qint64 balance = 0, r05 = 0, r06 = 0;
};

class Members {
public:
    explicit Members(ClubDatabase& db) : m_db(db) {}

    bool exists(const QString& nick);
    // The member whose nick folds to `fold` (nicks are unique without case), or nothing.
    Result<std::optional<QString>> findFolded(const QString& fold);
    // False when the nick (or its folded form) is taken; a failure when the database is not available.
    Result<bool> create(const NewMember& member);

    std::optional<QString> passwordHash(const QString& nick);
    // Replaces the hash only if it is still `old` (another thread may have upgraded it meanwhile).
    bool replacePasswordHash(const QString& nick, const QString& hash, const QString& old);

    std::optional<MemberCard> card(const QString& nick);
    std::optional<qint64> count();
    std::optional<qint64> balance(const QString& nick);
    std::optional<QString> info(const QString& nick);
    // False when there is no such member.
    bool saveInfo(const QString& nick, const QString& info);

    // Inside a transaction: holds both members' rows, in the order of their nicks, so that crossed transfers
    // wait for each other instead of deadlocking. SQLite's write transaction holds the whole database already.
    bool lockInOrder(const QString& first, const QString& second);

private:
    ClubDatabase& m_db;
};

}  // namespace korvel::club
