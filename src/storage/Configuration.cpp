#include "storage/Configuration.h"

#include <vector>

#include "storage/Cp1251.h"
#include "storage/FileIO.h"
#include "storage/InstallationSettings.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

// The on/off letters are the Cyrillic "и" and "л", always written as their Windows-1251 bytes.
constexpr char kOn = static_cast<char>(0xE8);
constexpr char kOff = static_cast<char>(0xEB);

constexpr int kMaxLevel = 11;
constexpr int kBoardStyles = 25;
constexpr int kPieceSets = 4;
constexpr int kLanguages = 4;
constexpr int kThemes = 2;

// The largest country number of each continent 1..6 in the flag tables.
constexpr int kCountriesPerContinent[6] = {48, 51, 35, 14, 23, 54};

std::optional<int> Digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A value of a ranged setting, or the default for a character that is no such number.
int InRange(std::string_view text, int count, int fallback) {
    const auto value = Digits(text);
    return value && *value < count ? *value : fallback;
}

// A country of the tables, or "d-000" for a continent chosen without its country (the passport window
// stores that when the player picks only a continent, and it has to survive a restart).
bool IsCountryCode(std::string_view line) {
    if (line.size() != 5 || line[1] != '-' || line[0] < '1' || line[0] > '6') return false;
    const auto number = Digits(line.substr(2));
    return number && *number <= kCountriesPerContinent[line[0] - '1'];
}

std::string TextOfLine(std::string_view bytes, std::size_t maxChars) { return Cp1251ToUtf8(bytes.substr(0, maxChars)); }

std::string LineOfText(std::string_view utf8) { return OneLine(Utf8ToCp1251(utf8)); }

std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

int Within(int value, int count, int fallback) { return value >= 0 && value < count ? value : fallback; }

void ReadLine2(std::string_view line, Configuration& c) {
    if (line.size() >= 1) c.FirstMoveSetting = line[0] == '1' ? 1 : 2;
    if (line.size() >= 2) {
        const auto level = Digits(Columns(line, 2, 3));
        c.LevelSetting = level && *level >= 1 && *level <= kMaxLevel ? *level : 7;
    }
    if (line.size() >= 4) c.DiagonalFlag = line[3] == kOn;
    if (line.size() >= 5) c.Theme = InRange(line.substr(4, 1), kThemes, 0);
    if (line.size() >= 6) c.LaunchNoticeSent = line[5] == 'R';
    if (line.size() >= 7) c.StatsVoted = line[6] == 'L';
}

void ReadLine4(std::string_view line, Configuration& c) {
    bool* flags[] = {&c.SoundOn, &c.VoiceOn, &c.ShowTime, &c.SpareFlag, &c.RainOn};
    for (std::size_t i = 0; i < 5 && i < line.size(); ++i) *flags[i] = line[i] == kOn;
}

void ReadLine6(std::string_view line, Configuration& c) {
    if (line.size() >= 2) c.BoardStyle = InRange(line.substr(0, 2), kBoardStyles, 0);
    if (line.size() >= 3) c.PieceSet = InRange(line.substr(2, 1), kPieceSets, 1);
    if (line.size() >= 4) c.Language = InRange(line.substr(3, 1), kLanguages, 0);
}

}  // namespace

Configuration DefaultConfiguration(const InstallationSettings& settings) {
    Configuration c;
    c.TopTenServerCoded = settings.WorldScriptCoded;
    c.StatsServerCoded = settings.StatsScriptCoded;
    c.AccountsScriptCoded = settings.AccountsScriptCoded;
    return c;
}

Configuration ParseConfiguration(std::string_view bytes, const InstallationSettings& settings) {
    Configuration c = DefaultConfiguration(settings);
    const auto lines = SplitLines(bytes);
    // Line n of the file, when the file goes that far. Header lines are skipped unread.
    const auto line = [&lines](std::size_t n) -> const std::string* {
        return n <= lines.size() ? &lines[n - 1] : nullptr;
    };
    if (const auto* l = line(2)) ReadLine2(*l, c);
    if (const auto* l = line(4)) ReadLine4(*l, c);
    if (const auto* l = line(6)) ReadLine6(*l, c);
    if (const auto* l = line(8)) c.ServerAddress = TextOfLine(*l, std::string::npos);
    if (const auto* l = line(10)) c.ServerPort = TextOfLine(*l, std::string::npos);
    if (const auto* l = line(12)) c.PlayerName = TextOfLine(*l, 10);
    if (const auto* l = line(14)) c.TopTenServerCoded = Cp1251ToUtf8(*l);
    if (const auto* l = line(15)) c.TopTenNick = TextOfLine(*l, 12);
    if (const auto* l = line(16)) {
        if (l->size() != 5) {
            // Reading ends here: the rest keeps its defaults and the endpoint directory is not asked.
            c.EndpointDirectoryDue = false;
            return c;
        }
        if (IsCountryCode(*l)) c.TopTenCountry = *l;
    }
    if (const auto* l = line(17)) c.TopTenCity = TextOfLine(*l, 10);
    if (const auto* l = line(18)) c.TopTenSex = std::string(*l == "W" ? "W" : "M");
    if (const auto* l = line(19)) c.StatsServerCoded = Cp1251ToUtf8(*l);
    return c;
}

