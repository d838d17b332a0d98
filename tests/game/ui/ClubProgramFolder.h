#pragma once
// A program folder for the main window's club tests: the delivered files, the board and speech bundles,
// and an installation whose club addresses all point at `base` (http://127.0.0.1:PORT).

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

#include "storage/Installation.h"
#include "storage/InstallationSettings.h"

namespace korvel {

struct ClubProgramFolder {
    QTemporaryDir root;
    QString path;
    explicit ClubProgramFolder(const QString& base) {
        path = root.path() + QStringLiteral("/Korvel");
        QDir().mkpath(path);
        (void)InstallDeliveredFiles(path.toStdString());
        for (const char* name : {"VyxBoards02.rcc", "VyxBSpeech2.rcc"})
            QFile::copy(QStringLiteral(KORVEL_TEST_DIST_DIR "/") + QLatin1String(name),
                        path + QLatin1Char('/') + QLatin1String(name));
        InstallationSettings s = DefaultInstallationSettings();
        const auto coded = [&](const char* tail, std::uint16_t key) {
            return EncodeWithKey((base + QLatin1String(tail)).toStdString(), key, s);
        };
        s.WorldScriptCoded = coded("/club/world", s.AddressKey);
        s.StatsScriptCoded = coded("/club/stats", s.AddressKey);
        s.AccountsScriptCoded = coded("/club/accounts", s.ClubKey);
        s.EndpointDirectoryCoded = coded("/club/endpoints.txt", s.AddressKey);
        s.HelpPageCoded = coded("/club/help/game", s.AddressKey);
        QFile ini(path + QStringLiteral("/Korvel.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QByteArray::fromStdString(FormatInstallationSettings(s)));
    }
};

}  // namespace korvel
