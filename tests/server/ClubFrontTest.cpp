// The club server's HTTP front as the open internet meets it: raw loopback connections to a real korvel-club
// process sending oversized, slow, malformed and forged requests, and the server stopping and starting.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "ClubServerFixture.h"
#include "club/FormBody.h"
#include "storage/InstallationSettings.h"

namespace korvel::club::test {
namespace {

using R = ClubRequest;

// The resident memory of a process in kB, from /proc.
qint64 ResidentKb(qint64 pid) {
    // Linux only. Reads the VmRSS line of /proc/<pid>/status: "VmRSS:   12345 kB" gives 12345.
    // Returns -1 when the file cannot be opened or has no such line.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// A plain TCP connection to the server, for what a well-behaved HTTP client never sends.
class Raw {
public:
    // The connection is tried once with a 5 s wait. Tests that depend on it check connected().
    explicit Raw(quint16 port) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_connected = m_socket.waitForConnected(5000);
    }
    bool connected() const { return m_connected; }

    void send(const QByteArray& bytes) {
        m_socket.write(bytes);
        // The bytes are pushed out before returning, so a later memory reading or close check sees
        // them as sent. If the server closes mid-write, the loop stops instead of waiting on a
        // dead socket.
        while (m_socket.bytesToWrite() > 0 && m_socket.state() == QAbstractSocket::ConnectedState)
            if (!m_socket.waitForBytesWritten(2000)) break;
        // Anything that has already arrived is kept in m_received, so an answer sent before the
        // whole request went out is not lost.
        m_received += m_socket.readAll();
    }

    // Reads until the server closes the connection or `ms` pass; true when it closed.
    bool closedWithin(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (m_socket.state() != QAbstractSocket::ConnectedState) break;
            // Waits in slices of at most 50 ms and at least 1 ms, so the state is rechecked often
            // and the last slice does not overrun ms. With 30 ms left it waits 30.
            m_socket.waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, std::min<qint64>(50, ms - clock.elapsed()))));
            m_received += m_socket.readAll();
        }
        // One last read picks up data that arrived together with the close.
        m_received += m_socket.readAll();
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

    // Reads until one whole answer (head and a Content-Length body) is in, or `ms` pass.
    QByteArray answer(int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            // The head ends at the first blank line. Nothing is parsed until that line has
            // arrived.
            const qsizetype end = m_received.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = m_received.left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                // The value is cut from just after "content-length:" (15 characters) to the end of
                // its line. Without that header the body counts as empty, so a chunked answer
                // would be returned without its body.
                const qsizetype length =
                    at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                // Only a complete answer is returned and removed from the buffer. Bytes of a
                // following answer on a kept-alive connection stay for the next call.
                if (m_received.size() >= end + 4 + length) {
                    const QByteArray whole = m_received.left(end + 4 + length);
                    m_received.remove(0, whole.size());
                    return whole;
                }
            }
            // Gives up once the server has closed and nothing is left to read. An incomplete
            // answer then yields an empty array.
            if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.bytesAvailable() == 0) break;
            m_socket.waitForReadyRead(50);
            m_received += m_socket.readAll();
        }
        return {};
    }

    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
    bool m_connected = false;
};

