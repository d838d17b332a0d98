#pragma once
// The settings of one installation, kept in "Korvel.ini" beside the program: the three coder keys and the
// two cipher constants, the club server's addresses in coded form, the three-letter label that switches
// off the launch notice and the client's identification towards the club server. The file is UTF-8 text
// of `key=value` lines with `#` comments. The defaults below are the values of the delivered Korvel.ini;
// a missing file or a missing line falls back to them, so a program without the file still reaches a
// club server on this machine (http://127.0.0.1:8424/club/...).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Result.h"
#include "storage/TextCoder.h"

namespace korvel {

inline constexpr std::string_view kSettingsFileName = "Korvel.ini";
inline constexpr int kDefaultClubPort = 8424;

struct InstallationSettings {
    // Coder keys: service addresses (configuration file and endpoint directory); the club account
    // service address and the stored club password; members' passwords; the online tournament's
    // participant file "Korvel.wot".
    std::uint16_t AddressKey = 23417;
    std::uint16_t ClubKey = 40961;
    std::uint16_t MemberKey = 12011;
    std::uint16_t ParticipantKey = 31627;
    CipherConstants Cipher{47491, 20117};

    // Addresses in coded form: WorldScriptCoded and StatsScriptCoded under AddressKey (they are the
    // defaults of the configuration's TopTenServerCoded and StatsServerCoded), AccountsScriptCoded under
    // ClubKey, the others under AddressKey. Filled from the default addresses when not set.
    std::string WorldScriptCoded;
    std::string StatsScriptCoded;
    std::string AccountsScriptCoded;
    std::string EndpointDirectoryCoded;
    std::string PhotoUploadScriptCoded;
    std::string PhotoFolderCoded;
    std::string TopUpPageCoded;
    std::string PublicAddressCoded;
    std::string ClubSiteCoded;
    std::string RouterHelpCoded;

    // The installation label that the installer writes into characters 8..10 of the check lines of the
    // members and network history files, and the label that switches off the launch notice.
    std::string InstallationLabel = "STD";
    std::string LaunchNoticeOffLabel = "NLN";

    // The User-Agent of requests to the club server, and the prefix of this game's result fields there.
    std::string ClientIdString = "Korvel/4.0";
    std::string GamePrefix = "melk5";
};

// The plain default addresses, under http://127.0.0.1:8424/club/.
struct DefaultAddresses {
    static constexpr std::string_view WorldScript = "http://127.0.0.1:8424/club/world";
    static constexpr std::string_view StatsScript = "http://127.0.0.1:8424/club/stats";
    static constexpr std::string_view AccountsScript = "http://127.0.0.1:8424/club/accounts";
    static constexpr std::string_view EndpointDirectory = "http://127.0.0.1:8424/club/endpoints.txt";
    static constexpr std::string_view PhotoUploadScript = "http://127.0.0.1:8424/club/photo-upload";
    static constexpr std::string_view PhotoFolder = "http://127.0.0.1:8424/club/photos/";
    static constexpr std::string_view TopUpPage = "http://127.0.0.1:8424/club/top-up";
    static constexpr std::string_view PublicAddress = "http://127.0.0.1:8424/club/my-address";
    static constexpr std::string_view ClubSite = "http://127.0.0.1:8424/club/help";
    static constexpr std::string_view RouterHelp = "http://127.0.0.1:8424/club/help/router";
};

// Defaults with every coded address filled in.
InstallationSettings DefaultInstallationSettings();

struct SettingsRead {
    InstallationSettings settings;
    bool fileFound = false;
    std::vector<std::string> problems;  // one text per line that was not understood; its value stays default
};

SettingsRead ParseInstallationSettings(std::string_view utf8Text);
SettingsRead ReadInstallationSettings(const std::filesystem::path& path);

// The file as delivered: every setting with a comment saying what it is for.
std::string FormatInstallationSettings(const InstallationSettings& settings);

// Whether a copy whose data files carry `installationLabel` (characters 8..10 of the members file's check
// line) sends the launch notice: every label but LaunchNoticeOffLabel does.
bool SendsLaunchNotice(std::string_view installationLabel, const InstallationSettings& settings);

// Coding and decoding of addresses and passwords with a key of the installation (texts in UTF-8, coded
// through Windows-1251).
std::string EncodeWithKey(std::string_view utf8Text, std::uint16_t key, const InstallationSettings& settings);
std::string DecodeWithKey(std::string_view coded, std::uint16_t key, const InstallationSettings& settings);

}  // namespace korvel
