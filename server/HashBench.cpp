/*
 * Times password hashing on this machine and prints one line per setting: Argon2id with the club's
 * own passes and memory and with libsodium's interactive and moderate limits, then PBKDF2-SHA256
 * at 600000 and 20000 iterations. Each figure is the fastest of several runs. It then keeps a
 * PasswordHasher pool busy for three seconds with twice as many caller threads as the pool has
 * threads, and reports the checks per second and the average milliseconds one pool thread spends
 * on a check.
 */
#include "HashBench.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPasswordDigestor>
#include <QTextStream>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "PasswordHasher.h"
#include "Secrets.h"

namespace korvel::club {
namespace {

// Milliseconds per run of `work`, the best of `runs` (the least disturbed by the rest of the machine).
double BestMs(int runs, const std::function<bool()>& work) {
    // Starts far above any real timing so the first run always becomes the best; a run whose work
    // reports failure makes the whole result -1.
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!work()) return -1;
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

bool Argon2(unsigned long long passes, std::size_t memory) {
    char out[crypto_pwhash_STRBYTES];
    // Hashes a fixed 13-byte password into libsodium's encoded string form with a fresh random
    // salt, so every run does the full work; only success is reported.
    return crypto_pwhash_str_alg(out, "correct horse", 13, passes, memory, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

bool Pbkdf2(int iterations) {
    return !QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "correct horse", "0123456789abcdef",
                                               iterations, 32)
                .isEmpty();
}

}  // namespace

int RunHashBench() {
    QTextStream out(stdout);
    // libsodium must be initialised before any hashing; exit code 2 tells a failed start apart
    // from a finished run.
    if (sodium_init() < 0) {
        out << "hash-bench: libsodium cannot start" << Qt::endl;
        return 2;
    }
    const auto line = [&](const char* what, double ms) {
        out << QStringLiteral("%1 %2 ms per hash").arg(QString::fromLatin1(what), -52).arg(ms, 8, 'f', 1) << Qt::endl;
    };
    line("argon2id m=19 MiB t=2 p=1 (the club's)", BestMs(8, [] { return Argon2(kHashPasses, kHashMemoryBytes); }));
    line("argon2id m=64 MiB t=2 p=1 (libsodium INTERACTIVE)",
         BestMs(4, [] { return Argon2(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE); }));
    line("argon2id m=256 MiB t=3 p=1 (libsodium MODERATE)",
         BestMs(2, [] { return Argon2(crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE); }));
    line("pbkdf2-sha256 600000 iterations", BestMs(2, [] { return Pbkdf2(600'000); }));
    line("pbkdf2-sha256 20000 iterations (the older form)", BestMs(4, [] { return Pbkdf2(20'000); }));

    // The pool, kept busy by twice as many callers as it has threads, each waiting for its check.
    PasswordHasher pool(0, 1024);
    // A wrong password checked against a real stored hash makes each pool check do the whole
    // verification and then fail, as a guessed login would.
    const QString stored = HashSecret(QStringLiteral("correct horse"));
    std::atomic<long> checks{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> callers;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2 * pool.threads(); ++i)
        callers.emplace_back([&] {
            while (!stop) {
                pool.check(QStringLiteral("wrong horse"), stored);
                ++checks;
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(3));
    stop = true;
    for (auto& caller : callers) caller.join();
    const double seconds = clock.nsecsElapsed() / 1e9;
    out << QStringLiteral("pool: %1 threads, %2 checks in %3 s, %4 checks/s, %5 ms per check")
               .arg(pool.threads())
               .arg(checks.load())
               .arg(seconds, 0, 'f', 2)
               .arg(checks / seconds, 0, 'f', 1)
               .arg(seconds * 1000.0 * pool.threads() / std::max(1L, checks.load()), 0, 'f', 1)
        << Qt::endl;
    return 0;
}

}  // namespace korvel::club
