#pragma once
// A program folder for the main window's club tests: the delivered files, the board and speech bundles,
// and an installation whose club addresses all point at `base` (http://127.0.0.1:PORT); the endpoint
// directory at `endpointDirectory` instead when one is given.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "storage/Installation.h"
#include "storage/InstallationSettings.h"
#include "support/ClubInstallation.h"

namespace korvel {

struct ClubProgramFolder {
    QTemporaryDir root;
    QString path;
    explicit ClubProgramFolder(const QString& base, const QString& endpointDirectory = QString()) {
        path = root.path() + QStringLiteral("/Korvel");
        QDir().mkpath(path);
        (void)InstallDeliveredFiles(path.toStdString());
        for (const char* name : {"VyxBoards02.rcc", "VyxBSpeech2.rcc"})
            QFile::copy(QStringLiteral(KORVEL_TEST_DIST_DIR "/") + QLatin1String(name),
                        path + QLatin1Char('/') + QLatin1String(name));
        InstallationSettings s = ClubInstallationAt(base);
        if (!endpointDirectory.isEmpty())
            s.EndpointDirectoryCoded = EncodeWithKey(endpointDirectory.toStdString(), s.AddressKey, s);
        QFile ini(path + QStringLiteral("/Korvel.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QByteArray::fromStdString(FormatInstallationSettings(s)));
    }
};

}  // namespace korvel