Configuration ReadConfiguration(const std::filesystem::path& path, const InstallationSettings& settings) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return DefaultConfiguration(settings);
    return ParseConfiguration(*bytes, settings);
}

std::string FormatConfiguration(const Configuration& c) {
    const auto onOff = [](bool on) { return on ? kOn : kOff; };
    const int level = c.LevelSetting >= 1 && c.LevelSetting <= kMaxLevel ? c.LevelSetting : 7;
    std::string line2;
    line2 += c.FirstMoveSetting == 1 ? '1' : '2';
    line2 += TwoDigits(level);
    line2 += onOff(c.DiagonalFlag);
    line2 += static_cast<char>('0' + Within(c.Theme, kThemes, 0));
    line2 += c.LaunchNoticeSent ? 'R' : '#';
    line2 += c.StatsVoted ? 'L' : '#';
    std::string line4;
    for (bool flag : {c.SoundOn, c.VoiceOn, c.ShowTime, c.SpareFlag, c.RainOn}) line4 += onOff(flag);
    const std::string line6 = TwoDigits(Within(c.BoardStyle, kBoardStyles, 0)) +
                              static_cast<char>('0' + Within(c.PieceSet, kPieceSets, 1)) +
                              static_cast<char>('0' + Within(c.Language, kLanguages, 0));
    const std::vector<std::string> lines = {
        "<First Course, Level of complexity, Diagonal, Theme, X1, X2>",
        line2,
        "<Sound, Voice, Time, Rain>",
        line4,
        "<Board, Checkers, Language>",
        line6,
        "<IP-address>",
        LineOfText(c.ServerAddress),
        "<Port>",
        LineOfText(c.ServerPort),
        "<Player>",
        LineOfText(c.PlayerName),
        "<World Top Ten>",
        LineOfText(c.TopTenServerCoded),
        LineOfText(c.TopTenNick),
        LineOfText(c.TopTenCountry),
        LineOfText(c.TopTenCity),
        LineOfText(c.TopTenSex),
        LineOfText(c.StatsServerCoded),
    };
    return JoinLines(lines);
}

Result<> WriteConfiguration(const std::filesystem::path& path, const Configuration& configuration) {
    return WriteFileAtomically(path, FormatConfiguration(configuration));
}

std::optional<std::string> ReadEndpoint(std::string_view directory, std::string_view key) {
    if (key.empty()) return std::nullopt;
    const auto at = directory.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + key.size() + 1;  // whatever follows the name separates it from the value
    if (start > directory.size()) return std::nullopt;
    const auto end = directory.find('#', start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(directory.substr(start, end - start));
}

void ApplyEndpointDirectory(Configuration& c, const std::optional<std::string>& directory) {
    c.WorldOn = true;
    c.ChatOn = true;
    if (!directory) return;
    c.ChatOn = directory->find("CTGamesPause") == std::string::npos;
    // The lookup of the world address answers "pause", "old" (keep the address) or a new address, so a
    // value spelled like one of the two answers acts as that answer.
    const auto world = ReadEndpoint(*directory, "WTGamesPatt");
    if (directory->find("WTGamesPause") != std::string::npos || (world && *world == "pause"))
        c.WorldOn = false;
    else if (world && *world != "old")
        c.TopTenServerCoded = *world;
    if (const auto stats = ReadEndpoint(*directory, "StatPath")) c.StatsServerCoded = *stats;
    if (const auto accounts = ReadEndpoint(*directory, "AccPath")) c.AccountsScriptCoded = *accounts;
}

ServiceAddresses DecodeServiceAddresses(const Configuration& c, const InstallationSettings& settings) {
    return {DecodeWithKey(c.TopTenServerCoded, settings.AddressKey, settings),
            DecodeWithKey(c.StatsServerCoded, settings.AddressKey, settings),
            DecodeWithKey(c.AccountsScriptCoded, settings.ClubKey, settings)};
}

}  // namespace korvel
