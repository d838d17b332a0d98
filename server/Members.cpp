/*
 * Reads and writes the members table, each method with one or two statements on the shared
 * database. Lookups go by the exact nick, except findFolded, which searches nick_fold. The balance
 * is only read here, and create always starts it at 0. lockInOrder takes row locks on PostgreSQL,
 * so it has effect only inside an open transaction.
 */
#include "Members.h"

namespace korvel::club {

bool Members::exists(const QString& nick) {
    // scalar gives a value only for a found row, so has_value serves as the existence test; a
    // failed query also reads as no member.
    return m_db.scalar(QStringLiteral("SELECT nick FROM members WHERE nick = ?"), {nick}).has_value();
}

Result<std::optional<QString>> Members::findFolded(const QString& fold) {
    auto row = m_db.run(QStringLiteral("SELECT nick FROM members WHERE nick_fold = ?"), {fold});
    if (!row) return Result<std::optional<QString>>::Fail("the database is not available");
    std::optional<QString> nick;
    if (row->next()) nick = row->value(0).toString();
    row->finish();
    return Result<std::optional<QString>>::Ok(nick);
}

Result<bool> Members::create(const NewMember& m) {
    // With ON CONFLICT DO NOTHING a taken nick or nick_fold leaves numRowsAffected at 0 and gives
    // Ok(false) instead of an error.
    const auto inserted = m_db.run(
        QStringLiteral("INSERT INTO members (nick, nick_fold, pw_hash, city, country1, country2, sex, email, dater, "
                       "r01, r02, r03, balance, r05, r06, info, created) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
        {m.nick, m.nickFold, m.passwordHash, m.city, m.country1, m.country2, m.sex, m.email, m.dater, m.r01, m.r02,
         m.r03, m.r05, m.r06, m.info, m.created});
    if (!inserted) return Result<bool>::Fail("the database is not available");
    return Result<bool>::Ok(inserted->numRowsAffected() == 1);
}

std::optional<QString> Members::passwordHash(const QString& nick) {
    const auto hash = m_db.scalar(QStringLiteral("SELECT pw_hash FROM members WHERE nick = ?"), {nick});
    if (!hash) return std::nullopt;
    return hash->toString();
}

bool Members::replacePasswordHash(const QString& nick, const QString& hash, const QString& old) {
    // The pw_hash = old condition makes this a compare-and-swap: if another request changed the
    // hash first, no row matches and the newer hash stays, and the call still returns true.
    return m_db.run(QStringLiteral("UPDATE members SET pw_hash = ? WHERE nick = ? AND pw_hash = ?"), {hash, nick, old})
        .has_value();
}

std::optional<MemberCard> Members::card(const QString& nick) {
    auto row = m_db.run(QStringLiteral("SELECT city, country1, country2, sex, email, dater, r01, r02, r03, balance, "
                                       "r05, r06 FROM members WHERE nick = ?"),
                        {nick});
    // A failed query and an unknown nick both give nothing.
    if (!row || !row->next()) return std::nullopt;
    MemberCard card;
    QString* texts[] = {&card.city,  &card.country1, &card.country2, &card.sex, &card.email,
                        &card.dater, &card.r01,      &card.r02,      &card.r03};
    // The first nine columns are text in the order of texts; balance, r05 and r06 follow as
    // columns 9 to 11.
    for (int i = 0; i < 9; ++i) *texts[i] = row->value(i).toString();
    card.balance = row->value(9).toLongLong();
    card.r05 = row->value(10).toLongLong();
    card.r06 = row->value(11).toLongLong();
    row->finish();
    return card;
}

std::optional<qint64> Members::count() {
    const auto count = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM members"));
    if (!count) return std::nullopt;
    return count->toLongLong();
}

std::optional<qint64> Members::balance(const QString& nick) {
    const auto balance = m_db.scalar(QStringLiteral("SELECT balance FROM members WHERE nick = ?"), {nick});
    if (!balance) return std::nullopt;
    return balance->toLongLong();
}

std::optional<QString> Members::info(const QString& nick) {
    const auto info = m_db.scalar(QStringLiteral("SELECT info FROM members WHERE nick = ?"), {nick});
    if (!info) return std::nullopt;
    return info->toString();
}

bool Members::saveInfo(const QString& nick, const QString& info) {
    const auto saved = m_db.run(QStringLiteral("UPDATE members SET info = ? WHERE nick = ?"), {info, nick});
    // Requiring one affected row is what turns an unknown nick into false, since the statement
    // itself succeeds either way.
    return saved && saved->numRowsAffected() == 1;
}

bool Members::lockInOrder(const QString& first, const QString& second) {
    if (!m_db.isPostgres()) return true;
    // Locking the lower nick first gives every pair one order: a transfer from A to B and one from
    // B to A both lock A before B.
    const QString& low = first < second ? first : second;
    const QString& high = first < second ? second : first;
    for (const QString* nick : {&low, &high}) {
        // A missing member gives no value and the lock fails, so a change for an unknown nick
        // stops here.
        if (!m_db.scalar(QStringLiteral("SELECT nick FROM members WHERE nick = ? FOR UPDATE"), {*nick})) return false;
    }
    return true;
}

}  // namespace korvel::club
