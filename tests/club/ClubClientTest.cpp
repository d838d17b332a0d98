// The club client against a small HTTP server in the test that answers as a healthy or a hostile club
// server would.

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>
#include <map>

#include "club/ClubClient.h"
#include "club/ClubRecords.h"
#include "storage/Cp1251.h"

using namespace korvel;

namespace {

struct SeenRequest {
    QByteArray method;
    QByteArray path;
    std::map<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

class FixtureServer : public QObject {
    Q_OBJECT
public:
    FixtureServer() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url(const char* path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path)));
    }
    std::vector<SeenRequest> seen;
    int m_connections = 0;
    int m_open = 0;     // requests received and not yet answered
    int m_maxOpen = 0;  // the most at any moment

private:
    void onRead(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        while (true) {
            const int end = buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            SeenRequest request;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.front().trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
            }
            const int length = request.headers.count("content-length") ? request.headers["content-length"].toInt() : 0;
            if (buffer.size() < end + 4 + length) return;
            request.body = buffer.mid(end + 4, length);
            buffer.remove(0, end + 4 + length);
            seen.push_back(request);
            ++m_open;
            m_maxOpen = std::max(m_maxOpen, m_open);
            respond(socket, request.path);
        }
    }

    void respond(QTcpSocket* socket, const QByteArray& path) {
        const auto send = [this, socket](const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
            --m_open;
            socket->write("HTTP/1.1 " + status + "\r\n" + headers +
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        };
        if (path == "/login") {
            send("200 OK", "Content-Type: text/plain; charset=utf-8\r\nSet-Cookie: session=s1; Path=/\r\n",
                 QStringLiteral("$Москва Russia 1-001 M a@b.ru 01.01.2021 xxx xxx xxx 5 0 0$").toUtf8());
        } else if (path == "/cp1251") {
            send("200 OK", "Content-Type: text/plain\r\n", QByteArray::fromStdString(Utf8ToCp1251("$Ёлка 1$")));
        } else if (path == "/upload") {
            send("200 OK", "", "$1Ok#");
        } else if (path == "/ok") {
            send("200 OK", "", "$1ok#");
        } else if (path == "/slow") {
            QTimer::singleShot(300, socket, [send] { send("200 OK", "", "$1ok#"); });
        } else if (path == "/empty") {
            send("200 OK", "", "");
        } else if (path == "/html") {
            send("200 OK", "Content-Type: text/html\r\n", "<html><body>Not a club, no data</body></html>");
        } else if (path == "/big") {
            send("200 OK", "", QByteArray(10 * 1024 * 1024, 'x'));
        } else if (path == "/redirect") {
            send("302 Found", "Location: /ok\r\n", "");
        } else if (path == "/error") {
            send("500 Internal Server Error", "", "$1ok#");
        } else if (path == "/silent") {
            // Never answers.
        } else {
            send("404 Not Found", "", "");
        }
    }

    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_buffers;
};

}  // namespace

