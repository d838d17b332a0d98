#include "ClubGuards.h"

#include <algorithm>
#include <thread>

namespace korvel::club {
namespace {

int HashThreads(int asked) {
    return asked > 0 ? asked : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

ClubGuards::ClubGuards(const GuardLimits& limits)
    : m_addresses(limits.requestsPerMinute, limits.mostRemembered),
      m_names(limits.delays, limits.mostRemembered),
      m_hasher(HashThreads(limits.hashThreads),
               HashThreads(limits.hashThreads) * std::max(1, limits.hashQueuePerThread)) {}

}  // namespace korvel::club
