#pragma once
// What guards the whole club process, shared by every thread that serves requests (each of which has its
// own ClubService and database connection): the request limit per address, the delays per guessed name,
// and the pool that hashes passwords and keys. Everything else the club knows is in the database.

#include <QtGlobal>
#include <chrono>
#include <cstddef>

#include "LoginGuard.h"
#include "PasswordHasher.h"
#include "RateLimiter.h"

namespace korvel::club {

struct GuardLimits {
    int requestsPerMinute = 120;           // per address, for the writers without a login and the secret checks; 0: off
    std::size_t mostRemembered = 100'000;  // addresses, and names, each limiter keeps at most
    LoginDelays delays;
    int hashThreads = 0;  // 0: one per core
    int hashQueuePerThread = 16;
};

class ClubGuards {
public:
    explicit ClubGuards(const GuardLimits& limits = {});

    RateLimiter& addresses() { return m_addresses; }
    LoginGuard& names() { return m_names; }
    PasswordHasher& hasher() { return m_hasher; }

    // Milliseconds on a clock that never jumps (a wall clock set back would stretch every delay).
    static qint64 NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    RateLimiter m_addresses;
    LoginGuard m_names;
    PasswordHasher m_hasher;
};

}  // namespace korvel::club
