#pragma once
// The club's slow hashing, off the threads that serve requests. A few worker threads, at a lower
// scheduling priority than the serving threads so that those pre-empt them, take checks and new hashes
// from one bounded queue. When the queue is full a request is refused at once rather than queued behind
// minutes of work: a flood of password guesses then costs the flooder refusals, not the club its answers.
//
// A check against no stored hash (a nick that is nobody's) verifies against a dummy hash of the current
// form, so it takes as long as a wrong password. A matching check of an older form hands back the secret
// hashed anew, for the caller to store.

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korvel::club {

struct SecretCheck {
    enum class Outcome { Match, NoMatch, Busy };
    Outcome outcome = Outcome::NoMatch;
    QString upgraded;  // on a match of an older form: the secret hashed in the current form
};

class PasswordHasher {
public:
    // `threads` 0 means one per core; `queueLimit` is the most checks waiting for a worker.
    PasswordHasher(int threads, int queueLimit);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // Waits for the pool. `stored` empty: there is no such member or participant.
    SecretCheck check(const QString& secret, const QString& stored);
    // The secret hashed in the current form; nothing when the queue is full or the hash failed.
    std::optional<QString> hash(const QString& secret);

    int threads() const { return static_cast<int>(m_workers.size()); }
    int queueLimit() const { return m_queueLimit; }

private:
    // Queues `job` and waits until a worker has run it; false when the queue was full.
    bool run(std::function<void()> job);
    void work();
    const QString& dummyHash();

    const int m_queueLimit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
    std::once_flag m_dummyOnce;
    QString m_dummy;
};

}  // namespace korvel::club
