// korvel-club: the club server.
//
//   korvel-club [--listen ADDRESS] [--port PORT] [--db PATH|postgresql://...] [--data DIR] [--settings Korvel.ini]
//               [--rate-limit PER_MINUTE] [--limiter-entries COUNT] [--min-game-seconds SECONDS]
//   korvel-club credit NICK AMOUNT [--db ...] [--data DIR]
//   korvel-club pause world|chat on|off [--db ...] [--data DIR]
//   korvel-club hash-bench
//
// The server listens on 127.0.0.1:8424 unless told otherwise (port 0 picks a free one) and prints
// "listening ADDRESS:PORT" once it accepts requests. The database and the photos live in the data folder,
// by default the user's data folder (~/.local/share/Korvel/club), so they survive rebuilds.

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <optional>

#include "ClubDatabase.h"
#include "ClubGuards.h"
#include "ClubHttp.h"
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
    int limiterEntries = 100'000;  // addresses, and guessed names, the limiters remember at most
    int minGameSeconds = static_cast<int>(ClubService::kMinimumGameSeconds);
    QStringList words;  // the command and its arguments
};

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
        if (a == QLatin1String("--listen") || a == QLatin1String("--port") || a == QLatin1String("--db") ||
            a == QLatin1String("--data") || a == QLatin1String("--settings") || a == QLatin1String("--rate-limit") ||
            a == QLatin1String("--limiter-entries") || a == QLatin1String("--min-game-seconds")) {
            const auto value = next();
            if (!value) return std::nullopt;
            bool ok = true;
            if (a == QLatin1String("--listen")) o.listen = *value;
            if (a == QLatin1String("--port")) o.port = value->toInt(&ok);
            if (a == QLatin1String("--db")) o.db = *value;
            if (a == QLatin1String("--data")) o.data = *value;
            if (a == QLatin1String("--settings")) o.settings = *value;
            if (a == QLatin1String("--rate-limit")) o.rateLimit = value->toInt(&ok);
            if (a == QLatin1String("--limiter-entries")) o.limiterEntries = value->toInt(&ok);
            if (a == QLatin1String("--min-game-seconds")) o.minGameSeconds = value->toInt(&ok);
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
    GuardLimits limits;
    limits.requestsPerMinute = options->rateLimit;
    limits.mostRemembered = static_cast<std::size_t>(options->limiterEntries);
    ClubGuards guards(limits);
    ClubService service(**db, settings, guards);
    service.setMinimumGameSeconds(options->minGameSeconds);

    const QStringList& w = options->words;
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
    ClubHttp http(service, settings, QDir(QDir(options->data).filePath(QStringLiteral("photos"))));
    const quint16 port = http.listen(address, static_cast<quint16>(options->port));
    if (port == 0) return Fail(QStringLiteral("cannot listen on %1:%2").arg(options->listen).arg(options->port));
    Say(QStringLiteral("listening %1:%2").arg(address.toString()).arg(port));
    return app.exec();
}
