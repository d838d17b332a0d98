#include "storage/InstallationSettings.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "storage/Cp1251.h"
#include "storage/FileIO.h"

namespace korvel {
namespace {

std::string_view Trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool IsCodedText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    });
}

bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 127; });
}

enum class Kind { Key, Coded, Label, Text };

struct Entry {
    std::string_view name;
    Kind kind;
    std::string_view comment;
};

// The order of the delivered file.
constexpr Entry kEntries[] = {
    {"AddressKey", Kind::Key, "Coder key of the service addresses (configuration file and endpoint directory)"},
    {"ClubKey", Kind::Key, "Coder key of the club account service address and the stored club password"},
    {"MemberKey", Kind::Key, "Coder key of the local club members' passwords"},
    {"ParticipantKey", Kind::Key, "Coder key of the online tournament's participant file Korvel.wot"},
    {"CipherMultiplier", Kind::Key, "Multiplier of the coder's running key"},
    {"CipherAddend", Kind::Key, "Addend of the coder's running key"},
    {"WorldScriptCoded", Kind::Coded, "World top ten and chat (AddressKey)"},
    {"StatsScriptCoded", Kind::Coded, "Program statistics and online tournament (AddressKey)"},
    {"AccountsScriptCoded", Kind::Coded, "Club accounts (ClubKey)"},
    {"EndpointDirectoryCoded", Kind::Coded, "Endpoint directory (AddressKey)"},
    {"PhotoUploadScriptCoded", Kind::Coded, "Receives a member's photo (AddressKey)"},
    {"PhotoFolderCoded", Kind::Coded, "Prefix of the members' photos (AddressKey)"},
    {"TopUpPageCoded", Kind::Coded, "Web page for topping up the currency balance (AddressKey)"},
    {"PublicAddressCoded", Kind::Coded, "Answers with the caller's public address (AddressKey)"},
    {"ClubSiteCoded", Kind::Coded, "The club's web site, named beside the public address (AddressKey)"},
    {"RouterHelpCoded", Kind::Coded, "Help on opening the tournament's port in a router (AddressKey)"},
    {"InstallationLabel", Kind::Label, "Label the installer writes into the check lines of Korvel.clb and Korvel.net"},
    {"LaunchNoticeOffLabel", Kind::Label, "An installation with this label sends no launch notice"},
    {"ClientIdString", Kind::Text, "User-Agent of the requests to the club server"},
    {"GamePrefix", Kind::Text, "Prefix of this game's result fields on the club server"},
};

std::uint16_t* KeyField(InstallationSettings& s, std::string_view name) {
    if (name == "AddressKey") return &s.AddressKey;
    if (name == "ClubKey") return &s.ClubKey;
    if (name == "MemberKey") return &s.MemberKey;
    if (name == "ParticipantKey") return &s.ParticipantKey;
    if (name == "CipherMultiplier") return &s.Cipher.multiplier;
    if (name == "CipherAddend") return &s.Cipher.addend;
    return nullptr;
}

std::string* TextField(InstallationSettings& s, std::string_view name) {
    if (name == "WorldScriptCoded") return &s.WorldScriptCoded;
    if (name == "StatsScriptCoded") return &s.StatsScriptCoded;
    if (name == "AccountsScriptCoded") return &s.AccountsScriptCoded;
    if (name == "EndpointDirectoryCoded") return &s.EndpointDirectoryCoded;
    if (name == "PhotoUploadScriptCoded") return &s.PhotoUploadScriptCoded;
    if (name == "PhotoFolderCoded") return &s.PhotoFolderCoded;
    if (name == "TopUpPageCoded") return &s.TopUpPageCoded;
    if (name == "PublicAddressCoded") return &s.PublicAddressCoded;
    if (name == "ClubSiteCoded") return &s.ClubSiteCoded;
    if (name == "RouterHelpCoded") return &s.RouterHelpCoded;
    if (name == "InstallationLabel") return &s.InstallationLabel;
    if (name == "LaunchNoticeOffLabel") return &s.LaunchNoticeOffLabel;
    if (name == "ClientIdString") return &s.ClientIdString;
    if (name == "GamePrefix") return &s.GamePrefix;
    return nullptr;
}

