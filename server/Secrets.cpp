/*
 * Hashes passwords into libsodium's Argon2id strings, verifies those and the older PBKDF2-SHA256
 * form, and makes random session tokens and their SHA-256 digests. If libsodium fails to
 * initialise, hashing gives an empty text, an Argon2id check fails and every stored hash asks for
 * an upgrade.
 */
#include "Secrets.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace korvel::club {
namespace {

constexpr int kPbkdf2HashBytes = 32;
const QLatin1String kPbkdf2Prefix("pbkdf2-sha256$");
const QLatin1String kArgon2Prefix("$argon2id$");

// libsodium must be set up once before its first use; it is safe to ask from any thread.
bool SodiumReady() {
    // A function-local static, so sodium_init runs once even when threads race to the first call.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray RandomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>(generator->bounded(256));
    return bytes;
}

bool Pbkdf2Matches(const QByteArray& secret, const QString& stored) {
    // Four parts, namely the prefix text, the iterations, the salt and the hash; any other count
    // matches nothing.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The bound keeps a damaged stored value from asking for unlimited work.
    if (!ok || iterations < 1 || iterations > 10'000'000) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray derived =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, iterations, kPbkdf2HashBytes);
    // Compared in time independent of where the first difference lies.
    return derived.size() == hash.size() && sodium_memcmp(derived.constData(), hash.constData(), hash.size()) == 0;
}

}  // namespace

QString HashSecret(const QString& secret) {
    if (!SodiumReady()) return {};
    const QByteArray bytes = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), kHashPasses,
                              kHashMemoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool SecretMatches(const QString& secret, const QString& stored) {
    const QByteArray bytes = secret.toUtf8();
    if (stored.startsWith(kPbkdf2Prefix)) return Pbkdf2Matches(bytes, stored);
    // A text of crypto_pwhash_STRBYTES characters or more cannot be libsodium's output, which fits
    // in that many bytes with its terminator.
    if (!stored.startsWith(kArgon2Prefix) || stored.size() >= crypto_pwhash_STRBYTES || !SodiumReady()) return false;
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_str_verify(text.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool SecretNeedsUpgrade(const QString& stored) {
    // Every PBKDF2 hash and any unknown text gets true; Argon2id texts are checked against today's
    // passes and memory.
    if (!stored.startsWith(kArgon2Prefix) || stored.size() >= crypto_pwhash_STRBYTES || !SodiumReady()) return true;
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), kHashPasses, kHashMemoryBytes) != 0;
}

QByteArray NewSessionToken() { return RandomBytes(32).toHex(); }

// Unsalted, so one token always yields the same digest, which can then be looked up.
QString SessionDigest(const QByteArray& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

}  // namespace korvel::club
