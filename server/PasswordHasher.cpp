#include "PasswordHasher.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <future>

#include "Secrets.h"

namespace korvel::club {
namespace {

// Serving threads run at the process's priority; the hashers this much below (nice levels).
constexpr int kNicer = 10;

void LowerOwnPriority() {
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    if (current == -1 && errno != 0) return;
    setpriority(PRIO_PROCESS, self, std::min(19, current + kNicer));  // per thread on Linux
}

}  // namespace

PasswordHasher::PasswordHasher(int threads, int queueLimit) : m_queueLimit(std::max(1, queueLimit)) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 0; i < threads; ++i) m_workers.emplace_back([this] { work(); });
}

PasswordHasher::~PasswordHasher() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers) worker.join();
}

bool PasswordHasher::run(std::function<void()> job) {
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || static_cast<int>(m_queue.size()) >= m_queueLimit) return false;
        m_queue.emplace_back([&task] { task(); });
    }
    m_wake.notify_one();
    done.wait();
    return true;
}

void PasswordHasher::work() {
    LowerOwnPriority();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Queued jobs are finished even when stopping: their callers are waiting for them.
            if (m_queue.empty()) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        job();
    }
}

const QString& PasswordHasher::dummyHash() {
    std::call_once(m_dummyOnce, [this] { m_dummy = HashSecret(QStringLiteral("no member has this password")); });
    return m_dummy;
}

SecretCheck PasswordHasher::check(const QString& secret, const QString& stored) {
    SecretCheck result;
    const bool ran = run([&] {
        // Made at the process's first check, whatever its nick, so no later check of a nick that is
        // nobody's takes longer than a wrong password.
        const QString& dummy = dummyHash();
        if (stored.isEmpty()) {
            SecretMatches(secret, dummy);  // the same work as a real check, whose answer is always no
            return;
        }
        if (!SecretMatches(secret, stored)) return;
        result.outcome = SecretCheck::Outcome::Match;
        if (SecretNeedsUpgrade(stored)) result.upgraded = HashSecret(secret);
    });
    if (!ran) result.outcome = SecretCheck::Outcome::Busy;
    return result;
}

std::optional<QString> PasswordHasher::hash(const QString& secret) {
    QString hashed;
    if (!run([&] { hashed = HashSecret(secret); }) || hashed.isEmpty()) return std::nullopt;
    return hashed;
}

}  // namespace korvel::club
