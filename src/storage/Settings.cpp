#include "storage/Settings.h"

#include <system_error>

#include "storage/InstallationSettings.h"
#include "storage/ViewSettings.h"

namespace korvel {

Settings DefaultSettings(const InstallationSettings& installation) {
    Settings s;
    static_cast<Configuration&>(s) = DefaultConfiguration(installation);
    return s;
}

Settings DefaultSettings() { return DefaultSettings(DefaultInstallationSettings()); }

Settings ReadSettings(const std::filesystem::path& folder, const InstallationSettings& installation) {
    Settings s;
    const auto configurationPath = folder / kConfigurationFileName;
    std::error_code noFile;
    const bool configurationFound = std::filesystem::exists(configurationPath, noFile);
    static_cast<Configuration&>(s) = ReadConfiguration(configurationPath, installation);
    // A fresh installation has neither announced its first start nor voted for the game.
    if (!configurationFound) {
        s.LaunchNoticeSent = false;
        s.StatsVoted = false;
    }
    s.ShowOpponentMove = LoadViewSettings(folder / kViewSettingsFileName).ShowOpponentMove;
    return s;
}

Result<> WriteSettings(const std::filesystem::path& folder, const Settings& settings) {
    return WriteConfiguration(folder / kConfigurationFileName, settings);
}

Result<> WriteViewSettings(const std::filesystem::path& folder, const Settings& settings) {
    return SaveViewSettings(folder / kViewSettingsFileName, ViewSettings{settings.ShowOpponentMove});
}

}  // namespace korvel
