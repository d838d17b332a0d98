/*
 * Keeps each balance and its ledger rows in step, and holds the pending debits that let a
 * transfer's later debit request be matched once.
 */
#include "Ledger.h"

namespace korvel::club {

bool Ledger::change(const QString& nick, qint64 amount, const QString& kind, const QString& other, qint64 at) {
    // The bounds sit in the UPDATE's WHERE clause, so an out-of-range change or an unknown nick
    // touches no row and no ledger row follows; a balance of 50 with an amount of -80 fails this
    // way.
    const auto changed = m_db.run(
        QStringLiteral(
            "UPDATE members SET balance = balance + ? WHERE nick = ? AND balance + ? >= 0 AND balance + ? <= ?"),
        {amount, nick, amount, amount, kMostBalance});
    if (!changed || changed->numRowsAffected() != 1) return false;
    return m_db
        .run(QStringLiteral("INSERT INTO ledger (nick, amount, kind, other, at) VALUES (?, ?, ?, ?, ?)"),
             {nick, amount, kind, other, at})
        .has_value();
}

bool Ledger::addPendingDebit(const QString& nick, qint64 amount, qint64 at) {
    return m_db
        .run(QStringLiteral("INSERT INTO pending_debits (nick, amount, at) VALUES (?, ?, ?)"), {nick, amount, at})
        .has_value();
}

bool Ledger::absorbPendingDebit(const QString& nick, qint64 amount, qint64 since) {
    const auto pending =
        m_db.scalar(QStringLiteral("SELECT MIN(id) FROM pending_debits WHERE nick = ? AND amount = ? AND at >= ?"),
                    {nick, amount, since});
    // MIN(id) gives NULL when nothing matches, which counts as none; deleting by that one id
    // removes a single debit even when several match.
    if (!pending || pending->isNull()) return false;
    const auto removed = m_db.run(QStringLiteral("DELETE FROM pending_debits WHERE id = ?"), {*pending});
    return removed && removed->numRowsAffected() == 1;
}

}  // namespace korvel::club
