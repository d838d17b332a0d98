#pragma once
// Failed password and key checks counted per name (a member's nick, a tournament participant), whatever
// address they come from. After `freeFailures` failures in a row each further attempt must wait a delay
// that doubles with every failure, from `firstDelayMs` up to `mostDelayMs`; an attempt during the delay
// is refused without being checked, and a success forgets the failures. So a guesser who moves from
// address to address is slowed just the same.
//
// Thread-safe; it remembers at most `mostNames` names: when full it forgets the names whose delay ran out
// long ago, then those with the fewest failures, so a flood of names never frees one that is being
// guessed.

#include <QHash>
#include <QString>
#include <cstddef>
#include <mutex>

namespace korvel::club {

struct LoginDelays {
    int freeFailures = 5;
    qint64 firstDelayMs = 1000;
    qint64 mostDelayMs = 5 * 60 * 1000;
};

class LoginGuard {
public:
    LoginGuard(const LoginDelays& delays, std::size_t mostNames);

    // 0 when `name` may be tried now; otherwise how many milliseconds are left of its delay.
    qint64 waitMs(const QString& name, qint64 nowMs) const;
    void failed(const QString& name, qint64 nowMs);
    void succeeded(const QString& name);

    int failures(const QString& name) const;
    std::size_t size() const;

private:
    struct Entry {
        int failures = 0;
        qint64 lastMs = 0;
        qint64 untilMs = 0;
    };
    void sweep(qint64 nowMs);

    const LoginDelays m_delays;
    const std::size_t m_most;
    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

}  // namespace korvel::club
