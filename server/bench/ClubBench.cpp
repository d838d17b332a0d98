// korvel-club-bench: load on a real club server. Starts korvel-club on port 0 over a fresh database,
// registers one member per client, then runs CLIENTS concurrent loopback clients (keep-alive HTTP/1.1)
// for SECONDS, mixing reads (top ten, world list, balance, profile, member count, tables) with writes
// (transfers, profile saves, chat messages, launch counts). It prints requests per second and the p50 and
// p99 latency, then checks that nothing was lost: every request answered, every balance equal to what its
// transfers make it, the money in the club unchanged, every chat message and launch counted.
//
//   korvel-club-bench [--clients 64] [--seconds 10] [--server PATH]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ClubLauncher.h"
#include "club/ClubRequests.h"
#include "club/FormBody.h"

using namespace korvel;
using namespace korvel::club;

namespace {

constexpr qint64 kStartBalance = 1'000'000;

QString ScriptPath(ClubScript script) {
    switch (script) {
        case ClubScript::Accounts: return QStringLiteral("/club/accounts");
        case ClubScript::Stats: return QStringLiteral("/club/stats");
        case ClubScript::World: return QStringLiteral("/club/world");
        default: return QStringLiteral("/club/");
    }
}

std::string Nick(int i) {
    std::string name = i < 10 ? "bench0" : "bench";
    name += std::to_string(i);
    return name;
}

// A keep-alive HTTP/1.1 client on one socket, one request at a time.
class BenchClient : public QObject {
public:
    BenchClient(int index, int clients, quint16 port, const RequestCatalogue& catalogue)
        : m_index(index), m_clients(clients), m_port(port), m_catalogue(catalogue) {
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    }

    // Blocking exchange, for the setup and the final checks.
    QByteArray exchange(ClubRequest request, const std::vector<std::string>& values) {
        if (m_socket.state() != QAbstractSocket::ConnectedState) connectNow();
        m_socket.write(message(request, values));
        QByteArray body;
        while (!takeResponse(body)) {
            if (!m_socket.waitForReadyRead(10000)) return "(no answer)";
            m_buffer += m_socket.readAll();
        }
        return body;
    }

    void connectNow() {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        m_socket.waitForConnected(5000);
    }
    void setCookie(const QByteArray& token) { m_cookie = token; }
    bool login() {
        m_socket.write(message(ClubRequest::LoginUser, {Nick(m_index), "benchpw", "0"}));
        QByteArray body;
        while (!takeResponse(body)) {
            if (!m_socket.waitForReadyRead(10000)) return false;
            m_buffer += m_socket.readAll();
        }
        return !m_cookie.isEmpty();
    }

    void run(qint64 untilMs, QElapsedTimer* clock, std::vector<double>* latencies) {
        m_until = untilMs;
        m_clock = clock;
        m_latencies = latencies;
        sendNext();
    }
    bool finished() const { return m_finished; }

    // What this client did, for the checks.
    qint64 requests = 0, failures = 0, sent = 0, chats = 0, launches = 0;
    std::vector<qint64> receivedFrom;  // set by the driver

private:
    enum Kind { Read, TransferCredit, TransferDebit, SaveProfile, Chat, Launch };

    QByteArray message(ClubRequest request, const std::vector<std::string>& values) {
        const RequestLayout& layout = m_catalogue.layout(request);
        const auto body = BuildRequestBody(layout, values);
        QByteArray out = "POST " + ScriptPath(layout.script).toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                         QByteArray::number(static_cast<qsizetype>(body->size())) + "\r\n";
        if (!m_cookie.isEmpty()) out += "Cookie: korvel_session=" + m_cookie + "\r\n";
        return out + "\r\n" + QByteArray::fromStdString(*body);
    }