// Everything after the first blank line. For an empty answer the result is empty too, so a missing
// reply fails any comparison with an expected body.
QByteArray Body(const QByteArray& answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

class ClubFrontTest : public ClubServerFixture {
protected:
    // Writes the whole HTTP/1.1 request by hand from the catalogue layout, for sending on a Raw
    // socket. The built body is dereferenced unchecked, so the values must fit the layout.
    QByteArray formRequest(R request, const std::vector<std::string>& values) {
        const RequestLayout& layout = m_catalogue.layout(request);
        const QByteArray body = QByteArray::fromStdString(*BuildRequestBody(layout, values));
        return "POST " + ClubClient::scriptPath(layout.script).toLatin1() +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    // The values follow the CreateUser layout in order. Only the nick and the mail address made
    // from it vary, so each call describes a distinct member.
    std::vector<std::string> newMember(const std::string& nick) {
        return {nick,         "secret9", "Ostal", "Russia", "1-001", "M", nick + "@club.org",
                "01.02.2026", "xxx",     "xxx",   "xxx",    "0",     "0", "0"};
    }
};

TEST_F(ClubFrontTest, HugeBodiesAreRefusedBeforeTheyAreRead) {
    const qint64 pid = m_server.processId();
    createMember("amber", "secret1");  // the server has served a request of each kind it keeps buffers for
    // The baseline is taken after the warm-up request, so later growth measures only the huge
    // requests.
    const qint64 before = ResidentKb(pid);
    ASSERT_GT(before, 0);
    // Each case declares or streams 50 MiB, while the checks allow at most 20 MiB of growth. A
    // server that buffered a whole body would fail them.
    constexpr qint64 kFifty = 50LL * 1024 * 1024;
    const QByteArray mib(1024 * 1024, 'a');

    {
        SCOPED_TRACE("declared and never sent");
        Raw raw(m_server.port());
        // The head promises 50 MiB, but only five body bytes follow. The server must answer "$no#"
        // and close, rather than wait for the rest.
        raw.send("POST /club/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(kFifty) +
                 "\r\n\r\nnick=");
        const QByteArray answer = raw.answer(5000);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 ")) << answer.toStdString();
        EXPECT_EQ(Body(answer), "$no#");
        EXPECT_TRUE(raw.closedWithin(10000));
    }
    struct Streamed {
        const char* what;
        QByteArray head;
        bool chunked;
    };
    // Each case sends up to fifty 1 MiB writes to a different path: by declared length, by chunks,
    // as a multipart photo, or as a body on a GET.
    const Streamed cases[] = {
        {"declared and streamed",
         "POST /club/world HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(kFifty) + "\r\n\r\n",
         false},
        {"chunked", "POST /club/stats HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n", true},
        {"a photo",
         "POST /club/photo-upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(kFifty) +
             "\r\nContent-Type: multipart/form-data; boundary=x\r\n\r\n",
         false},
        {"a page",
         "GET /club/help HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(kFifty) + "\r\n\r\n",
         false},
    };
    for (const Streamed& c : cases) {
        SCOPED_TRACE(c.what);
        Raw raw(m_server.port());
        raw.send(c.head);
        // Sending stops as soon as the server closes the connection, which is how a refusal before
        // reading shows up.
        for (int i = 0; i < 50 && raw.socket().state() == QAbstractSocket::ConnectedState; ++i)
            raw.send(c.chunked ? "100000\r\n" + mib + "\r\n" : mib);
        if (c.chunked) raw.send("0\r\n\r\n");
        // Measured before the close is awaited, while the server may still hold the connection.
        const qint64 during = ResidentKb(pid);
        EXPECT_LT(during - before, 20 * 1024) << "the server grew from " << before << " kB to " << during << " kB";
        EXPECT_TRUE(raw.closedWithin(15000));
        const QByteArray answer = raw.answer(100);
        // Only a 200 with a real answer fails. A 200 carrying "$no#", any other status, or no
        // answer at all passes.
        EXPECT_FALSE(answer.startsWith("HTTP/1.1 200") && Body(answer) != "$no#") << answer.toStdString();
    }
    const qint64 after = ResidentKb(pid);
    EXPECT_LT(after - before, 20 * 1024) << "the server grew from " << before << " kB to " << after << " kB";
    // The member created at the start is still counted, so the refused requests did not take the
    // server down.
    EXPECT_EQ(m_client->call(R::ReadMemberCount, {"0"}), "$1#") << "the server still serves";
}

// Framings that two readers may take differently (a proxy in front and this server) are refused whole.
TEST_F(ClubFrontTest, AmbiguousOrMalformedFramingIsRefused) {
    // A valid CreateUser body, so any case that slipped through would create a member and change
    // the fingerprint.
    const std::string body = *BuildRequestBody(m_catalogue.layout(R::CreateUser), newMember("eve"));
    const QByteArray b = QByteArray::fromStdString(body);
    const QByteArray n = QByteArray::number(b.size());
    const QByteArray head = "POST /club/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Case {
        const char* what;
        QByteArray request;
    };
    // "zz" is not hex. "1ffffffffffffffff" is 17 hex digits, more than 64 bits hold, and the real
    // size digits are appended after it.
    const Case cases[] = {
        {"the same length twice", head + "Content-Length: " + n + "\r\nContent-Length: " + n + "\r\n\r\n" + b},
        {"two lengths", head + "Content-Length: " + n + "\r\nContent-Length: 3\r\n\r\n" + b},
        {"a list of lengths", head + "Content-Length: " + n + ", " + n + "\r\n\r\n" + b},
        {"a negative length", head + "Content-Length: -" + n + "\r\n\r\n" + b},
        {"a signed length", head + "Content-Length: +" + n + "\r\n\r\n" + b},
        {"a length and chunks", head + "Content-Length: " + n + "\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                    QByteArray::number(b.size(), 16) + "\r\n" + b + "\r\n0\r\n\r\n"},
        {"a chunk size that is no number", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + b + "\r\n0\r\n\r\n"},
        {"a chunk size past 64 bits", head + "Transfer-Encoding: chunked\r\n\r\n1ffffffffffffffff" +
                                          QByteArray::number(b.size(), 16) + "\r\n" + b + "\r\n0\r\n\r\n"},
        {"a negative chunk size", head + "Transfer-Encoding: chunked\r\n\r\n-" + QByteArray::number(b.size(), 16) +
                                      "\r\n" + b + "\r\n0\r\n\r\n"},
    };
    // The fingerprint is compared before and after to show that no refused request changed the
    // stored data.
    const QString before = fingerprint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raw raw(m_server.port());
        raw.send(c.request);
        const QByteArray answer = raw.answer(5000);
        // Either 400 or 413 counts as a refusal. The connection must then close, so no leftover
        // bytes are read as a next request.
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 400") || answer.startsWith("HTTP/1.1 413")) << answer.toStdString();
        EXPECT_TRUE(raw.closedWithin(5000));
    }
    EXPECT_EQ(fingerprint(), before);
    // The same request framed soundly, as chunks, is served.
    Raw raw(m_server.port());
    // The same body sent as one chunk, its size written in hex, is accepted. The refusals above
    // are therefore about framing, not content.
    raw.send(head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(b.size(), 16) + "\r\n" + b +
             "\r\n0\r\n\r\n");
    EXPECT_EQ(Body(raw.answer()), "$1ok#");
}

TEST_F(ClubFrontTest, SilentSlowAndIdleConnectionsAreClosed) {
    // Timeouts of 0.5 s for the head and 1.5 s of idle time after an answer keep the test short.
    restart({QStringLiteral("--header-timeout"), QStringLiteral("0.5"), QStringLiteral("--idle-timeout"),
             QStringLiteral("1.5")});
    Raw silent(m_server.port());
    Raw slow(m_server.port());
    Raw idle(m_server.port());
    ASSERT_TRUE(silent.connected() && slow.connected() && idle.connected());
    // The idle connection is served once, so it becomes a kept-alive connection whose idle time
    // runs from this answer.
    idle.send("GET /club/my-address HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(idle.answer().startsWith("HTTP/1.1 200"));
    QElapsedTimer clock;
    clock.start();
    // A head sent a byte at a time, never finished: the deadline is for the whole head.
    const QByteArray head = "POST /club/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
    bool slowClosed = false;
    // One byte about every 50 ms: the head's bytes, then 'a's for the padding header. At most 60
    // sends, roughly 3 s in all, and the loop stops as soon as the server closes.
    for (int i = 0; i < 60 && !slowClosed; ++i) {
        slow.send(i < head.size() ? head.mid(i, 1) : QByteArray("a"));
        slowClosed = slow.closedWithin(50);
    }
    EXPECT_TRUE(slowClosed) << "a head trickling in for 3 s was kept";
    EXPECT_TRUE(silent.closedWithin(3000)) << "a connection that never sent a byte was kept";
    // Waits until 1 s after the clock started, under the 1.5 s idle time. If more than 1 s has
    // already passed, the wait is 0.
    EXPECT_FALSE(idle.closedWithin(std::max<qint64>(0, 1000 - clock.elapsed())))
        << "a kept-alive connection was closed before its idle time";
    EXPECT_TRUE(idle.closedWithin(5000)) << "an idle kept-alive connection was kept";
    // The server still answers after closing the three connections.
    EXPECT_EQ(m_client->call(R::ReadMemberCount, {"0"}), "$0#");
    EXPECT_TRUE(m_server.output().contains(QStringLiteral("event timeout address=127.0.0.1 during=header")));
}

TEST_F(ClubFrontTest, AnAddressMayHoldOnlySoManyConnections) {
    restart({QStringLiteral("--connections-per-address"), QStringLiteral("3")});
    const QByteArray ask = "GET /club/my-address HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Three connections, each served once so the server has surely counted them against the cap of
    // 3.
    std::vector<std::unique_ptr<Raw>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Raw>(m_server.port()));
        held.back()->send(ask);
        ASSERT_TRUE(held.back()->answer().startsWith("HTTP/1.1 200")) << i;
    }
    {
        Raw fourth(m_server.port());
        fourth.send(ask);
        // The fourth connection is closed without any HTTP answer.
        EXPECT_TRUE(fourth.closedWithin(3000));
        EXPECT_TRUE(fourth.answer(100).isEmpty());
    }
    held[0]->send(ask);
    EXPECT_TRUE(held[0]->answer().startsWith("HTTP/1.1 200")) << "the connections it holds are served";
    // Dropping the last Raw destroys its socket, which closes the connection.
    held.pop_back();
    // The sleep gives the server time to see the close before the new connection is counted.
    QThread::msleep(300);  // the server sees the close
    Raw again(m_server.port());
    again.send(ask);
    EXPECT_TRUE(again.answer().startsWith("HTTP/1.1 200")) << "a closed connection frees its place";
    EXPECT_TRUE(m_server.output().contains(QStringLiteral("event connection-refused address=127.0.0.1")));
}

