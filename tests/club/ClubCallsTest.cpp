// The club session's requests against a small HTTP server in the test that answers each request with the
// next of a list of answers: what the player is told for every way a request can fail, and that a request
// stopped before it is sent never reaches the server.

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <deque>
#include <functional>
#include <optional>

#include "club/AnswerVocabulary.h"
#include "club/ClubSession.h"
#include "storage/InstallationSettings.h"

using namespace korvel;

namespace {

// One answer of the server: an HTTP status and a body, or silence.
struct Canned {
    QByteArray status = "200 OK";
    QByteArray body;
    bool silent = false;
};

Canned Body(std::string_view body) { return {"200 OK", QByteArray(body.data(), static_cast<qsizetype>(body.size()))}; }
Canned Status(const char* status) { return {status, "$1ok#"}; }
Canned Silence() { return {"", "", true}; }

class CannedServer : public QObject {
    Q_OBJECT
public:
    CannedServer() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnRead(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url(const char* path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path)));
    }
    std::deque<Canned> answers;
    int received = 0;

private:
    void OnRead(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const int end = buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = buffer.left(end).toLower();
            const int at = head.indexOf("content-length:");
            const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
            if (buffer.size() < end + 4 + length) return;
            buffer.remove(0, end + 4 + length);
            ++received;
            const Canned next = answers.empty() ? Body(kAnswerNo) : answers.front();
            if (!answers.empty()) answers.pop_front();
            if (next.silent) continue;
            socket->write("HTTP/1.1 " + next.status + "\r\nContent-Type: text/html; charset=windows-1251\r\n" +
                          "Content-Length: " + QByteArray::number(next.body.size()) + "\r\n\r\n" + next.body);
        }
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// What a call answered: success, or the text the player is told (empty when none) and the kind.
struct Outcome {
    bool ok = false;
    QString told;
    ClubFailureKind kind = ClubFailureKind::NoAnswer;
};

template <typename T>
Outcome OutcomeOf(const ClubResult<T>& result) {
    if (result) return {true, {}, {}};
    return {false, result.Text(Language::English), result.failure().kind};
}

using Call = std::function<void(ClubSession&, QObject*, std::function<void(Outcome)>)>;

template <typename T>
std::function<void(const ClubResult<T>&)> Report(std::function<void(Outcome)> done) {
    return [done](const ClubResult<T>& result) { done(OutcomeOf(result)); };
}

QString En(const TLangText& text) { return QString::fromStdString(Lang(text, Language::English)); }

}  // namespace

class ClubCallsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ClubSession> Session(CannedServer& server) {
        auto session = std::make_unique<ClubSession>(DefaultInstallationSettings());
        session->client().setReadTimeoutMs(300);
        session->client().setScriptUrl(ClubScript::Accounts, server.url("/club/accounts"));
        session->client().setScriptUrl(ClubScript::World, server.url("/club/world"));
        session->client().setScriptUrl(ClubScript::Stats, server.url("/club/stats"));
        session->client().setScriptUrl(ClubScript::PhotoUpload, server.url("/club/photo-upload"));
        TVyxUser& u = session->User();
        u.Nick = "Payer1";
        u.Pw = "secret7";
        u.R04 = 50;
        session->SetClubState(kClubIn);
        return session;
    }

    Outcome Run(ClubSession& session, const Call& call) {
        std::optional<Outcome> got;
        QObject context;
        call(session, &context, [&](Outcome o) { got = o; });
        if (!QTest::qWaitFor([&] { return got.has_value(); }, 5000)) return {false, QStringLiteral("(no answer)"), {}};
        return *got;
    }