class ClubClientTest : public QObject {
    Q_OBJECT
private slots:
    void requestsCarryTheClientsHeadersAndCookies() {
        FixtureServer server;
        ClubClient client;
        client.setUserAgent("Korvel/4.0");
        client.setScriptUrl(ClubScript::Accounts, server.url("/login"));
        const RequestCatalogue catalogue;
        std::vector<ClubReply> replies;
        client.post(catalogue.layout(ClubRequest::LoginUser), {"amber", "p&ss", "0"}, nullptr,
                    [&](const ClubReply& r) { replies.push_back(r); });
        client.setScriptUrl(ClubScript::Stats, server.url("/ok"));
        client.post(catalogue.layout(ClubRequest::CountLaunch), {"24", "1", "1"}, nullptr,
                    [&](const ClubReply& r) { replies.push_back(r); });
        QTRY_COMPARE(replies.size(), std::size_t(2));

        QVERIFY2(replies[0].ok, qPrintable(replies[0].error));
        auto user = ReadLoginAnswer(replies[0].answer, LoginDefaults("amber", "p&ss"));
        QVERIFY(user.ok());
        QCOMPARE(QString::fromStdString(user->City), QStringLiteral("Москва"));  // UTF-8 on the wire, read right
        QVERIFY(ReadStatusAnswer(replies[1].answer, StatusRule::LastDollarOk));

        QCOMPARE(server.seen.size(), std::size_t(2));
        const SeenRequest& login = server.seen[0];
        QCOMPARE(login.method, QByteArray("POST"));
        QCOMPARE(login.headers.at("user-agent"), QByteArray("Korvel/4.0"));
        QCOMPARE(login.headers.at("accept"), QByteArray("text/html, */*"));
        QCOMPARE(login.headers.at("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(login.body, QByteArray("nick=amber&pw=p%26ss&label0=0"));
        QCOMPARE(server.seen[1].body, QByteArray("gid=24&stat1=1&stat2=1"));
        QCOMPARE(server.seen[1].headers.at("cookie"), QByteArray("session=s1"));

        client.clearCookies();
        client.post(catalogue.layout(ClubRequest::CountLaunch), {"24", "0", "0"}, nullptr,
                    [&](const ClubReply& r) { replies.push_back(r); });
        QTRY_COMPARE(replies.size(), std::size_t(3));
        QCOMPARE(server.seen[2].headers.count("cookie"), std::size_t(0));
    }

    void answersWithoutACharsetAreWindows1251() {
        FixtureServer server;
        ClubClient client;
        std::vector<ClubReply> replies;
        client.get(server.url("/cp1251"), nullptr, [&](const ClubReply& r) { replies.push_back(r); });
        QTRY_COMPARE(replies.size(), std::size_t(1));
        QVERIFY(replies[0].ok);
        QCOMPARE(QString::fromStdString(Cp1251ToUtf8(replies[0].answer)), QStringLiteral("$Ёлка 1$"));
    }

    void thePhotoGoesAsOneFileField() {
        FixtureServer server;
        ClubClient client;
        client.setScriptUrl(ClubScript::PhotoUpload, server.url("/upload"));
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 not really a picture \xFF\xD9", 28);
        std::vector<ClubReply> replies;
        client.upload(QStringLiteral("amber.jpg"), jpeg, nullptr, [&](const ClubReply& r) { replies.push_back(r); });
        QTRY_COMPARE(replies.size(), std::size_t(1));
        QVERIFY(ReadStatusAnswer(replies[0].answer, StatusRule::PhotoOk));
        const SeenRequest& upload = server.seen.at(0);
        QVERIFY(upload.headers.at("content-type").startsWith("multipart/form-data; boundary="));
        QVERIFY(upload.body.contains("name=\"file\"; filename=\"amber.jpg\""));
        QVERIFY(upload.body.contains(jpeg));
    }

    void requestsRunOneAtATimeInOrder() {
        FixtureServer server;
        ClubClient client;
        client.setScriptUrl(ClubScript::World, server.url("/slow"));
        client.setScriptUrl(ClubScript::Stats, server.url("/ok"));
        std::vector<int> order;
        client.postBody(ClubScript::World, "gid=24", nullptr, [&](const ClubReply&) { order.push_back(1); });
        client.postBody(ClubScript::Stats, "gid=24", nullptr, [&](const ClubReply&) { order.push_back(2); });
        client.postBody(ClubScript::World, "gid=124", nullptr, [&](const ClubReply&) { order.push_back(3); });
        QCOMPARE(client.pendingCount(), 3);
        QTRY_COMPARE(order.size(), std::size_t(3));
        QCOMPARE(order, (std::vector<int>{1, 2, 3}));
        QCOMPARE(server.m_maxOpen, 1);
        QCOMPARE(server.seen[2].body, QByteArray("gid=124"));
    }

    void aClosedWindowGetsNoCallback() {
        FixtureServer server;
        ClubClient client;
        client.setScriptUrl(ClubScript::World, server.url("/slow"));
        auto* window = new QObject;
        bool called = false, later = false;
        client.postBody(ClubScript::World, "gid=24", window, [&](const ClubReply&) { called = true; });
        client.postBody(ClubScript::World, "gid=24", nullptr, [&](const ClubReply&) { later = true; });
        delete window;
        QTRY_VERIFY(later);
        QVERIFY(!called);
    }

    void hostileAnswersFailCleanly_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("transportOk");
        QTest::addColumn<QString>("error");
        // An empty body and an HTML page arrive; the readers refuse them.
        QTest::newRow("empty 200") << QByteArray("/empty") << true << QString();
        QTest::newRow("html page") << QByteArray("/html") << true << QString();
        QTest::newRow("10 MB") << QByteArray("/big") << false << QStringLiteral("larger than");
        QTest::newRow("redirect") << QByteArray("/redirect") << false << QStringLiteral("HTTP status 302");
        QTest::newRow("500") << QByteArray("/error") << false << QStringLiteral("HTTP status 500");
    }
    void hostileAnswersFailCleanly() {
        QFETCH(QByteArray, path);
        QFETCH(bool, transportOk);
        QFETCH(QString, error);
        FixtureServer server;
        ClubClient client;
        client.setScriptUrl(ClubScript::Accounts, server.url(path.constData()));
        std::vector<ClubReply> replies;
        client.post(RequestCatalogue().layout(ClubRequest::LoginUser), {"amber", "pw12", "0"}, nullptr,
                    [&](const ClubReply& r) { replies.push_back(r); });
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), std::size_t(1), 10000);
        QCOMPARE(replies[0].ok, transportOk);
        QVERIFY2(replies[0].error.contains(error), qPrintable(replies[0].error));
        if (transportOk) QVERIFY(!ReadLoginAnswer(replies[0].answer, LoginDefaults("amber", "pw12")).ok());
        QCOMPARE(server.seen.size(), std::size_t(1));  // the redirect was not followed
    }

    void aSilentServerFailsAfterTheReadTimeout() {
        FixtureServer server;
        ClubClient client;
        client.setScriptUrl(ClubScript::Accounts, server.url("/silent"));
        std::vector<ClubReply> replies;
        QElapsedTimer clock;
        clock.start();
        client.post(RequestCatalogue().layout(ClubRequest::LoginUser), {"amber", "pw12", "0"}, nullptr,
                    [&](const ClubReply& r) { replies.push_back(r); });
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), std::size_t(1), 10000);
        QVERIFY(!replies[0].ok);
        QVERIFY2(replies[0].error.contains(QStringLiteral("3000 ms")), qPrintable(replies[0].error));
        QVERIFY2(clock.elapsed() >= kReadTimeoutMs - 50, qPrintable(QString::number(clock.elapsed())));
    }

    void aRequestWithoutAnAddressFails() {
        ClubClient client;
        std::vector<ClubReply> replies;
        client.post(RequestCatalogue().layout(ClubRequest::ReadStats), {"24"}, nullptr,
                    [&](const ClubReply& r) { replies.push_back(r); });
        QVERIFY(replies.empty());  // never inside the call
        QTRY_COMPARE(replies.size(), std::size_t(1));
        QVERIFY(!replies[0].ok);
    }

    void loopbackHosts() {
        QVERIFY(IsLoopbackHost(QStringLiteral("localhost")));
        QVERIFY(IsLoopbackHost(QStringLiteral("127.0.0.1")));
        QVERIFY(IsLoopbackHost(QStringLiteral("127.1.2.3")));
        QVERIFY(IsLoopbackHost(QStringLiteral("::1")));
        QVERIFY(!IsLoopbackHost(QStringLiteral("example.org")));
        QVERIFY(!IsLoopbackHost(QStringLiteral("10.0.0.5")));
    }
};

QTEST_GUILESS_MAIN(ClubClientTest)
#include "ClubClientTest.moc"