TEST_F(ClubFrontTest, StoppingAnswersTheRequestsInFlightAndExitsCleanly) {
    // Creating a member computes a password hash: long enough to be in flight when the signal comes.
    // Each connection is served once first, so the server has surely taken it in when the signal comes.
    const QByteArray ask = "GET /club/my-address HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<Raw>> clients;
    for (int i = 0; i < 6; ++i) {
        clients.push_back(std::make_unique<Raw>(m_server.port()));
        clients.back()->send(ask);
        ASSERT_TRUE(clients.back()->answer().startsWith("HTTP/1.1 200")) << i;
        rememberSecret("secret9");
    }
    Raw idle(m_server.port());
    idle.send(ask);
    ASSERT_TRUE(idle.answer().startsWith("HTTP/1.1 200"));
    // All six requests go out before the signal. Each one creates a member, and its password hash
    // keeps it in flight.
    for (int i = 0; i < 6; ++i) clients[i]->send(formRequest(R::CreateUser, newMember("late" + std::to_string(i))));
    const qint64 pid = m_server.processId();
    // SIGTERM asks the server to stop. The requests already sent must still be answered with
    // "$1ok#".
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QByteArray answer = clients[i]->answer(15000);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.toStdString();
        EXPECT_EQ(Body(answer), "$1ok#");
    }
    // The server must close the idle connection while stopping, not wait for it.
    EXPECT_TRUE(idle.closedWithin(5000)) << "an idle connection holds up the stop";
    EXPECT_EQ(m_server.terminate(), 0);
    const QString log = m_server.output();
    EXPECT_TRUE(log.contains(QStringLiteral("event stopping signal=TERM")));
    EXPECT_TRUE(log.contains(QStringLiteral("event stopped")));
    // Nothing acknowledged was lost.
    restart({});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_client->call(R::ReadInfo, {"late" + std::to_string(i), "0"}).rfind("$", 0), 0u);
    EXPECT_EQ(m_client->call(R::ReadMemberCount, {"0"}), "$6#");
}

