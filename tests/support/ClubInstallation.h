#pragma once
// An installation whose club addresses all lie under `base` (http://127.0.0.1:PORT), each coded with the
// key the program reads it with: the world, statistics and accounts scripts, the endpoint directory, the
// photo upload and folder, and the top-up and help pages.

#include <QString>
#include <cstdint>

#include "storage/InstallationSettings.h"

namespace korvel {

inline InstallationSettings ClubInstallationAt(const QString& base) {
    InstallationSettings s = DefaultInstallationSettings();
    const auto coded = [&](const char* tail, std::uint16_t key) {
        return EncodeWithKey((base + QLatin1String(tail)).toStdString(), key, s);
    };
    s.WorldScriptCoded = coded("/club/world", s.AddressKey);
    s.StatsScriptCoded = coded("/club/stats", s.AddressKey);
    s.AccountsScriptCoded = coded("/club/accounts", s.ClubKey);
    s.EndpointDirectoryCoded = coded("/club/endpoints.txt", s.AddressKey);
    s.PhotoUploadScriptCoded = coded("/club/photo-upload", s.AddressKey);
    s.PhotoFolderCoded = coded("/club/photos/", s.AddressKey);
    s.TopUpPageCoded = coded("/club/top-up", s.AddressKey);
    s.HelpPageCoded = coded("/club/help/game", s.AddressKey);
    return s;
}

}  // namespace korvel
