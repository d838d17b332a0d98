#pragma once
// A token bucket per address: `perMinute` requests a minute, up to `perMinute` at once; 0 switches it off.
// Thread-safe. It remembers at most `mostAddresses` addresses: when full it forgets the buckets that have
// filled up again (they hold nothing a fresh bucket would not), then the fullest, so a flood of new
// addresses never frees an address that is being limited.

#include <QHash>
#include <QString>
#include <cstddef>
#include <mutex>

namespace korvel::club {

class RateLimiter {
public:
    RateLimiter(int perMinute, std::size_t mostAddresses);

    bool allow(const QString& address, qint64 nowMs);
    std::size_t size() const;

private:
    struct Bucket {
        double tokens = 0;
        qint64 stampMs = 0;
    };
    double tokensAt(const Bucket& bucket, qint64 nowMs) const;
    void sweep(qint64 nowMs);

    const int m_perMinute;
    const std::size_t m_most;
    mutable std::mutex m_mutex;
    QHash<QString, Bucket> m_buckets;
};

}  // namespace korvel::club
