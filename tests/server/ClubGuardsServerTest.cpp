// The guards as a guesser meets them, on the real club server: requests come from several loopback
// addresses (127.0.0.2, 127.0.0.3, ...), as they would from several machines.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPasswordDigestor>
#include <QTcpSocket>
#include <QThread>

#include "ClubDatabase.h"
#include "ClubServerFixture.h"
#include "club/FormBody.h"

namespace korvel::club::test {
namespace {

using R = ClubRequest;

struct RawReply {
    int status = 0;   // 0 when no answer came
    QByteArray head;  // the status line and the headers
    QByteArray body;
};

class ClubGuardsServerTest : public ClubServerFixture {
protected:
    // One request posted from the local address `from`, the way the game posts it.
    RawReply postFrom(const QString& from, R request, const std::vector<std::string>& values) {
        // The layout for the request decides which script path the post goes to and how the values
        // become a form body.
        const RequestLayout& layout = m_catalogue.layout(request);
        const auto body = BuildRequestBody(layout, values);
        // If the body cannot be built, the caller gets a reply with status 0, the same as when no
        // answer came.
        if (!body) return {};
        QTcpSocket socket;
        // Binding to port 0 on the given loopback address lets the system pick a free port, so the
        // server sees `from` as the peer address and its per-address and per-nick guards count
        // this request under it.
        if (!socket.bind(QHostAddress(from), 0)) return {};
        socket.connectToHost(QHostAddress::LocalHost, m_server.port());
        if (!socket.waitForConnected(5000)) return {};
        // Connection: close makes the server end the connection after one reply, and
        // Content-Length is the built body's size so the server reads exactly that much.
        socket.write("POST " + ClubClient::scriptPath(layout.script).toLatin1() +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                     QByteArray::number(static_cast<qsizetype>(body->size())) + "\r\n\r\n" +
                     QByteArray::fromStdString(*body));
        QByteArray all;
        RawReply reply;
        for (;;) {
            // Reads are appended to `all` until the header block and as many body bytes as
            // Content-Length announces have arrived; a reply without that header is never returned
            // and ends in the timeout below.
            const qsizetype headEnd = all.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                reply.head = all.left(headEnd);
                // The head is lowercased so the header is found in any case; 15 skips the length
                // of "content-length:" and the value runs to the next carriage return.
                const qsizetype at = reply.head.toLower().indexOf("content-length:");
                const qsizetype length =
                    at < 0 ? -1 : reply.head.mid(at + 15).split('\r').first().trimmed().toLongLong();
                // The 4 skips the blank line "\r\n\r\n": with the head ending at 100 and a length
                // of 4, the reply is complete once 108 bytes are in.
                if (length >= 0 && all.size() >= headEnd + 4 + length) {
                    reply.body = all.mid(headEnd + 4, length);
                    // In a status line such as "HTTP/1.1 200 OK" the code starts after the 9
                    // characters of "HTTP/1.1 ", so characters 9 to 11 give 200.
                    reply.status = reply.head.mid(9, 3).toInt();
                    return reply;
                }
            }
            // Each wait allows 15 s; a timeout or a close before the whole body has arrived gives
            // the empty reply with status 0.
            if (!socket.waitForReadyRead(15000)) return {};
            all += socket.readAll();
        }
    }
    std::string loginFrom(const QString& from, const std::string& nick, const std::string& pw) {
        // Only the body is kept, so callers compare the game's answer text, such as "$no#".
        return postFrom(from, R::LoginUser, {nick, pw, "0"}).body.toStdString();
    }

    // Waits until the operator's log holds `text`, keeping everything read so far.
    bool logShows(const QByteArray& text) {
        // The log is polled for up to 5 s; `m_log` keeps all output read so far, so a later call
        // can still find a line that an earlier call already read.
        QElapsedTimer clock;
        clock.start();
        while (!m_log.contains(text) && clock.elapsed() < 5000) m_log += m_server.readOutput(100);
        return m_log.contains(text);
    }

    // A value stored in the database, read through the test's own connection.
    QString stored(const QString& sql, std::initializer_list<QVariant> values) {
        // A fresh connection on each call reads what the server has committed, not anything held
        // by the server's own connection.
        auto db = ClubDatabase::Open(m_dbLocation);
        // This text can never equal a stored hash, so a comparison with it fails instead of
        // passing on an empty value.
        if (!db) return QStringLiteral("(no database)");
        const auto value = (*db)->scalar(sql, values);
        return value ? value->toString() : QString();
    }
    void store(const QString& sql, std::initializer_list<QVariant> values) {
        auto db = ClubDatabase::Open(m_dbLocation);
        ASSERT_TRUE(db.ok()) << db.error();
        const auto done = (*db)->run(sql, values);
        // Exactly one row must change, so a misspelled nick fails the test rather than silently
        // updating nothing.
        ASSERT_TRUE(done && done->numRowsAffected() == 1);
    }

