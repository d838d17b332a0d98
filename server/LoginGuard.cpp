/*
 * Keeps a failure count per name and the time until which that name must wait, with every public
 * call taken under one mutex. failed raises the count and, once the free failures are used up,
 * sets the wait; waitMs reports what is left of it, and succeeded drops the entry. When a new name
 * arrives and the table is full, sweep makes room first.
 */
#include "LoginGuard.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace korvel::club {
namespace {

// A name whose delay ran out this long ago, with no failure since, is no longer being guessed.
constexpr qint64 kForgetMs = 60 * 60 * 1000;

}  // namespace

LoginGuard::LoginGuard(const LoginDelays& delays, std::size_t mostNames)
    : m_delays(delays), m_most(std::max<std::size_t>(mostNames, 4)) {}

qint64 LoginGuard::waitMs(const QString& name, qint64 nowMs) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.constFind(name);
    if (found == m_entries.cend()) return 0;
    return std::max<qint64>(0, found->untilMs - nowMs);
}

void LoginGuard::failed(const QString& name, qint64 nowMs) {
    std::lock_guard lock(m_mutex);
    auto found = m_entries.find(name);
    if (found == m_entries.end()) {
        if (static_cast<std::size_t>(m_entries.size()) >= m_most) sweep(nowMs);
        found = m_entries.insert(name, Entry{});
    }
    Entry& entry = *found;
    // Capped so that a long flood of failures cannot overflow the int.
    entry.failures = std::min(entry.failures + 1, 1'000'000);
    entry.lastMs = nowMs;
    const int over = entry.failures - m_delays.freeFailures;
    if (over >= 0) {
        const qint64 delay =
            over >= 30 ? m_delays.mostDelayMs : std::min(m_delays.mostDelayMs, m_delays.firstDelayMs << over);
        entry.untilMs = nowMs + delay;
    }
}

void LoginGuard::succeeded(const QString& name) {
    std::lock_guard lock(m_mutex);
    m_entries.remove(name);
}

int LoginGuard::failures(const QString& name) const {
    std::lock_guard lock(m_mutex);
    return m_entries.value(name).failures;
}

std::size_t LoginGuard::size() const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(m_entries.size());
}

void LoginGuard::sweep(qint64 nowMs) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // First drops only the entries whose wait is over and whose last failure or end of wait
        // lies more than an hour back.
        if (it->untilMs <= nowMs && nowMs - std::max(it->lastMs, it->untilMs) > kForgetMs)
            it = m_entries.erase(it);
        else
            ++it;
    }
    // Still full: keep the three quarters with the most failures, the names most guessed.
    const std::size_t keep = m_most * 3 / 4;
    if (static_cast<std::size_t>(m_entries.size()) <= keep) return;
    std::vector<int> counts;
    counts.reserve(m_entries.size());
    for (const Entry& entry : std::as_const(m_entries)) counts.push_back(entry.failures);
    std::nth_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(keep), counts.end(),
                     std::greater<int>());
    // cut is the failure count at rank keep. Entries above it stay, and ties says how many entries
    // with exactly cut fill the places left: with keep 3 and counts 9, 7, 5, 5, 2, cut is 5 and
    // one of the two fives stays, whichever the hash order reaches first.
    const int cut = counts[keep];
    auto ties = static_cast<std::ptrdiff_t>(keep) -
                std::count_if(counts.begin(), counts.end(), [cut](int count) { return count > cut; });
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->failures > cut || (it->failures == cut && ties-- > 0))
            ++it;
        else
            it = m_entries.erase(it);
    }
}

}  // namespace korvel::club
