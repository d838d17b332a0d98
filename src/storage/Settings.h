#pragma once
// The program's settings as one value: the configuration's values, the display settings of
// "KorvelView.cfg" and whether the spoken squares could be read. The program's start reads it once from
// the program folder, every value in its range, and hands it to the windows, which read and change this
// one value; the configuration file is written from it.

#include <filesystem>

#include "storage/Configuration.h"
#include "storage/Result.h"

namespace korvel {

struct InstallationSettings;

struct Settings : Configuration {
    bool ShowOpponentMove = true;  // "KorvelView.cfg": the opponent's move marked and sliding
    bool VoiceAvailable = true;    // false when the speech bundle is missing; not stored

    bool operator==(const Settings&) const = default;
};

// Every default, the coded addresses taken from the installation (by default the default installation's).
Settings DefaultSettings(const InstallationSettings& installation);
Settings DefaultSettings();

// The configuration and the display settings of the program folder over the defaults. A folder without a
// configuration file is a fresh installation: its start has not been announced yet.
Settings ReadSettings(const std::filesystem::path& folder, const InstallationSettings& installation);

// The configuration file of the program folder written from the settings (the display settings have a
// file of their own, written when their option changes).
Result<> WriteSettings(const std::filesystem::path& folder, const Settings& settings);
Result<> WriteViewSettings(const std::filesystem::path& folder, const Settings& settings);

}  // namespace korvel