private slots:
    // A table of calls and the server's answers: what the player is told.
    void failuresSayWhatThePlayerIsTold_data() {
        QTest::addColumn<int>("call");
        QTest::addColumn<QList<int>>("answers");  // indexes into the answers below
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("requests");  // how many reached the server
        // Calls: 0 Login, 1 ReadClubTopTen, 2 ReadBalance, 3 Transfer 20 to "Payee2", 4 PostChat,
        // 5 WriteWorldEntry, 6 SendLike, 7 SaveProfile, 8 CreateAccount, 9 OpenTourTable, 10 UploadPhoto,
        // 11 ReadStats, 12 Transfer 0, 13 Transfer 80, 14 Transfer to oneself.
        // Answers: 0 "$1ok#", 1 "$no#", 2 500, 3 silence, 4 "$40#", 5 "$is#", 6 a page, 7 "$0#", 8 chat board,
        // 9 "$1Ok#", 10 a login record.
        const QString noConnect = En(kTxtNoConnect), noConnectX = En(kTxtNoConnectExclaim);
        QTest::newRow("login refused") << 0 << QList<int>{1} << false << En(kTxtLoginFailed) << 1;
        QTest::newRow("login: server error") << 0 << QList<int>{2} << false << En(kTxtLoginFailed) << 1;
        QTest::newRow("login: silence") << 0 << QList<int>{3} << false << En(kTxtLoginFailed) << 1;
        QTest::newRow("login") << 0 << QList<int>{10} << true << QString() << 1;
        QTest::newRow("top ten: silence") << 1 << QList<int>{3} << false << noConnect << 1;
        QTest::newRow("top ten: server error") << 1 << QList<int>{2} << false << noConnect << 1;
        QTest::newRow("balance: error") << 2 << QList<int>{2} << false << noConnectX << 1;
        QTest::newRow("balance: a page") << 2 << QList<int>{6} << false << noConnectX << 1;
        QTest::newRow("balance") << 2 << QList<int>{4} << true << QString() << 1;
        QTest::newRow("transfer: balance unread") << 3 << QList<int>{3} << false << noConnectX << 1;
        QTest::newRow("transfer: funds gone") << 3 << QList<int>{7} << false << En(kTxtNotEnoughVyxs) << 1;
        QTest::newRow("transfer: no such member") << 3 << QList<int>{4, 1, 4} << false << En(kTxtNoMemberWithNick) << 3;
        QTest::newRow("transfer: debit lost") << 3 << QList<int>{4, 0, 2, 4} << false << noConnectX << 4;
        QTest::newRow("transfer") << 3 << QList<int>{4, 0, 0, 4} << true << QString() << 4;
        QTest::newRow("transfer of nothing") << 12 << QList<int>{} << false << En(kTxtEmptyTransfer) << 0;
        QTest::newRow("transfer beyond the balance") << 13 << QList<int>{} << false << En(kTxtNotEnoughVyxs) << 0;
        QTest::newRow("transfer to oneself") << 14 << QList<int>{} << false << En(kTxtNoMemberWithNick) << 0;
        QTest::newRow("chat: board unread") << 4 << QList<int>{2} << false << En(kTxtUnableToSendMessage) << 1;
        QTest::newRow("chat: not written") << 4 << QList<int>{8, 1} << false << En(kTxtUnableToSendMessage) << 2;
        QTest::newRow("chat") << 4 << QList<int>{8, 4} << true << QString() << 2;
        QTest::newRow("world entry: no place") << 5 << QList<int>{7} << false << En(kTxtUnableToWriteResult) << 1;
        QTest::newRow("world entry: silence") << 5 << QList<int>{3} << false << En(kTxtUnableToWriteResult) << 1;
        QTest::newRow("like: nick refused") << 6 << QList<int>{1} << false << QString() << 1;
        QTest::newRow("like: error") << 6 << QList<int>{2} << false << En(kTxtCouldNotConnectToServer) << 1;
        QTest::newRow("profile refused") << 7 << QList<int>{1} << false << noConnectX << 1;
        QTest::newRow("profile saved, not read back") << 7 << QList<int>{0, 2} << true << QString() << 2;
        QTest::newRow("account: nick taken") << 8 << QList<int>{5} << false << En(kTxtNickTaken) << 1;
        QTest::newRow("account: error") << 8 << QList<int>{2} << false << En(kTxtCouldNotCreateAccount) << 1;
        QTest::newRow("account: refused") << 8 << QList<int>{1} << false << En(kTxtCouldNotCreateAccount) << 1;
        QTest::newRow("table refused") << 9 << QList<int>{1} << false << En(kTxtCouldNotCreateTable) << 1;
        QTest::newRow("photo refused") << 10 << QList<int>{0} << false << En(kTxtFailedToUploadPhoto) << 1;
        QTest::newRow("photo") << 10 << QList<int>{9} << true << QString() << 1;
        QTest::newRow("statistics: silence") << 11 << QList<int>{3} << false << noConnect << 1;
    }

    void failuresSayWhatThePlayerIsTold() {
        QFETCH(int, call);
        QFETCH(QList<int>, answers);
        QFETCH(bool, ok);
        QFETCH(QString, told);
        QFETCH(int, requests);
        const Canned canned[] = {Body(kAnswerOk),
                                 Body(kAnswerNo),
                                 Status("500 Internal Server Error"),
                                 Silence(),
                                 Body(AnswerNumber(40)),
                                 Body(kAnswerNickTaken),
                                 Body("<html><body>Service moved</body></html>"),
                                 Body(AnswerNumber(0)),
                                 Body(AnswerList({{"1", "x", "7", "Olga", "1-001", "Ostal", "W", "2", "#", "hi"}})),
                                 Body(kAnswerPhotoOk),
                                 Body(AnswerRecord({"Ostal", "Russia", "1-001", "M", "a@b.c", "01.02.2026", "x", "x",
                                                    "x", "50", "0", "0"}))};
        CannedServer server;
        for (int i : answers) server.answers.push_back(canned[i]);
        auto session = Session(server);
        const std::vector<Call> calls = {
            [](ClubSession& c, QObject* o, auto d) { c.Login("Payer1", "secret7", o, Report<TVyxUser>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.ReadClubTopTen(o, Report<std::array<TVyxTop10, 10>>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.ReadBalance(o, Report<std::int64_t>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.Transfer("Payee2", 20, o, Report<ClubDone>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.PostChat(TVyxRecord{}, o, Report<ClubDone>(d)); },
            [](ClubSession& c, QObject* o, auto d) {
                c.WriteWorldEntry(24, TVyxRecord{}, o, Report<std::uint64_t>(d));
            },
            [](ClubSession& c, QObject* o, auto d) { c.SendLike("Liker", o, Report<ClubDone>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.SaveProfile(TInfo14{}, o, Report<TInfo14>(d)); },
            [](ClubSession& c, QObject* o, auto d) {
                c.SetClubState(kClubOut);
                c.CreateAccount(o, Report<ClubDone>(d));
            },
            [](ClubSession& c, QObject* o, auto d) { c.OpenTourTable(TVyxTable{}, o, Report<ClubDone>(d)); },
            [](ClubSession& c, QObject* o, auto d) {
                c.UploadPhoto(QStringLiteral("Payer1.jpg"), QByteArray("jpeg"), o, Report<ClubDone>(d));
            },
            [](ClubSession& c, QObject* o, auto d) { c.ReadStats(o, Report<TVyxStat>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.Transfer("Payee2", 0, o, Report<ClubDone>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.Transfer("Payee2", 80, o, Report<ClubDone>(d)); },
            [](ClubSession& c, QObject* o, auto d) { c.Transfer("Payer1", 20, o, Report<ClubDone>(d)); },
        };
        const Outcome got = Run(*session, calls[static_cast<std::size_t>(call)]);
        QCOMPARE(got.ok, ok);
        QCOMPARE(got.told, told);
        QCOMPARE(server.received, requests);
    }

    // What the answers change of the club's state: a login replaces the account, a failed one changes
    // nothing; a balance read is shown, a failed one is not.
    void answersChangeTheClubStateOnlyWhenRead() {
        CannedServer server;
        auto session = Session(server);
        session->SetClubState(kClubOut);
        session->User().City = "Typed";
        server.answers = {Body(kAnswerNo)};
        QVERIFY(!Run(*session, [](ClubSession& c, QObject* o, auto d) {
                     c.Login("Payer1", "pw1", o, Report<TVyxUser>(d));
                 }).ok);
        QCOMPARE(session->ClubState(), kClubOut);
        QCOMPARE(session->User().City, std::string("Typed"));
        server.answers = {Body(
            AnswerRecord({"Ostal", "Russia", "1-001", "M", "a@b.c", "01.02.2026", "x", "x", "x", "50", "0", "0"}))};
        QVERIFY(Run(*session, [](ClubSession& c, QObject* o, auto d) {
                    c.Login("Payer1", "pw1", o, Report<TVyxUser>(d));
                }).ok);
        QCOMPARE(session->ClubState(), kClubIn);
        QCOMPARE(session->User().City, std::string("Ostal"));
        QCOMPARE(session->Balance(), std::optional<std::int64_t>(50));
        // The password is kept coded for the user file, as the one typed.
        const InstallationSettings s = DefaultInstallationSettings();
        QCOMPARE(session->User().PwC, EncodeWithKey("pw1", s.ClubKey, s));
        server.answers = {Status("500 Internal Server Error")};
        QVERIFY(
            !Run(*session, [](ClubSession& c, QObject* o, auto d) { c.ReadBalance(o, Report<std::int64_t>(d)); }).ok);
        QCOMPARE(session->Balance(), std::nullopt);
    }

    // An answer for a window that has gone is dropped: the call never answers.
    void aClosedWindowGetsNoAnswer() {
        CannedServer server;
        server.answers = {Body(AnswerNumber(40))};
        auto session = Session(server);
        bool answered = false;
        {
            QObject window;
            session->ReadBalance(&window, [&](const ClubResult<std::int64_t>&) { answered = true; });
        }
        QTest::qWait(300);
        QVERIFY(!answered);
    }
};

QTEST_GUILESS_MAIN(ClubCallsTest)
#include "ClubCallsTest.moc"
