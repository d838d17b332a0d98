// korvel-club: the club server.
//
//   korvel-club [--listen ADDRESS] [--port PORT] [--db PATH|postgresql://...] [--data DIR] [--settings Korvel.ini]
//               [--rate-limit PER_MINUTE] [--public [https://]HOST[:PORT]] [--log FILE] [--threads N] [--io-threads N]
//               [--header-timeout SECONDS] [--idle-timeout SECONDS] [--connections-per-address N]
//               [--limiter-entries COUNT] [--min-game-seconds SECONDS] [--trusted-proxy ADDRESS]...
//   korvel-club credit NICK AMOUNT [--db ...] [--data DIR]
//   korvel-club pause world|chat on|off [--db ...] [--data DIR]
//   korvel-club backup FILE [--db PATH] [--data DIR]
//   korvel-club hash-bench
//
// The server listens on 127.0.0.1:8424 unless told otherwise (port 0 picks a free one) and prints
// "listening ADDRESS:PORT" once it accepts requests. The database and the photos live in the data folder,
// by default the user's data folder (~/.local/share/Korvel/club), so they survive rebuilds.
//
// --public is the address the club hands out in endpoints.txt (the listening address and port unless
// given; a club behind a proxy or listening on 0.0.0.0 names its public host here, with https:// when the
// proxy speaks TLS). The log (start-up, one access line per request, refusals) goes to standard output
// unless --log names a file, which SIGHUP opens again after a rotation. SIGTERM or SIGINT stops accepting, answers the
// requests in flight, closes the databases and exits with 0.
//
// --trusted-proxy names a reverse proxy in front (repeatable; none by default): its requests count as from
// the client address it forwards (X-Real-IP or X-Forwarded-For), so the limits per address hold behind it.
// backup copies a live SQLite database consistently while the servers run (SQLite's online backup); a
// PostgreSQL club is copied with pg_dump.

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "ClubBackup.h"
#include "ClubDatabase.h"
#include "ClubGuards.h"
#include "ClubHttp.h"
#include "ClubLog.h"
#include "ClubService.h"
#include "HashBench.h"
#include "storage/InstallationSettings.h"

using namespace korvel;
using namespace korvel::club;

