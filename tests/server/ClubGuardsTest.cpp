// The club's process-wide guards on their own: the limit per address and the delays per name keep their
// memory bounded without forgetting who is being limited, and the hasher pool checks both forms of stored
// hash, upgrades the older one and refuses work when its queue is full.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <atomic>
#include <thread>
#include <vector>

#include "LoginGuard.h"
#include "PasswordHasher.h"
#include "RateLimiter.h"
#include "Secrets.h"

namespace korvel::club::test {
namespace {

// The older stored form, made as the club made it before Argon2id.
QString Pbkdf2Hash(const QString& secret, int iterations) {
    const QByteArray salt = "0123456789abcdef";
    const QByteArray hash =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, iterations, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

QString Address(int i) { return QStringLiteral("10.%1.%2.%3").arg(i >> 16 & 255).arg(i >> 8 & 255).arg(i & 255); }

TEST(RateLimiterTest, AFloodOfAddressesKeepsMemoryBoundedAndTheLimitedAddressLimited) {
    constexpr std::size_t kMost = 1000;
    RateLimiter limiter(3, kMost);
    const qint64 start = 1'000'000;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow(QStringLiteral("192.0.2.7"), start));
    EXPECT_FALSE(limiter.allow(QStringLiteral("192.0.2.7"), start));
    // Each new address spends one of its three requests: its bucket is live, not one to forget for free.
    for (int i = 0; i < 20 * static_cast<int>(kMost); ++i) {
        EXPECT_TRUE(limiter.allow(Address(i), start + i / 100)) << i;
        ASSERT_LE(limiter.size(), kMost) << i;
    }
    EXPECT_FALSE(limiter.allow(QStringLiteral("192.0.2.7"), start + 200)) << "the flood freed the limited address";
    // After a minute the address has its requests again.
    EXPECT_TRUE(limiter.allow(QStringLiteral("192.0.2.7"), start + 200 + 60'000));
}

TEST(RateLimiterTest, RefilledBucketsAreForgottenFirst) {
    RateLimiter limiter(60, 100);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(limiter.allow(Address(i), 0));
    // A minute later every bucket is full again: the next address finds room by dropping all of them.
    EXPECT_TRUE(limiter.allow(QStringLiteral("192.0.2.8"), 60'000));
    EXPECT_EQ(limiter.size(), 1u);
}

TEST(RateLimiterTest, ZeroSwitchesItOff) {
    RateLimiter limiter(0, 100);
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(limiter.allow(QStringLiteral("192.0.2.9"), 0));
    EXPECT_EQ(limiter.size(), 0u);
}

TEST(LoginGuardTest, DelayDoublesAfterTheFreeFailuresUpToItsCapAndASuccessClearsIt) {
    LoginGuard guard(LoginDelays{5, 1000, 8000}, 100);
    const QString name = QStringLiteral("member anna");
    // The delay each failure starts: failures 1..4 cost nothing; the 5th 1 s, then 2, 4, 8, and 8 s stays.
    const qint64 delays[] = {0, 0, 0, 0, 1000, 2000, 4000, 8000, 8000, 8000};
    qint64 now = 10'000;
    for (std::size_t i = 0; i < std::size(delays); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(guard.waitMs(name, now), 0) << "tried during its delay";
        guard.failed(name, now);
        EXPECT_EQ(guard.waitMs(name, now), delays[i]);
        if (delays[i] > 0) {
            EXPECT_EQ(guard.waitMs(name, now + delays[i] - 1), 1);
        }
        now += delays[i];
    }
    EXPECT_EQ(guard.waitMs(QStringLiteral("member bella"), now - 1), 0) << "another name is not delayed";
    guard.succeeded(name);
    EXPECT_EQ(guard.failures(name), 0);
    guard.failed(name, now);
    EXPECT_EQ(guard.waitMs(name, now), 0) << "a success starts the count again";
}

TEST(LoginGuardTest, AFloodOfNamesKeepsMemoryBoundedAndTheGuessedNameDelayed) {
    constexpr std::size_t kMost = 500;
    LoginGuard guard(LoginDelays{}, kMost);
    const QString guessed = QStringLiteral("member anna");
    qint64 now = 1'000'000;
    for (int i = 0; i < 5; ++i) guard.failed(guessed, now);
    ASSERT_GT(guard.waitMs(guessed, now), 0);
    for (int i = 0; i < 20 * static_cast<int>(kMost); ++i) {
        guard.failed(QStringLiteral("member n%1").arg(i), now);
        ASSERT_LE(guard.size(), kMost) << i;
    }
    EXPECT_EQ(guard.failures(guessed), 5) << "the flood freed the guessed name";
    EXPECT_GT(guard.waitMs(guessed, now), 0);
}

TEST(SecretsTest, BothStoredFormsVerifyAndOnlyTheCurrentOneIsKept) {
    const QString current = HashSecret(QStringLiteral("secret1"));
    const QString older = Pbkdf2Hash(QStringLiteral("secret1"), 20000);
    ASSERT_TRUE(current.startsWith(QLatin1String("$argon2id$v=19$m=19456,t=2,p=1$"))) << current.toStdString();
    EXPECT_FALSE(current.contains(QLatin1String("secret1")));
    EXPECT_NE(HashSecret(QStringLiteral("secret1")), current) << "each hash has its own salt";
    struct Case {
        const char* what;
        QString stored;
        bool upgrade;
    };
    for (const Case& c : {Case{"argon2id", current, false}, Case{"pbkdf2", older, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SecretMatches(QStringLiteral("secret1"), c.stored));
        EXPECT_FALSE(SecretMatches(QStringLiteral("secret2"), c.stored));
        EXPECT_FALSE(SecretMatches(QString(), c.stored));
        EXPECT_EQ(SecretNeedsUpgrade(c.stored), c.upgrade);
    }
    for (const char* bad : {"", "secret1", "pbkdf2-sha256$0$AA==$AA==", "$argon2id$v=19$m=19456,t=2,p=1$broken",
                            "$argon2i$v=19$m=19456,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaA"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SecretMatches(QStringLiteral("secret1"), QString::fromLatin1(bad)));
        EXPECT_TRUE(SecretNeedsUpgrade(QString::fromLatin1(bad)));
    }
}

TEST(PasswordHasherTest, ChecksUpgradeTheOlderFormAndANickOfNobodyNeverMatches) {
    PasswordHasher pool(2, 8);
    const QString older = Pbkdf2Hash(QStringLiteral("secret1"), 20000);
    SecretCheck check = pool.check(QStringLiteral("secret1"), older);
    EXPECT_EQ(check.outcome, SecretCheck::Outcome::Match);
    ASSERT_TRUE(check.upgraded.startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(SecretMatches(QStringLiteral("secret1"), check.upgraded));

    check = pool.check(QStringLiteral("secret1"), check.upgraded);
    EXPECT_EQ(check.outcome, SecretCheck::Outcome::Match);
    EXPECT_TRUE(check.upgraded.isEmpty()) << "a current hash is kept as it is";

    EXPECT_EQ(pool.check(QStringLiteral("secret2"), older).outcome, SecretCheck::Outcome::NoMatch);
    EXPECT_EQ(pool.check(QStringLiteral("secret1"), QString()).outcome, SecretCheck::Outcome::NoMatch);
    EXPECT_EQ(pool.check(QString(), QString()).outcome, SecretCheck::Outcome::NoMatch);
    const auto hashed = pool.hash(QStringLiteral("secret3"));
    ASSERT_TRUE(hashed.has_value());
    EXPECT_TRUE(SecretMatches(QStringLiteral("secret3"), *hashed));
}

TEST(PasswordHasherTest, AFullQueueRefusesAtOnceAndTheQueuedChecksStillAnswer) {
    // One worker and room for one waiting check; twelve callers at once, each check tens of milliseconds.
    PasswordHasher pool(1, 1);
    const QString stored = HashSecret(QStringLiteral("secret1"));
    std::atomic<int> matched{0}, busy{0}, wrong{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 12; ++i)
        callers.emplace_back([&] {
            switch (pool.check(QStringLiteral("secret1"), stored).outcome) {
                case SecretCheck::Outcome::Match: ++matched; break;
                case SecretCheck::Outcome::Busy: ++busy; break;
                case SecretCheck::Outcome::NoMatch: ++wrong; break;
            }
        });
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(matched, 1);
    EXPECT_GE(busy, 1) << "twelve checks at once fitted a queue of one";
    EXPECT_EQ(matched + busy, 12);
}

}  // namespace
}  // namespace korvel::club::test
