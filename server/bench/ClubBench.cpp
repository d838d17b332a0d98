// korvel-club-bench: load on a real club server. Starts korvel-club on port 0 over a fresh database (an
// SQLite file, or a new database on the PostgreSQL server named by --postgres), registers one member per
// client, then runs CLIENTS concurrent loopback clients (keep-alive HTTP/1.1) for SECONDS on the mix a
// club sees (printed before the run): per 1,000 requests 10 logins, 5 record reads and 5 record saves
// (the three carry a password), 150 club top tens, 200 chat reads, 100 world top tens, 80 chat messages,
// 30 world entries, 120 balance reads, 50 transfers (a credit and its debit), 100 profile reads, 50 profile
// saves, 50 member counts and 50 statistics reads. --no-passwords leaves out the 20 password requests,
// --both runs each mix, --pages runs the realistic mix and then the same mix with the web pages read beside
// it (per 1,000 game requests 100 club pages, 60 member pages, 40 chat pages and 100 flags, in the four
// languages). It prints requests per second, p50, p99 and the longest latency (and the p99 of the
// requests without a password, what password checks cost everyone else, and the p99 of the game's own
// requests, what the pages cost the game), then checks that
// nothing was lost: every request answered, every balance equal to what its transfers make it, the money
// in the club unchanged, every chat message counted.
//
//   korvel-club-bench [--clients 16,64,256] [--seconds 10] [--server PATH] [--postgres postgresql://...]
//                     [--no-passwords | --both | --pages] [--server-args "MORE ARGUMENTS"]
//
// All clients come from one address and wait while the others are set up, so the server is started with
// a connection cap and an idle timeout above what the bench needs; --server-args replaces those arguments
// (--server-args "" for a server that does not know them).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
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
const char* const kPassword = "benchpw";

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

// What a client sends, and how many of each in 1,000 requests (a transfer is a credit and its debit).
enum class Op {
    Login,
    ReadRecord,
    SaveRecord,
    ClubTopTen,
    ChatRead,
    WorldTopTen,
    ChatWrite,
    WorldEntry,
    ReadVyxs,
    Transfer,
    ReadProfile,
    SaveProfile,
    MemberCount,
    ReadStats,
    ClubPage,
    MemberPage,
    ChatPage,
    FlagPicture,
};

struct MixShare {
    Op op;
    const char* name;
    int per1000;
    bool password;
    bool page = false;  // a web page or picture, read beside the game's requests
};

const MixShare kMix[] = {
    {Op::Login, "logins", 10, true},
    {Op::ReadRecord, "record reads", 5, true},
    {Op::SaveRecord, "record saves", 5, true},
    {Op::ClubTopTen, "club top tens", 150, false},
    {Op::ChatRead, "chat reads", 200, false},
    {Op::WorldTopTen, "world top tens", 100, false},
    {Op::ChatWrite, "chat messages", 80, false},
    {Op::WorldEntry, "world entries", 30, false},
    {Op::ReadVyxs, "balance reads", 120, false},
    {Op::Transfer, "transfers", 50, false},
    {Op::ReadProfile, "profile reads", 100, false},
    {Op::SaveProfile, "profile saves", 50, false},
    {Op::MemberCount, "member counts", 50, false},
    {Op::ReadStats, "statistics reads", 50, false},
    {Op::ClubPage, "club pages", 100, false, true},
    {Op::MemberPage, "member pages", 60, false, true},
    {Op::ChatPage, "chat pages", 40, false, true},
    {Op::FlagPicture, "flags", 100, false, true},
};

// Which requests a run sends.
struct Mix {
    bool passwords = true;
    bool pages = false;
};

bool InMix(const MixShare& share, Mix mix) { return (mix.passwords || !share.password) && (mix.pages || !share.page); }

// The 1,000 (or 980, or 1,300) requests of one round, in a shuffled order.
std::vector<Op> Round(Mix mix, quint32 seed) {
    std::vector<Op> round;
    for (const MixShare& share : kMix)
        if (InMix(share, mix)) round.insert(round.end(), share.per1000, share.op);
    QRandomGenerator random(seed);
    for (std::size_t i = round.size(); i > 1; --i) std::swap(round[i - 1], round[random.bounded(quint32(i))]);
    return round;
}