    // One whole response from the buffer, if it is there.
    bool takeResponse(QByteArray& body) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) return false;
        const QByteArray head = m_buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-length:")) length = l.mid(15).trimmed().toLongLong();
            if (l.toLower().startsWith("set-cookie: korvel_session=")) {
                const QByteArray rest = l.mid(27);
                m_cookie = rest.left(rest.indexOf(';'));
            }
        }
        if (m_buffer.size() < end + 4 + length) return false;
        m_status = head.mid(9, 3).toInt();
        body = m_buffer.mid(end + 4, length);
        m_buffer.remove(0, end + 4 + length);
        return true;
    }

    void sendNext() {
        if (m_clock->elapsed() >= m_until && m_kind != TransferCredit) {
            m_finished = true;  // from here on the socket serves the blocking checks
            return;
        }
        ++m_step;
        const std::string own = Nick(m_index), next = Nick((m_index + 1) % m_clients);
        const std::string seq = std::to_string(m_step);
        QByteArray bytes;
        if (m_kind == TransferCredit) {  // the debit that completes a transfer
            m_kind = TransferDebit;
            bytes = message(ClubRequest::ChangeVyxs, {own, "0", "-1"});
        } else {
            switch (m_step % 10) {
                case 0:
                    m_kind = TransferCredit;
                    bytes = message(ClubRequest::ChangeVyxs, {next, "0", "1"});
                    break;
                case 1:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadClubTopTen, {"0"});
                    break;
                case 2:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadWorldTopTen, {"100"});
                    break;
                case 3:
                    m_kind = SaveProfile;
                    bytes = message(ClubRequest::SaveInfo, {own, "0", "Bench", seq, "a", "b", "c", "d", "e", "f", "g",
                                                            "h", "i", "j", "k", "l"});
                    break;
                case 4:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadVyxs, {own, "0"});
                    break;
                case 5:
                    m_kind = Chat;
                    bytes = message(ClubRequest::WriteWorldEntry, {"100", own, "Ostal", "1-001", "0", "M", "4.0",
                                                                   "12:00", "message_" + own + "_" + seq});
                    break;
                case 6:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadInfo, {next, "0"});
                    break;
                case 7:
                    m_kind = Launch;
                    bytes = message(ClubRequest::CountLaunch, {"24", "1", "0"});
                    break;
                case 8:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadMemberCount, {"0"});
                    break;
                default:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadTourTables, {"24"});
                    break;
            }
        }
        m_started = m_clock->nsecsElapsed();
        m_socket.write(bytes);
    }

    void onReadyRead() {
        if (!m_clock || m_finished) return;
        m_buffer += m_socket.readAll();
        QByteArray body;
        while (takeResponse(body)) {
            m_latencies->push_back((m_clock->nsecsElapsed() - m_started) / 1e6);
            ++requests;
            const bool ok = m_status == 200 && (m_kind == Read ? body != "$no#" : (body == "$1ok#" || body == "$1#"));
            if (!ok) ++failures;
            if (ok && m_kind == TransferDebit) ++sent;
            if (ok && m_kind == Chat) ++chats;
            if (ok && m_kind == Launch) ++launches;
            if (m_kind == TransferDebit) m_kind = Read;
            sendNext();
        }
    }

    int m_index, m_clients;
    quint16 m_port;
    const RequestCatalogue& m_catalogue;
    QTcpSocket m_socket;
    QByteArray m_buffer, m_cookie;
    int m_status = 0;
    int m_kind = Read;
    qint64 m_step = 0, m_until = 0, m_started = 0;
    QElapsedTimer* m_clock = nullptr;
    std::vector<double>* m_latencies = nullptr;
    bool m_finished = false;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int clients = 64, seconds = 10;
    QString server = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvel-club"));
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--clients"))
            clients = std::clamp(args[i + 1].toInt(), 2, 1000);
        else if (args[i] == QLatin1String("--seconds"))
            seconds = std::clamp(args[i + 1].toInt(), 1, 3600);
        else if (args[i] == QLatin1String("--server"))
            server = args[i + 1];
    }
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QStringList serverArgs{QStringLiteral("--data"), dir.path(), QStringLiteral("--rate-limit"),
                                 QStringLiteral("0")};
    ClubLauncher launcher;
    if (const auto started = launcher.start(server, serverArgs); !started) {
        out << "korvel-club-bench: " << QString::fromStdString(started.error()) << Qt::endl;
        return 2;
    }
    const RequestCatalogue catalogue;

    out << "setting up " << clients << " members..." << Qt::endl;
    std::vector<std::unique_ptr<BenchClient>> pool;
    for (int i = 0; i < clients; ++i) {
        pool.push_back(std::make_unique<BenchClient>(i, clients, launcher.port(), catalogue));
        const QByteArray created = pool.back()->exchange(
            ClubRequest::CreateUser, {Nick(i), "benchpw", "Ostal", "Russia", "1-001", "M", Nick(i) + "@bench.org",
                                      "01.02.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
        QProcess credit;
        credit.start(server, QStringList{QStringLiteral("credit"), QString::fromStdString(Nick(i)),
                                         QString::number(kStartBalance)} +
                                 serverArgs);
        credit.waitForFinished(30000);
        if (created != "$1ok#" || credit.exitCode() != 0 || !pool.back()->login()) {
            out << "korvel-club-bench: cannot set up member " << i << Qt::endl;
            return 2;
        }
    }

    out << clients << " clients for " << seconds << " s..." << Qt::endl;
    std::vector<double> latencies;
    latencies.reserve(400000);
    QElapsedTimer clock;
    clock.start();
    for (auto& client : pool) client->run(seconds * 1000LL, &clock, &latencies);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (std::all_of(pool.begin(), pool.end(), [](const auto& c) { return c->finished(); })) app.quit();
        if (clock.elapsed() > (seconds + 30) * 1000LL) app.quit();
    });
    poll.start(20);
    app.exec();
    const double elapsed = clock.nsecsElapsed() / 1e9;

    qint64 requests = 0, failures = 0, chats = 0, launches = 0;
    for (auto& c : pool) {
        requests += c->requests;
        failures += c->failures;
        chats += c->chats;
        launches += c->launches;
    }
    out << QStringLiteral("requests: %1 in %2 s, %3 requests/s\n")
               .arg(requests)
               .arg(elapsed, 0, 'f', 2)
               .arg(requests / elapsed, 0, 'f', 0);
    out << QStringLiteral("latency: p50 %1 ms, p99 %2 ms, max %3 ms\n")
               .arg(Percentile(latencies, 0.50), 0, 'f', 2)
               .arg(Percentile(latencies, 0.99), 0, 'f', 2)
               .arg(Percentile(latencies, 1.0), 0, 'f', 2);

    // Nothing lost: every request answered as expected, every balance what its transfers make it.
    QStringList lost;
    if (failures > 0) lost << QStringLiteral("%1 requests were not answered as expected").arg(failures);
    if (!std::all_of(pool.begin(), pool.end(), [](const auto& c) { return c->finished(); }))
        lost << QStringLiteral("some clients did not finish");
    qint64 total = 0;
    for (int i = 0; i < clients; ++i) {
        const qint64 expected = kStartBalance - pool[i]->sent + pool[(i + clients - 1) % clients]->sent;
        const QByteArray answer = pool[i]->exchange(ClubRequest::ReadVyxs, {Nick(i), "0"});
        const qint64 balance = answer.mid(1, answer.size() - 2).toLongLong();
        total += balance;
        if (balance != expected)
            lost << QStringLiteral("balance of %1 is %2, not %3")
                        .arg(QString::fromStdString(Nick(i)))
                        .arg(balance)
                        .arg(expected);
    }
    if (total != kStartBalance * clients)
        lost << QStringLiteral("the club holds %1 Vyxs, not %2").arg(total).arg(kStartBalance * clients);
    const QByteArray chatCount = pool[0]->exchange(ClubRequest::ReadWorldCount, {"100"});
    if (chatCount != "$" + QByteArray::number(chats) + "#")
        lost << QStringLiteral("%1 chat messages written, the club counts %2")
                    .arg(chats)
                    .arg(QString::fromLatin1(chatCount));
    const QByteArray stats = pool[0]->exchange(ClubRequest::ReadStats, {"24"});
    if (!stats.startsWith("$" + QByteArray::number(launches) + " "))
        lost << QStringLiteral("%1 launches counted, the club says %2")
                    .arg(launches)
                    .arg(QString::fromLatin1(stats.left(20)));
    launcher.stop();
    if (!lost.isEmpty()) {
        out << "LOST: " << lost.join(QStringLiteral("; ")) << Qt::endl;
        return 1;
    }
    out << "nothing lost: " << requests << " answers, balances and counts all match" << Qt::endl;
    return 0;
}
