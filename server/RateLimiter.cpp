/*
 * Keeps one token bucket per address in a hash guarded by one mutex. allow refills the caller's
 * bucket for the time elapsed and spends a token if a whole one is there; a new address arriving
 * at a full table runs sweep first.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <vector>

namespace korvel::club {

RateLimiter::RateLimiter(int perMinute, std::size_t mostAddresses)
    : m_perMinute(perMinute), m_most(std::max<std::size_t>(mostAddresses, 4)) {}

double RateLimiter::tokensAt(const Bucket& bucket, qint64 nowMs) const {
    // Refills perMinute tokens per 60000 ms, up to a full bucket; a clock that goes back adds
    // nothing. At 60 a minute, 1500 ms adds 1.5 tokens.
    const double refilled = std::max<qint64>(0, nowMs - bucket.stampMs) * m_perMinute / 60000.0;
    return std::min<double>(m_perMinute, bucket.tokens + refilled);
}

bool RateLimiter::allow(const QString& address, qint64 nowMs) {
    if (m_perMinute <= 0) return true;
    std::lock_guard lock(m_mutex);
    auto found = m_buckets.find(address);
    if (found == m_buckets.end()) {
        if (static_cast<std::size_t>(m_buckets.size()) >= m_most) sweep(nowMs);
        found = m_buckets.insert(address, Bucket{static_cast<double>(m_perMinute), nowMs});
    }
    Bucket& bucket = *found;
    bucket.tokens = tokensAt(bucket, nowMs);
    bucket.stampMs = nowMs;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::size() const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(m_buckets.size());
}

void RateLimiter::sweep(qint64 nowMs) {
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        if (tokensAt(*it, nowMs) >= m_perMinute)
            it = m_buckets.erase(it);
        else
            ++it;
    }
    // Still full of live buckets: keep the three quarters that are emptiest, the addresses most limited.
    const std::size_t keep = m_most * 3 / 4;
    if (static_cast<std::size_t>(m_buckets.size()) <= keep) return;
    std::vector<double> levels;
    levels.reserve(m_buckets.size());
    for (const Bucket& bucket : std::as_const(m_buckets)) levels.push_back(tokensAt(bucket, nowMs));
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(keep), levels.end());
    const double cut = levels[keep];
    // Everything below the cut stays, plus enough buckets equal to it to make exactly keep. With
    // keep 6 and levels 0,0,1,2,2,2,2,3, the cut is 2 and three of the four at 2 stay.
    auto ties = static_cast<std::ptrdiff_t>(keep) -
                std::count_if(levels.begin(), levels.end(), [cut](double level) { return level < cut; });
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        const double level = tokensAt(*it, nowMs);
        if (level < cut || (level == cut && ties-- > 0))
            ++it;
        else
            it = m_buckets.erase(it);
    }
}

}  // namespace korvel::club