TEST_F(ClubFrontTest, ADatabaseItCannotWriteIsRefusedAtStart) {
    if (!m_pgDatabase.isEmpty()) GTEST_SKIP() << "a read-only file is an SQLite matter";
    m_server.stop();
    // A folder anyone may write (the journal files), a database file the server's user may only read.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 0x7777 sets every Qt permission flag for owner, user, group and others, so the journal files
    // beside the database can be created whatever user runs the server.
    QFile(dir.path()).setPermissions(QFileDevice::Permissions(0x7777));
    const QString db = dir.filePath(QStringLiteral("club.sqlite"));
    ASSERT_TRUE(QFile::copy(m_dbLocation, db));
    QStringList program{QStringLiteral(KORVEL_CLUB_BINARY)};
    // setpriv switches to uid and gid 65534 and drops supplementary groups before running the
    // server, so the owner's write bit no longer applies.
    if (::geteuid() == 0) {
        // root writes any file: run the server as nobody.
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther);
        program = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} +
                  program;
    } else {
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    QProcess server;
    server.start(program.first(),
                 program.mid(1) + QStringList{QStringLiteral("--data"), dir.path(), QStringLiteral("--db"), db,
                                              QStringLiteral("--port"), QStringLiteral("0")});
    // The server gets 10 s to exit on its own. If it is still running it is killed, and the test
    // fails on ended.
    const bool ended = server.waitForFinished(10000);
    if (!ended) {
        server.kill();
        server.waitForFinished();
    }
    const QString out = QString::fromUtf8(server.readAllStandardOutput());
    const QString err = QString::fromUtf8(server.readAllStandardError());
    EXPECT_TRUE(ended) << "the server went on: " << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("listening"))) << out.toStdString();
    EXPECT_NE(server.exitCode(), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("cannot write to the database"))) << err.toStdString();
}