const Entry* FindEntry(std::string_view name) {
    for (const auto& entry : kEntries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Codes the default of every address left empty, with the keys in force.
void FillAddresses(InstallationSettings& s) {
    const auto fill = [&s](std::string& field, std::string_view address, std::uint16_t key) {
        if (field.empty()) field = EncodeWithKey(address, key, s);
    };
    fill(s.WorldScriptCoded, DefaultAddresses::WorldScript, s.AddressKey);
    fill(s.StatsScriptCoded, DefaultAddresses::StatsScript, s.AddressKey);
    fill(s.AccountsScriptCoded, DefaultAddresses::AccountsScript, s.ClubKey);
    fill(s.EndpointDirectoryCoded, DefaultAddresses::EndpointDirectory, s.AddressKey);
    fill(s.PhotoUploadScriptCoded, DefaultAddresses::PhotoUploadScript, s.AddressKey);
    fill(s.PhotoFolderCoded, DefaultAddresses::PhotoFolder, s.AddressKey);
    fill(s.TopUpPageCoded, DefaultAddresses::TopUpPage, s.AddressKey);
    fill(s.PublicAddressCoded, DefaultAddresses::PublicAddress, s.AddressKey);
    fill(s.ClubSiteCoded, DefaultAddresses::ClubSite, s.AddressKey);
    fill(s.RouterHelpCoded, DefaultAddresses::RouterHelp, s.AddressKey);
}

// Why a value is refused, or an empty text when it is fine.
std::string CheckValue(Kind kind, std::string_view value) {
    switch (kind) {
        case Kind::Key: {
            unsigned number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error != std::errc() || end != value.data() + value.size() || number > 65535)
                return "is not a number from 0 to 65535";
            return {};
        }
        case Kind::Coded: return IsCodedText(value) ? std::string() : "holds a character that coded text does not use";
        case Kind::Label:
            return value.size() == 3 && IsPrintableAscii(value) ? std::string() : "is not three characters";
        case Kind::Text:
            return !value.empty() && IsPrintableAscii(value) ? std::string() : "is not printable ASCII text";
    }
    return {};
}

}  // namespace

InstallationSettings DefaultInstallationSettings() {
    InstallationSettings s;
    FillAddresses(s);
    return s;
}

SettingsRead ParseInstallationSettings(std::string_view utf8Text) {
    SettingsRead read;
    read.fileFound = true;
    InstallationSettings& s = read.settings;
    std::map<std::string, int> seenOnLine;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < utf8Text.size()) {
        std::size_t end = utf8Text.find('\n', start);
        if (end == std::string_view::npos) end = utf8Text.size();
        const std::string_view line = Trim(utf8Text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "Korvel.ini, line " + std::to_string(lineNumber) + ": ";
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            read.problems.push_back(where + "no \"=\" between a setting and its value");
            continue;
        }
        const std::string_view name = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        const Entry* entry = FindEntry(name);
        if (entry == nullptr) {
            read.problems.push_back(where + "unknown setting \"" + std::string(name) + "\"");
            continue;
        }
        if (const auto seen = seenOnLine.find(std::string(name)); seen != seenOnLine.end())
            read.problems.push_back(where + std::string(name) + " was already set on line " +
                                    std::to_string(seen->second) + "; this line wins");
        seenOnLine[std::string(name)] = lineNumber;
        if (value.empty()) continue;  // an empty value keeps the default
        if (const std::string why = CheckValue(entry->kind, value); !why.empty()) {
            read.problems.push_back(where + "the value of " + std::string(name) + " " + why);
            continue;
        }
        if (auto* key = KeyField(s, name))
            (void)std::from_chars(value.data(), value.data() + value.size(), *key);
        else if (auto* text = TextField(s, name))
            *text = std::string(value);
    }
    FillAddresses(s);
    return read;
}

SettingsRead ReadInstallationSettings(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        SettingsRead read;
        read.settings = DefaultInstallationSettings();
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) read.problems.push_back(bytes.error());
        return read;
    }
    return ParseInstallationSettings(*bytes);
}

std::string FormatInstallationSettings(const InstallationSettings& settings) {
    InstallationSettings s = settings;
    FillAddresses(s);
    std::string out =
        "# Korvel installation settings. One setting per line as name=value; lines starting with # are\n"
        "# comments. A missing line keeps the built-in default, which is the value delivered here.\n"
        "# Addresses are kept in coded form; `korvel-install code <address|club|member> TEXT` codes a new\n"
        "# one with the keys of this file.\n";
    for (const auto& entry : kEntries) {
        out += "\n# ";
        out += entry.comment;
        out += '\n';
        out += entry.name;
        out += '=';
        if (auto* key = KeyField(s, entry.name))
            out += std::to_string(*key);
        else if (auto* text = TextField(s, entry.name))
            out += *text;
        out += '\n';
    }
    return out;
}

bool SendsLaunchNotice(std::string_view installationLabel, const InstallationSettings& settings) {
    return installationLabel != settings.LaunchNoticeOffLabel;
}

std::string EncodeWithKey(std::string_view utf8Text, std::uint16_t key, const InstallationSettings& settings) {
    return EncodeText(Utf8ToCp1251(utf8Text), key, settings.Cipher);
}

std::string DecodeWithKey(std::string_view coded, std::uint16_t key, const InstallationSettings& settings) {
    return Cp1251ToUtf8(DecodeText(coded, key, settings.Cipher));
}

}  // namespace korvel
