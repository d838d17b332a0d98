#pragma once
// Secrets the club keeps: members' passwords and tournament participants' keys are stored only as salted
// PBKDF2-SHA256 hashes, session cookies only as their SHA-256 digest, so a copy of the database gives
// away neither a password nor a live session.

#include <QByteArray>
#include <QString>

namespace korvel::club {

// "pbkdf2-sha256$ITERATIONS$SALT$HASH" with salt and hash in base64.
QString HashSecret(const QString& secret);
bool SecretMatches(const QString& secret, const QString& stored);

// A fresh random session token (hex) and the digest under which the database keeps it.
QByteArray NewSessionToken();
QString SessionDigest(const QByteArray& token);

}  // namespace korvel::club