// A keep-alive HTTP/1.1 client on one socket, one request at a time.
class BenchClient : public QObject {
public:
    BenchClient(int index, int clients, quint16 port, const RequestCatalogue& catalogue, Mix mix)
        : m_index(index),
          m_clients(clients),
          m_port(port),
          m_catalogue(catalogue),
          m_round(Round(mix, 1234u + static_cast<quint32>(index))) {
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
    bool login() {
        exchange(ClubRequest::LoginUser, {Nick(m_index), kPassword, "0"});
        return !m_cookie.isEmpty();
    }

    // Every request's latency goes to `latencies`; those of requests without a password to `others` too,
    // those of the game's requests (not the pages) to `game`.
    void run(qint64 untilMs, QElapsedTimer* clock, std::vector<double>* latencies, std::vector<double>* others,
             std::vector<double>* game) {
        m_until = untilMs;
        m_clock = clock;
        m_latencies = latencies;
        m_others = others;
        m_game = game;
        sendNext();
    }
    bool finished() const { return m_finished; }

    // What this client did, for the checks.
    qint64 requests = 0, failures = 0, sent = 0, chats = 0;
    QByteArray firstFailure;

private:
    // How an answer is judged: a read must not be refused; a write must succeed; a request the club's
    // rules may refuse (a repeated result) must only be answered.
    enum Kind { Read, Write, Answered, TransferCredit, TransferDebit, Chat, Page };

    QByteArray page(const QByteArray& path) {
        static const char* const kLanguages[] = {"en", "ru-RU,ru;q=0.9", "de", "fr"};
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: " + kLanguages[m_step % 4] +
               "\r\n\r\n";
    }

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
        const std::string own = Nick(m_index), next = Nick((m_index + 1) % m_clients);
        QByteArray bytes;
        if (m_kind == TransferCredit) {  // the debit that completes a transfer
            m_kind = TransferDebit;
            m_password = false;
            bytes = message(ClubRequest::ChangeVyxs, {own, "0", "-1"});
        } else {
            const Op op = m_round[static_cast<std::size_t>(m_step++) % m_round.size()];
            m_password = op == Op::Login || op == Op::ReadRecord || op == Op::SaveRecord;
            const std::string seq = std::to_string(m_step);
            switch (op) {
                case Op::Login:
                    m_kind = Read;
                    bytes = message(ClubRequest::LoginUser, {own, kPassword, "0"});
                    break;
                case Op::ReadRecord:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadGameRecord, {own, kPassword, "0"});
                    break;
                case Op::SaveRecord:  // the club's rules may refuse a result that comes too soon
                    m_kind = Answered;
                    bytes = message(ClubRequest::SaveGameRecord, {own, kPassword, "-0.999", "0", "1", "0", "1", "0",
                                                                  "-1", "1", "0", "1", "0", "-1", "0", "#"});
                    break;
                case Op::ClubTopTen:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadClubTopTen, {"0"});
                    break;
                case Op::ChatRead:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadWorldTopTen, {"100"});
                    break;
                case Op::WorldTopTen:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadWorldTopTen, {"24"});
                    break;
                case Op::ChatWrite:
                    m_kind = Chat;
                    bytes = message(ClubRequest::WriteWorldEntry, {"100", own, "Ostal", "1-001", "0", "M", "4.0",
                                                                   "12:00", "message_" + own + "_" + seq});
                    break;
                case Op::WorldEntry:  // a repeated entry within minutes is the same entry
                    m_kind = Answered;
                    bytes =
                        message(ClubRequest::WriteWorldEntry,
                                {"24", own, "Ostal", "1-001", std::to_string(100 + m_step % 50), "M", "#", "#", "#"});
                    break;
                case Op::ReadVyxs:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadVyxs, {own, "0"});
                    break;
                case Op::Transfer:
                    m_kind = TransferCredit;
                    bytes = message(ClubRequest::ChangeVyxs, {next, "0", "1"});
                    break;
                case Op::ReadProfile:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadInfo, {next, "0"});
                    break;
                case Op::SaveProfile:
                    m_kind = Write;
                    bytes = message(ClubRequest::SaveInfo, {own, "0", "Bench", seq, "a", "b", "c", "d", "e", "f", "g",
                                                            "h", "i", "j", "k", "l"});
                    break;
                case Op::MemberCount:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadMemberCount, {"0"});
                    break;
                case Op::ReadStats:
                    m_kind = Read;
                    bytes = message(ClubRequest::ReadStats, {"24"});
                    break;
                case Op::ClubPage:
                    m_kind = Page;
                    bytes = page("/");
                    break;
                case Op::MemberPage:
                    m_kind = Page;
                    bytes = page("/player/" + QByteArray::fromStdString(next));
                    break;
                case Op::ChatPage:
                    m_kind = Page;
                    bytes = page("/chat");
                    break;
                case Op::FlagPicture:
                    m_kind = Page;
                    bytes = page("/flags/1-0" + QByteArray::number(10 + m_step % 39) + ".png");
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
            const double ms = (m_clock->nsecsElapsed() - m_started) / 1e6;
            m_latencies->push_back(ms);
            if (!m_password) m_others->push_back(ms);
            if (m_kind != Page) m_game->push_back(ms);
            ++requests;
            bool ok = m_status == 200;
            if (m_kind == Read) ok = ok && body != "$no#";
            if (m_kind == Write || m_kind == Chat || m_kind == TransferCredit || m_kind == TransferDebit)
                ok = ok && (body == "$1ok#" || body == "$1#");
            if (!ok) {
                ++failures;
                if (firstFailure.isEmpty()) firstFailure = QByteArray::number(m_status) + " " + body.left(40);
            }
            if (ok && m_kind == TransferDebit) ++sent;
            if (ok && m_kind == Chat) ++chats;
            if (m_kind == TransferDebit) m_kind = Read;
            sendNext();
        }
    }

    int m_index, m_clients;
    quint16 m_port;
    const RequestCatalogue& m_catalogue;
    std::vector<Op> m_round;
    QTcpSocket m_socket;
    QByteArray m_buffer, m_cookie;
    int m_status = 0;
    int m_kind = Read;
    qint64 m_step = 0, m_until = 0, m_started = 0;
    QElapsedTimer* m_clock = nullptr;
    std::vector<double>* m_latencies = nullptr;
    std::vector<double>* m_others = nullptr;
    std::vector<double>* m_game = nullptr;
    bool m_password = false;  // the request in flight carries a password
    bool m_finished = false;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

