#pragma once
// Secrets the club keeps: members' passwords and tournament participants' keys are stored only as salted
// Argon2id hashes (libsodium, with the work factor of today's guidance), session cookies only as their
// SHA-256 digest, so a copy of the database gives away neither a password nor a live session. Hashes of an
// older form ("pbkdf2-sha256$ITERATIONS$SALT$HASH", salt and hash in base64) still verify and are replaced
// by the current form when their owner next proves the secret.
//
// Hashing takes tens of milliseconds on purpose: the server does it on its hasher pool (PasswordHasher.h),
// never on a thread that serves requests.

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace korvel::club {

// Argon2id: 19 MiB, two passes, one lane (the OWASP password storage guidance of 2023).
constexpr unsigned long long kHashPasses = 2;
constexpr std::size_t kHashMemoryBytes = 19 * 1024 * 1024;

// "$argon2id$v=19$m=19456,t=2,p=1$SALT$HASH"; empty only when the memory for it could not be had.
QString HashSecret(const QString& secret);
// Whether `secret` is the one `stored` was made from; a stored text of no known form matches nothing.
bool SecretMatches(const QString& secret, const QString& stored);
// Whether `stored` is of an older form or work factor and should be made again from its secret.
bool SecretNeedsUpgrade(const QString& stored);

// A fresh random session token (hex) and the digest under which the database keeps it.
QByteArray NewSessionToken();
QString SessionDigest(const QByteArray& token);

}  // namespace korvel::club