TEST_F(ClubFrontTest, ABadDatabaseAddressIsRefusedWithoutShowingItsPassword) {
    QProcess server;
    server.start(QStringLiteral(KORVEL_CLUB_BINARY), {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                                                      QStringLiteral("postgresql://club:s3cretWord@[db.example/club"),
                                                      QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(server.waitForFinished(10000));
    const QString said = QString::fromUtf8(server.readAllStandardOutput() + server.readAllStandardError());
    EXPECT_NE(server.exitCode(), 0);
    EXPECT_TRUE(said.contains(QStringLiteral("not a database address"))) << said.toStdString();
    // The password inside the malformed address must not be echoed in any message.
    EXPECT_FALSE(said.contains(QStringLiteral("s3cretWord"))) << said.toStdString();
}

TEST_F(ClubFrontTest, TheEndpointDirectoryNamesTheConfiguredAddressNeverTheHostHeader) {
    const InstallationSettings settings = DefaultInstallationSettings();
    // Fetches endpoints.txt with the given Host header and decodes each "Key=value#" line. The
    // value between '=' and the final '#' is decoded with ClubKey for the AccPath line and
    // AddressKey for every other line.
    const auto addresses = [&](const QByteArray& host) {
        Raw raw(m_server.port());
        raw.send("GET /club/endpoints.txt HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
        std::vector<std::string> decoded;
        for (QByteArray line : Body(raw.answer()).split('\n')) {
            line = line.trimmed();
            const qsizetype equals = line.indexOf('=');
            // Lines without '=' or not ending in '#' are skipped, so blank or other lines add no
            // entries.
            if (equals < 0 || !line.endsWith('#')) continue;
            const std::string coded = line.mid(equals + 1, line.size() - equals - 2).toStdString();
            const auto key = line.startsWith("AccPath") ? settings.ClubKey : settings.AddressKey;
            decoded.push_back(DecodeWithKey(coded, key, settings));
        }
        return decoded;
    };
    const std::string own = "http://127.0.0.1:" + std::to_string(m_server.port()) + "/club/";
    // The expected order, world, stats then accounts, is the order of the decoded lines in the
    // file.
    const std::vector<std::string> expected{own + "world", own + "stats", own + "accounts"};
    EXPECT_EQ(addresses("127.0.0.1:" + QByteArray::number(m_server.port())), expected);
    // A foreign Host header must not change the addresses handed out.
    EXPECT_EQ(addresses("evil.example.org:666"), expected);

    restart({QStringLiteral("--public"), QStringLiteral("club.example.org")});
    const std::string configured = "http://club.example.org:" + std::to_string(m_server.port()) + "/club/";
    EXPECT_EQ(addresses("evil.example.org"),
              (std::vector<std::string>{configured + "world", configured + "stats", configured + "accounts"}));
    // An explicit port 80 in --public is kept as written rather than dropped.
    restart({QStringLiteral("--public"), QStringLiteral("club.example.org:80")});
    EXPECT_EQ(addresses("evil.example.org").front(), "http://club.example.org:80/club/world");
    // Behind a proxy that speaks TLS the clients are sent to the proxy.
    restart({QStringLiteral("--public"), QStringLiteral("https://club.example.org")});
    EXPECT_EQ(addresses("evil.example.org").back(), "https://club.example.org/club/accounts");
}

TEST_F(ClubFrontTest, TheOperatorSeesTheStartAndEveryRequest) {
    createMember("amber", "secret1");
    login(*m_client, "amber", "secret1");
    // An unknown path gives 404 and an access line with "-" for kind and nick.
    EXPECT_EQ(m_client->get(QStringLiteral("/club/nothing")).status, 404);
    const QString log = m_server.output();
    EXPECT_TRUE(
        log.contains(QStringLiteral("event start database=%1 data=")
                         .arg(m_pgDatabase.isEmpty() ? QStringLiteral("sqlite") : QStringLiteral("postgresql"))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" listen=127.0.0.1:%1 ").arg(m_server.port()))) << log.toStdString();
    EXPECT_TRUE(
        log.contains(QStringLiteral("access address=127.0.0.1 script=/club/accounts kind=CreateUser nick=amber "
                                    "answer=ok ms=")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("kind=LoginUser nick=amber answer=data ms="))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("script=/club/nothing kind=- nick=- answer=404 ms="))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("secret1"))) << "a password in the log";
    // The line the launchers read comes first, as it always has.
    EXPECT_TRUE(log.startsWith(QStringLiteral("listening 127.0.0.1:%1\n").arg(m_server.port())));
}

}  // namespace
}  // namespace korvel::club::test