struct RunFigures {
    qint64 requests = 0;
    double perSecond = 0, p50 = 0, p99 = 0, most = 0;
    double othersP99 = 0;  // of the requests without a password: what a password check costs everyone else
    double gameP99 = 0;    // of the game's requests, the pages left out: what the pages cost the game
    QStringList lost;
};

// One run: a fresh club, `clients` members, `seconds` of the mix.
std::optional<RunFigures> RunOnce(QCoreApplication& app, const QString& server, const QStringList& moreArgs,
                                  const QString& postgres, int clients, int seconds, Mix mix, QTextStream& out) {
    static int runs = 0;
    QTemporaryDir dir;
    QStringList serverArgs{QStringLiteral("--data"), dir.path(), QStringLiteral("--rate-limit"), QStringLiteral("0")};
    QString pgDatabase;
    if (!postgres.isEmpty()) {
        pgDatabase = QStringLiteral("korvel_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(runs++);
        if (!RunOnPostgresServer(postgres, QStringLiteral("CREATE DATABASE ") + pgDatabase)) {
            out << "korvel-club-bench: cannot create a database on " << postgres << Qt::endl;
            return std::nullopt;
        }
        QUrl url(postgres);
        url.setPath(QLatin1Char('/') + pgDatabase);
        serverArgs << QStringLiteral("--db") << url.toString();
    }
    struct DropDatabase {
        QString server, name;
        ~DropDatabase() {
            if (!name.isEmpty()) RunOnPostgresServer(server, QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        }
    };
    ClubLauncher launcher;
    const DropDatabase drop{postgres, pgDatabase};  // after the server has stopped
    if (const auto started = launcher.start(server, serverArgs + moreArgs); !started) {
        out << "korvel-club-bench: " << QString::fromStdString(started.error()) << Qt::endl;
        return std::nullopt;
    }
    const RequestCatalogue catalogue;

    std::vector<std::unique_ptr<BenchClient>> pool;
    QStringList credits{QStringLiteral("credit")};
    for (int i = 0; i < clients; ++i) {
        pool.push_back(std::make_unique<BenchClient>(i, clients, launcher.port(), catalogue, mix));
        const QByteArray created = pool.back()->exchange(
            ClubRequest::CreateUser, {Nick(i), kPassword, "Ostal", "Russia", "1-001", "M", Nick(i) + "@bench.org",
                                      "01.02.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
        QProcess credit;
        credit.start(server, QStringList{QStringLiteral("credit"), QString::fromStdString(Nick(i)),
                                         QString::number(kStartBalance)} +
                                 serverArgs);
        credit.waitForFinished(30000);
        if (created != "$1ok#" || credit.exitCode() != 0 || !pool.back()->login()) {
            out << "korvel-club-bench: cannot set up member " << i << Qt::endl;
            return std::nullopt;
        }
    }

    std::vector<double> latencies, others, game;
    latencies.reserve(400000);
    others.reserve(400000);
    game.reserve(400000);
    QElapsedTimer clock;
    clock.start();
    for (auto& client : pool) client->run(seconds * 1000LL, &clock, &latencies, &others, &game);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (std::all_of(pool.begin(), pool.end(), [](const auto& c) { return c->finished(); })) app.quit();
        if (clock.elapsed() > (seconds + 30) * 1000LL) app.quit();
    });
    poll.start(20);
    app.exec();
    const double elapsed = clock.nsecsElapsed() / 1e9;

    RunFigures figures;
    qint64 failures = 0, chats = 0;
    QByteArray firstFailure;
    for (auto& c : pool) {
        figures.requests += c->requests;
        failures += c->failures;
        chats += c->chats;
        if (firstFailure.isEmpty()) firstFailure = c->firstFailure;
    }
    figures.perSecond = figures.requests / elapsed;
    figures.p50 = Percentile(latencies, 0.50);
    figures.p99 = Percentile(latencies, 0.99);
    figures.most = Percentile(latencies, 1.0);
    figures.othersP99 = Percentile(others, 0.99);
    figures.gameP99 = Percentile(game, 0.99);

    // Nothing lost: every request answered as expected, every balance what its transfers make it.
    QStringList& lost = figures.lost;
    if (failures > 0)
        lost << QStringLiteral("%1 requests were not answered as expected (first: %2)")
                    .arg(failures)
                    .arg(QString::fromLatin1(firstFailure));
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
    pool.clear();
    launcher.stop();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<int> clientCounts{16, 64, 256};
    int seconds = 10;
    QList<Mix> mixes{Mix{}};
    QString postgres;
    QStringList moreArgs{QStringLiteral("--connections-per-address"), QStringLiteral("2000"),
                         QStringLiteral("--idle-timeout"), QStringLiteral("3600")};
    QString server = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvel-club"));
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--no-passwords")) {
            mixes = {Mix{false, false}};
        } else if (args[i] == QLatin1String("--both")) {
            mixes = {Mix{}, Mix{false, false}};
        } else if (args[i] == QLatin1String("--pages")) {
            mixes = {Mix{}, Mix{true, true}};
        } else if (args[i] == QLatin1String("--clients") && hasValue) {
            clientCounts.clear();
            for (const QString& count : args[++i].split(QLatin1Char(',')))
                clientCounts << std::clamp(count.toInt(), 2, 1000);
        } else if (args[i] == QLatin1String("--seconds") && hasValue) {
            seconds = std::clamp(args[++i].toInt(), 1, 3600);
        } else if (args[i] == QLatin1String("--server") && hasValue) {
            server = args[++i];
        } else if (args[i] == QLatin1String("--postgres") && hasValue) {
            postgres = args[++i];
        } else if (args[i] == QLatin1String("--server-args") && hasValue) {
            moreArgs = args[++i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    QTextStream out(stdout);
    out << "database: " << (postgres.isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
        << "; server: " << server << Qt::endl;
    const auto mixName = [](Mix mix) {
        return mix.pages       ? QStringLiteral("with pages  ")
               : mix.passwords ? QStringLiteral("realistic   ")
                               : QStringLiteral("no-passwords");
    };
    for (const Mix mix : mixes) {
        QStringList shares;
        for (const MixShare& share : kMix)
            if (InMix(share, mix)) shares << QStringLiteral("%1 %2").arg(share.per1000).arg(QLatin1String(share.name));
        out << "mix " << mixName(mix).trimmed() << ", per round: " << shares.join(QStringLiteral(", ")) << Qt::endl;
    }
    out << "clients  mix           requests/s   p50 ms   p99 ms   max ms  p99 ms without a password  "
           "p99 ms of the game's requests  checks"
        << Qt::endl;
    bool allKept = true;
    for (const Mix mix : mixes) {
        for (const int clients : clientCounts) {
            const auto figures = RunOnce(app, server, moreArgs, postgres, clients, seconds, mix, out);
            if (!figures) return 2;
            out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9")
                       .arg(clients, 7)
                       .arg(mixName(mix))
                       .arg(figures->perSecond, 11, 'f', 0)
                       .arg(figures->p50, 7, 'f', 2)
                       .arg(figures->p99, 7, 'f', 2)
                       .arg(figures->most, 7, 'f', 2)
                       .arg(figures->othersP99, 25, 'f', 2)
                       .arg(figures->gameP99, 29, 'f', 2)
                       .arg(figures->lost.isEmpty()
                                ? QStringLiteral("nothing lost")
                                : QStringLiteral("LOST: ") + figures->lost.join(QStringLiteral("; ")))
                << Qt::endl;
            allKept = allKept && figures->lost.isEmpty();
        }
    }
    return allKept ? 0 : 1;
}