namespace {

constexpr int kDefaultRateLimit = 120;

struct Options {
    QString listen = QStringLiteral("127.0.0.1");
    int port = kDefaultClubPort;
    QString db;
    QString data;
    QString settings;
    int rateLimit = kDefaultRateLimit;
    QString publicAddress;
    QString log;
    int threads = 0;    // serving threads; 0: by the number of cores
    int ioThreads = 0;  // 0: one per core
    double headerTimeout = 10;
    double idleTimeout = 30;
    int connectionsPerAddress = 64;
    int limiterEntries = 100'000;  // addresses, and guessed names, the limiters remember at most
    int minGameSeconds = static_cast<int>(ClubService::kMinimumGameSeconds);
    QStringList trustedProxies;
    QStringList words;  // the command and its arguments
};

const QStringList kValueOptions = {QStringLiteral("--listen"),
                                   QStringLiteral("--port"),
                                   QStringLiteral("--db"),
                                   QStringLiteral("--data"),
                                   QStringLiteral("--settings"),
                                   QStringLiteral("--rate-limit"),
                                   QStringLiteral("--public"),
                                   QStringLiteral("--log"),
                                   QStringLiteral("--threads"),
                                   QStringLiteral("--io-threads"),
                                   QStringLiteral("--header-timeout"),
                                   QStringLiteral("--idle-timeout"),
                                   QStringLiteral("--connections-per-address"),
                                   QStringLiteral("--limiter-entries"),
                                   QStringLiteral("--min-game-seconds"),
                                   QStringLiteral("--trusted-proxy")};

int Fail(const QString& message) {
    QTextStream(stderr) << "korvel-club: " << message << Qt::endl;
    return 2;
}

int Say(const QString& message) {
    QTextStream out(stdout);
    out << message << Qt::endl;
    return 0;
}

std::optional<Options> Parse(const QStringList& args, QString& error) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                error = a + QStringLiteral(" needs a value");
                return std::nullopt;
            }
            return args[++i];
        };
        if (kValueOptions.contains(a)) {
            const auto value = next();
            if (!value) return std::nullopt;
            bool ok = true;
            if (a == QLatin1String("--listen")) o.listen = *value;
            if (a == QLatin1String("--port")) o.port = value->toInt(&ok);
            if (a == QLatin1String("--db")) o.db = *value;
            if (a == QLatin1String("--data")) o.data = *value;
            if (a == QLatin1String("--settings")) o.settings = *value;
            if (a == QLatin1String("--rate-limit")) o.rateLimit = value->toInt(&ok);
            if (a == QLatin1String("--public")) ok = IsPublicAddress(o.publicAddress = *value);
            if (a == QLatin1String("--log")) o.log = *value;
            if (a == QLatin1String("--threads")) ok = (o.threads = value->toInt(&ok)) >= 1 && o.threads <= 256 && ok;
            if (a == QLatin1String("--io-threads"))
                ok = (o.ioThreads = value->toInt(&ok)) >= 1 && o.ioThreads <= 64 && ok;
            if (a == QLatin1String("--header-timeout")) ok = (o.headerTimeout = value->toDouble(&ok)) >= 0.05 && ok;
            if (a == QLatin1String("--idle-timeout")) ok = (o.idleTimeout = value->toDouble(&ok)) >= 0.05 && ok;
            if (a == QLatin1String("--connections-per-address"))
                ok = (o.connectionsPerAddress = value->toInt(&ok)) >= 1 && ok;
            if (a == QLatin1String("--limiter-entries")) o.limiterEntries = value->toInt(&ok);
            if (a == QLatin1String("--min-game-seconds")) o.minGameSeconds = value->toInt(&ok);
            if (a == QLatin1String("--trusted-proxy")) {
                ok = QHostAddress().setAddress(*value);
                o.trustedProxies.append(*value);
            }
            if (!ok || o.port < 0 || o.port > 65535 || o.rateLimit < 0 || o.limiterEntries < 10 ||
                o.minGameSeconds < 0) {
                error = QStringLiteral("bad value for ") + a + QStringLiteral(": ") + *value;
                return std::nullopt;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option ") + a;
            return std::nullopt;
        } else {
            o.words.append(a);
        }
    }
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Korvel/club");
    if (o.data.isEmpty()) o.data = userData;
    if (o.db.isEmpty()) o.db = QDir(o.data).filePath(QStringLiteral("club.sqlite"));
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    const auto options = Parse(app.arguments(), error);
    if (!options) return Fail(error);
    if (options->words == QStringList{QStringLiteral("hash-bench")}) return RunHashBench();

    const QStringList& w = options->words;
    if (!w.isEmpty() && w[0] == QLatin1String("backup")) {
        if (w.size() != 2) return Fail(QStringLiteral("usage: korvel-club backup FILE [--db PATH] [--data DIR]"));
        if (options->db.startsWith(QLatin1String("postgres")))
            return Fail(
                QStringLiteral("a PostgreSQL club is copied with pg_dump, for example: pg_dump --format=custom "
                               "--file=club.dump DATABASE"));
        const auto pages = BackupSqliteDatabase(options->db, w[1]);
        if (!pages) return Fail(QString::fromStdString(pages.error()));
        return Say(QStringLiteral("backed up %1 (%2 pages) to %3").arg(options->db).arg(*pages).arg(w[1]));
    }
    if (!QDir().mkpath(options->data)) return Fail(QStringLiteral("cannot create the data folder ") + options->data);
    auto db = ClubDatabase::Open(options->db);
    if (!db) return Fail(QString::fromStdString(db.error()));

    InstallationSettings settings = DefaultInstallationSettings();
    if (!options->settings.isEmpty()) {
        if (!QFile::exists(options->settings)) return Fail(QStringLiteral("no settings file ") + options->settings);
        const SettingsRead read = ReadInstallationSettings(options->settings.toStdString());
        for (const auto& problem : read.problems) QTextStream(stderr) << QString::fromStdString(problem) << Qt::endl;
        settings = read.settings;
    }
    // What all serving threads share: the limits per address and per guessed name, and the password hasher.
    GuardLimits limits;
    limits.requestsPerMinute = options->rateLimit;
    limits.mostRemembered = static_cast<std::size_t>(options->limiterEntries);
    ClubGuards guards(limits);
    ClubService service(**db, settings, guards);
    service.setMinimumGameSeconds(options->minGameSeconds);

    if (!w.isEmpty() && w[0] == QLatin1String("credit")) {
        bool ok = false;
        const qint64 amount = w.size() == 3 ? w[2].toLongLong(&ok) : 0;
        if (w.size() != 3 || !ok) return Fail(QStringLiteral("usage: korvel-club credit NICK AMOUNT [--db ...]"));
        const auto balance = service.credit(w[1], amount);
        if (!balance) return Fail(QString::fromStdString(balance.error()));
        return Say(QStringLiteral("credited %1 Vyxs to %2; balance %3").arg(amount).arg(w[1]).arg(*balance));
    }
    if (!w.isEmpty() && w[0] == QLatin1String("pause")) {
        if (w.size() != 3 || (w[2] != QLatin1String("on") && w[2] != QLatin1String("off")))
            return Fail(QStringLiteral("usage: korvel-club pause world|chat on|off [--db ...]"));
        const auto done = service.setPaused(w[1], w[2] == QLatin1String("on"));
        if (!done) return Fail(QString::fromStdString(done.error()));
        return Say(QStringLiteral("%1 %2").arg(
            w[1], w[2] == QLatin1String("on") ? QStringLiteral("paused") : QStringLiteral("resumed")));
    }
    if (!w.isEmpty()) return Fail(QStringLiteral("unknown command ") + w[0]);

    QHostAddress address;
    if (!address.setAddress(options->listen)) return Fail(QStringLiteral("not an address: ") + options->listen);
    if (!options->log.isEmpty() && !ClubLog::Instance().open(options->log.toStdString()))
        return Fail(QStringLiteral("cannot open the log file ") + options->log);

    // A database the server may read but not write would accept connections and refuse every login: find
    // out now. The row is never kept.
    if (!(*db)->canWrite(QStringLiteral("write-check-%1").arg(QCoreApplication::applicationPid())))
        return Fail(QStringLiteral("cannot write to the database %1; check that its file, its folder or its "
                                   "user may be written")
                        .arg((*db)->isPostgres() ? QStringLiteral("(PostgreSQL)") : options->db));
    const bool postgres = (*db)->isPostgres();

    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    HttpOptions http;
    http.listen = options->listen;
    http.port = options->port;
    http.publicAddress = options->publicAddress;
    http.ioThreads = options->ioThreads > 0 ? options->ioThreads : cores;
    http.servingThreads = options->threads > 0 ? options->threads : std::clamp(16 * cores, 16, 64);
    http.headerTimeout = std::chrono::milliseconds(static_cast<qint64>(options->headerTimeout * 1000));
    http.idleTimeout = std::chrono::milliseconds(static_cast<qint64>(options->idleTimeout * 1000));
    http.connectionsPerAddress = options->connectionsPerAddress;
    http.trustedProxies = options->trustedProxies;

    // Each serving thread opens its own connection to the database and keeps its own service over it; all
    // of them share the guards.
    const QString location = options->db;
    const qint64 minGameSeconds = options->minGameSeconds;
    ClubHttp server(
        settings, QDir(QDir(options->data).filePath(QStringLiteral("photos"))),
        [&location, &settings, &guards, minGameSeconds](std::string& problem) -> std::unique_ptr<ServingState> {
            auto opened = ClubDatabase::Open(location);
            if (!opened) {
                problem = opened.error();
                return nullptr;
            }
            auto state = std::make_unique<ServingState>();
            state->db = std::move(opened).value();
            state->service = std::make_unique<ClubService>(*state->db, settings, guards);
            state->service->setMinimumGameSeconds(minGameSeconds);
            return state;
        });
    const auto port = server.start(http);
    if (!port) return Fail(QString::fromStdString(port.error()));
    Say(QStringLiteral("listening %1:%2").arg(address.toString()).arg(*port));
    LogEvent("start", {{"database", postgres ? "postgresql" : "sqlite"},
                       {"data", QDir(options->data).absolutePath().toStdString()},
                       {"listen", QStringLiteral("%1:%2").arg(address.toString()).arg(*port).toStdString()},
                       {"threads", std::to_string(http.servingThreads)},
                       {"io-threads", std::to_string(http.ioThreads)}});
    server.run();
    LogEvent("stopped", {});
    return 0;
}