namespace korvel::club::test {
namespace {

TEST_F(ClubFrontTest, TheLogFileIsOpenedAgainAfterARotation) {
    const QString log = m_dir.filePath(QStringLiteral("club.log"));
    restart({QStringLiteral("--log"), log});
    EXPECT_EQ(m_client->get(QStringLiteral("/club/my-address")).status, 200);
    // The file is renamed while the server still holds it open. Until the log is reopened, lines
    // would keep landing in the ".1" file.
    ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".1")));
    // SIGHUP makes the server open the log path again, which creates a new file there.
    ASSERT_EQ(::kill(static_cast<pid_t>(m_server.processId()), SIGHUP), 0);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(log) && clock.elapsed() < 5000) QThread::msleep(20);
    EXPECT_EQ(m_client->get(QStringLiteral("/club/help")).status, 200);
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(read(log + QStringLiteral(".1")).contains(QStringLiteral("script=/club/my-address")));
    EXPECT_TRUE(read(log).contains(QStringLiteral("script=/club/help")));
    EXPECT_FALSE(read(log).contains(QStringLiteral("script=/club/my-address")));
    // With --log set, access lines go only to the file.
    EXPECT_FALSE(m_server.output().contains(QStringLiteral("access "))) << "the log went to standard output too";
}

}  // namespace
}  // namespace korvel::club::test

