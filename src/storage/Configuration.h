#pragma once
// The configuration file "Korvel.cfg": the player's settings (first move, level, theme, sounds, board
// style, language, the last network partner, the world top-ten identity) and the coded addresses of the
// world top-ten and statistics services. Nineteen lines, header lines in angle brackets alternating with
// value lines, in Windows-1251. The game reads it once at start-up and writes it back when the main window
// closes. Reading never fails: a missing file gives the defaults, a short one is read as far as it goes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/Result.h"

namespace korvel {

struct InstallationSettings;

inline constexpr std::string_view kConfigurationFileName = "Korvel.cfg";
inline constexpr std::string_view kDefaultCountry = "1-001";

struct Configuration {
    int FirstMoveSetting = 2;  // 1 the computer moves first, 2 the human
    int LevelSetting = 7;      // search plies: 7, 9, 10 or 11 offered; 1..11 kept
    bool DiagonalFlag = true;  // kept and written back
    int Theme = 0;             // 0 or 1
    bool LaunchNoticeSent = true;
    bool StatsVoted = true;
    bool SoundOn = true;
    bool VoiceOn = true;
    bool ShowTime = true;
    bool SpareFlag = true;  // kept and written back
    bool RainOn = false;
    int BoardStyle = 0;  // 0..24
    int PieceSet = 1;    // 0..3
    int Language = 0;    // 0 English, 1 Russian, 2 German, 3 French
    std::string ServerAddress;
    std::string ServerPort;
    std::string PlayerName;                // up to 10 characters
    std::string TopTenServerCoded;         // the world top-ten address, coded with the address key
    std::string TopTenNick = "Incognito";  // up to 12 characters
    std::string TopTenCountry = std::string(kDefaultCountry);
    std::string TopTenCity = "Moscow";  // up to 10 characters
    std::string TopTenSex = "M";        // "M" or "W"
    std::string StatsServerCoded;       // the statistics address, coded with the address key

    // Not stored in the file.
    std::string AccountsScriptCoded;   // the club account service, coded with the club key
    bool EndpointDirectoryDue = true;  // false when line 16 had another length than five
    bool WorldOn = true;               // the world top ten is open
    bool ChatOn = true;                // the chat is open

    bool operator==(const Configuration&) const = default;
};

// Every default, the coded addresses taken from the installation.
Configuration DefaultConfiguration(const InstallationSettings& settings);

// The file's bytes over the defaults. Texts are Windows-1251 in the file and UTF-8 in memory.
Configuration ParseConfiguration(std::string_view bytes, const InstallationSettings& settings);
Configuration ReadConfiguration(const std::filesystem::path& path, const InstallationSettings& settings);

std::string FormatConfiguration(const Configuration& configuration);
Result<> WriteConfiguration(const std::filesystem::path& path, const Configuration& configuration);

// The value of one key of the endpoint directory: the first occurrence of the name, one separator
// character, then everything up to the next "#". Nothing when the key or its closing "#" is missing.
std::optional<std::string> ReadEndpoint(std::string_view directory, std::string_view key);

// The endpoint-directory step of reading the configuration, given the directory's text as fetched from
// the installation's EndpointDirectoryCoded address (nothing when the fetch failed). Call it only when
// `EndpointDirectoryDue`. "CTGamesPause" closes the chat; "WTGamesPause" closes the world top ten,
// otherwise a "WTGamesPatt" value replaces TopTenServerCoded; "StatPath" replaces StatsServerCoded and
// "AccPath" AccountsScriptCoded. A failed fetch keeps the stored addresses and opens both services.
void ApplyEndpointDirectory(Configuration& configuration, const std::optional<std::string>& directory);

// The service addresses decoded for use (UTF-8).
struct ServiceAddresses {
    std::string WorldScript;
    std::string StatsScript;
    std::string AccountsScript;
};
ServiceAddresses DecodeServiceAddresses(const Configuration& configuration, const InstallationSettings& settings);

}  // namespace korvel
