#pragma once
// The currency: every change of a member's balance is a ledger row written with it, so each balance always
// equals the sum of its rows. A transfer's credit is followed by the sender's own debit request, which was
// paid already: the pending debits let that request be absorbed once.

#include <QString>

#include "ClubDatabase.h"

namespace korvel::club {

class Ledger {
public:
    explicit Ledger(ClubDatabase& db) : m_db(db) {}

    static constexpr qint64 kMostBalance = 1'000'000'000;

    // Inside a transaction: adds `amount` to the balance and writes its row. A change that would take the
    // balance below 0 or above kMostBalance, or a member that does not exist, changes nothing.
    bool change(const QString& nick, qint64 amount, const QString& kind, const QString& other, qint64 at);

    bool addPendingDebit(const QString& nick, qint64 amount, qint64 at);
    // Removes the oldest pending debit of this amount made since `since`; false when there is none.
    bool absorbPendingDebit(const QString& nick, qint64 amount, qint64 since);

private:
    ClubDatabase& m_db;
};

}  // namespace korvel::club