    // All server output read so far, kept across calls of logShows.
    QByteArray m_log;
};

// The form the club stored before Argon2id, made here as it was made then.
QString Pbkdf2Hash(const QString& secret) {
    // A fixed salt keeps the hash repeatable; the result has the form
    // pbkdf2-sha256$iterations$salt$hash, with salt and hash in Base64.
    const QByteArray salt = "fedcba9876543210";
    const QByteArray hash =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, 20000, 32);
    return QStringLiteral("pbkdf2-sha256$20000$%1$%2")
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

TEST_F(ClubGuardsServerTest, AGuesserAtAnotherAddressIsSlowedPerNick) {
    createMember("amber", "secret1");
    createMember("jade", "secret2");
    // Five wrong passwords from one address; the nick is written as the guesser likes, the club folds it.
    for (const char* nick : {"amber", "Amber", "AMBER", "amber", "aMbEr"})
        ASSERT_EQ(loginFrom(QStringLiteral("127.0.0.2"), nick, "guess99"), "$no#") << nick;
    // From the next address even the right password is refused while the delay runs...
    EXPECT_EQ(loginFrom(QStringLiteral("127.0.0.3"), "amber", "secret1"), "$no#");
    // The log names the nick in its folded form, though the failures were typed in four spellings.
    EXPECT_TRUE(logShows("limit-nick address=127.0.0.3 nick=amber"));
    // A reply starting with "$Ostal " is the accepted login; the delay is kept per nick, so jade
    // is not held up by amber's failures.
    EXPECT_EQ(loginFrom(QStringLiteral("127.0.0.3"), "jade", "secret2").rfind("$Ostal ", 0), 0u)
        << "another member is not slowed";
    // ...and accepted once it has run out.
    QThread::msleep(1100);
    EXPECT_EQ(loginFrom(QStringLiteral("127.0.0.3"), "amber", "secret1").rfind("$Ostal ", 0), 0u);
    // The success forgot the failures: one more wrong password costs no delay.
    EXPECT_EQ(loginFrom(QStringLiteral("127.0.0.4"), "amber", "guess98"), "$no#");
    EXPECT_EQ(loginFrom(QStringLiteral("127.0.0.4"), "amber", "secret1").rfind("$Ostal ", 0), 0u);
    // The failure log keeps the nick as it was typed, here the second spelling.
    EXPECT_TRUE(logShows("login-failed address=127.0.0.2 nick=Amber"));
}

TEST_F(ClubGuardsServerTest, PasswordRequestsOfTheGameRecordCountAsGuessesToo) {
    createMember("amber", "secret1");
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(postFrom(QStringLiteral("127.0.0.5"), R::ReadGameRecord, {"amber", "guess99", "0"}).body, "$no#");
    EXPECT_EQ(loginFrom(QStringLiteral("127.0.0.6"), "amber", "secret1"), "$no#");
    EXPECT_TRUE(logShows("limit-nick address=127.0.0.6 nick=amber"));
}

TEST_F(ClubGuardsServerTest, ManyAddressesDoNotResetTheLimiter) {
    // The server restarts allowing three requests per address and remembering at most 20
    // addresses.
    restart({QStringLiteral("--rate-limit"), QStringLiteral("3"), QStringLiteral("--limiter-entries"),
             QStringLiteral("20")});
    const QString limited = QStringLiteral("127.0.0.2");
    // The first three launches are accepted and the fourth is refused.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(postFrom(limited, R::CountLaunch, {"24", "1", "0"}).body, "$1ok#");
    EXPECT_EQ(postFrom(limited, R::CountLaunch, {"24", "1", "0"}).body, "$no#");
    // Three times as many other addresses as the limiter remembers, each spending one of its requests.
    for (int i = 1; i <= 60; ++i)
        ASSERT_EQ(postFrom(QStringLiteral("127.0.1.%1").arg(i), R::CountLaunch, {"24", "1", "0"}).body, "$1ok#") << i;
    // Sixty other addresses, three times the limiter's 20 entries, must not push the limited
    // address out and give it a fresh allowance.
    EXPECT_EQ(postFrom(limited, R::CountLaunch, {"24", "1", "0"}).body, "$no#")
        << "the other addresses freed the limited one";
    EXPECT_TRUE(logShows("limit-address address=127.0.0.2"));
    // 3 launches from the limited address plus 60 from the others give 63; the two refused
    // launches are not counted.
    EXPECT_EQ(m_client->call(R::ReadStats, {"24"}).rfind("$63 0 ", 0), 0u) << "every accepted launch counted";
}

TEST_F(ClubGuardsServerTest, AnOlderStoredHashStillLogsInAndIsUpgraded) {
    createMember("amber", "secret1");
    rememberSecret("AbCdEfGhIjKlMnOpQrStUvWxYz1234");
    ASSERT_EQ(m_client->call(R::CreateTourParticipant,
                             {"24", "amber", "1-001", "Ostal", "M", "amber@a.org", "AbCdEfGhIjKlMnOpQrStUvWxYz1234",
                              "01.02.2026", "5000", "99", "02.02.2026", "0", "0", "#"}),
              "$1ok#");
    // Both the password and the tournament key are replaced by the older PBKDF2 form directly in
    // the database.
    const QString olderPassword = Pbkdf2Hash(QStringLiteral("secret1"));
    const QString olderKey = Pbkdf2Hash(QStringLiteral("AbCdEfGhIjKlMnOpQrStUvWxYz1234"));
    store(QStringLiteral("UPDATE members SET pw_hash = ? WHERE nick = ?"), {olderPassword, QStringLiteral("amber")});
    store(QStringLiteral("UPDATE participants SET key_hash = ? WHERE nick = ?"), {olderKey, QStringLiteral("amber")});

    // A wrong password leaves the older hash as it was.
    EXPECT_EQ(m_client->call(R::LoginUser, {"amber", "secret2", "0"}), "$no#");
    // A failed check must not rewrite the stored hash.
    EXPECT_EQ(stored(QStringLiteral("SELECT pw_hash FROM members WHERE nick = ?"), {QStringLiteral("amber")}),
              olderPassword);
    login(*m_client, "amber", "secret1");
    const QString upgraded =
        stored(QStringLiteral("SELECT pw_hash FROM members WHERE nick = ?"), {QStringLiteral("amber")});
    // A right password on the older form makes the server store an Argon2id hash with these
    // parameters.
    EXPECT_TRUE(upgraded.startsWith(QLatin1String("$argon2id$v=19$m=19456,t=2,p=1$"))) << upgraded.toStdString();
    login(*m_client, "amber", "secret1");
    // A second login on the current form leaves the stored value byte for byte unchanged.
    EXPECT_EQ(stored(QStringLiteral("SELECT pw_hash FROM members WHERE nick = ?"), {QStringLiteral("amber")}), upgraded)
        << "a current hash is not made again";

    // The first read with the key checks it against the older form, which makes the server store
    // the key as Argon2id.
    EXPECT_EQ(m_client->call(R::ReadTourParticipant, {"24", "amber", "AbCdEfGhIjKlMnOpQrStUvWxYz1234"}).rfind("$", 0),
              0u);
    EXPECT_TRUE(stored(QStringLiteral("SELECT key_hash FROM participants WHERE nick = ?"), {QStringLiteral("amber")})
                    .startsWith(QLatin1String("$argon2id$")));
    // After the upgrade, the key still opens the participant.
    EXPECT_NE(m_client->call(R::ReadTourParticipant, {"24", "amber", "AbCdEfGhIjKlMnOpQrStUvWxYz1234"}), "$no#");
}

TEST_F(ClubGuardsServerTest, AWrongNickAndAWrongPasswordAreAnsweredAlike) {
    createMember("amber", "secret1");
    // The same address and the same wrong password count for a nick that exists and one that does
    // not.
    const RawReply wrongPassword = postFrom(QStringLiteral("127.0.0.2"), R::LoginUser, {"amber", "secret2", "0"});
    const RawReply wrongNick = postFrom(QStringLiteral("127.0.0.2"), R::LoginUser, {"ambre", "secret1", "0"});
    ASSERT_EQ(wrongPassword.status, 200);
    EXPECT_EQ(wrongNick.status, wrongPassword.status);
    EXPECT_EQ(wrongNick.body, wrongPassword.body);
    EXPECT_EQ(wrongNick.body, "$no#");
    // The same headers but for the date; no session cookie for either.
    const auto headers = [](const QByteArray& head) {
        // Header lines are lowercased and the Date lines dropped, since the two replies may be
        // sent in different seconds.
        QList<QByteArray> lines = head.toLower().split('\n');
        lines.removeIf([](const QByteArray& line) { return line.startsWith("date:"); });
        return lines;
    };
    EXPECT_EQ(headers(wrongNick.head), headers(wrongPassword.head));
    EXPECT_FALSE(wrongNick.head.toLower().contains("set-cookie"));
    // Both are failed logins to the operator, and both count towards the nick's delay.
    EXPECT_TRUE(logShows("login-failed address=127.0.0.2 nick=amber"));
    EXPECT_TRUE(logShows("login-failed address=127.0.0.2 nick=ambre"));
    // Together with the failure above, these four make five failures for the nick nobody has, so
    // the next address is delayed for it as for a real member.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(loginFrom(QStringLiteral("127.0.0.2"), "ambre", "secret1"), "$no#");
    EXPECT_EQ(loginFrom(QStringLiteral("127.0.0.3"), "ambre", "secret1"), "$no#");
    EXPECT_TRUE(logShows("limit-nick address=127.0.0.3 nick=ambre"));
}

TEST_F(ClubGuardsServerTest, RefusedSessionsAreLogged) {
    createMember("amber", "secret1");
    createMember("jade", "secret2");
    // Asking for amber's data with no session is refused and logged as session=none.
    EXPECT_EQ(m_client->call(R::ReadVyxs, {"amber", "0"}), "$no#");
    EXPECT_TRUE(logShows("session-refused address=127.0.0.1 nick=amber session=none"));
    login(*m_client, "amber", "secret1");
    // With amber's session, asking for jade's data is refused, and the log names the session's
    // owner.
    EXPECT_EQ(m_client->call(R::ReadVyxs, {"jade", "0"}), "$no#");
    EXPECT_TRUE(logShows("session-refused address=127.0.0.1 nick=jade session=amber"));
}

}  // namespace
}  // namespace korvel::club::test