namespace korvel::club::test {
namespace {

// A request as a reverse proxy passes it on, with the forwarding headers given.
QByteArray Forwarded(const QByteArray& head, const QByteArray& headers, const QByteArray& body = {}) {
    // Joins the head, Host, the given headers (each already ending in CRLF) and, for a non-empty
    // body, the form content type and length, then the blank line and the body.
    return head + "\r\nHost: 127.0.0.1\r\n" + headers +
           (body.isEmpty() ? QByteArray()
                           : "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                 QByteArray::number(body.size()) + "\r\n") +
           "\r\n" + body;
}

// Returns the client address the server reports at /club/my-address for one request carrying the
// given headers.
QByteArray AddressSeen(quint16 port, const QByteArray& headers) {
    Raw raw(port);
    raw.send(Forwarded("GET /club/my-address HTTP/1.1", headers));
    return Body(raw.answer()).trimmed();
}

TEST_F(ClubFrontTest, AForwardedAddressIsBelievedOnlyFromATrustedProxy) {
    struct Case {
        const char* headers;
        const char* untrusted;  // the address the server sees without --trusted-proxy
        const char* trusted;    // with the peer (127.0.0.1) as a trusted proxy
    };
    const Case cases[] = {
        {"", "127.0.0.1", "127.0.0.1"},
        {"X-Forwarded-For: 203.0.113.9\r\n", "127.0.0.1", "203.0.113.9"},
        {"X-Real-IP: 203.0.113.7\r\n", "127.0.0.1", "203.0.113.7"},
        // Only the proxy's own entry counts: what the client wrote before it is not believed.
        {"X-Forwarded-For: 198.51.100.1, 203.0.113.9\r\n", "127.0.0.1", "203.0.113.9"},
        {"X-Forwarded-For: 198.51.100.1\r\nX-Forwarded-For: 203.0.113.4\r\n", "127.0.0.1", "203.0.113.4"},
        {"X-Real-IP: ::ffff:203.0.113.8\r\n", "127.0.0.1", "203.0.113.8"},
        {"X-Real-IP: 2001:db8::5\r\n", "127.0.0.1", "2001:db8::5"},
        {"X-Forwarded-For: not-an-address\r\n", "127.0.0.1", "127.0.0.1"},
        {"X-Real-IP: 203.0.113.7; drop table\r\n", "127.0.0.1", "127.0.0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressSeen(m_server.port(), c.headers), QByteArray(c.untrusted)) << "untrusted: " << c.headers;
    restart({QStringLiteral("--trusted-proxy"), QStringLiteral("10.0.0.1"), QStringLiteral("--trusted-proxy"),
             QStringLiteral("127.0.0.1")});
    for (const Case& c : cases)
        EXPECT_EQ(AddressSeen(m_server.port(), c.headers), QByteArray(c.trusted)) << "trusted: " << c.headers;
    EXPECT_TRUE(m_server.output().contains(QStringLiteral("access address=203.0.113.7"))) << "the log names the client";
}

TEST_F(ClubFrontTest, BehindATrustedProxyTheLimitsPerAddressHoldPerClient) {
    // The CountLaunch body is built once and reused for every launch.
    const QByteArray launch =
        QByteArray::fromStdString(*BuildRequestBody(m_catalogue.layout(R::CountLaunch), {"24", "1", "0"}));
    const auto launchFrom = [&](const QByteArray& client) {
        Raw raw(m_server.port());
        raw.send(Forwarded("POST /club/stats HTTP/1.1", "X-Forwarded-For: " + client + "\r\n", launch));
        return Body(raw.answer());
    };
    // From anyone else a forged header changes nothing: the fourth launch is refused whatever it claims.
    restart({QStringLiteral("--rate-limit"), QStringLiteral("3")});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(launchFrom("203.0.113.1"), "$1ok#") << i;
    EXPECT_EQ(launchFrom("203.0.113.2"), "$no#") << "a forged address escaped the limit";

    // With the peer trusted, the limits apply per forwarded client. The connection cap of 2 is
    // tested on the held connections below.
    restart({QStringLiteral("--rate-limit"), QStringLiteral("3"), QStringLiteral("--trusted-proxy"),
             QStringLiteral("127.0.0.1"), QStringLiteral("--connections-per-address"), QStringLiteral("2")});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(launchFrom("203.0.113.1"), "$1ok#") << i;
    EXPECT_EQ(launchFrom("203.0.113.1"), "$no#") << "the client's fourth launch";
    EXPECT_EQ(launchFrom("203.0.113.2"), "$1ok#") << "another client behind the same proxy";
    EXPECT_TRUE(m_server.output().contains(QStringLiteral("event limit-address address=203.0.113.1")));
    // The proxy holds a connection per client: the cap per address is the proxy's to keep.
    std::vector<std::unique_ptr<Raw>> held;
    // Four open connections, twice the cap, all claim the same client through the trusted peer,
    // and each must still be served.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<Raw>(m_server.port()));
        held.back()->send(Forwarded("GET /club/my-address HTTP/1.1", "X-Real-IP: 203.0.113.5\r\n"));
        EXPECT_TRUE(held.back()->answer().startsWith("HTTP/1.1 200")) << i;
    }
}

}  // namespace
}  // namespace korvel::club::test
