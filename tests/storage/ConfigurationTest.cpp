#include "storage/Configuration.h"

#include <gtest/gtest.h>

#include <functional>

#include "TempFolder.h"
#include "storage/InstallationSettings.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

const InstallationSettings kSettings = DefaultInstallationSettings();

Configuration ReadBack(const Configuration& c) { return ParseConfiguration(FormatConfiguration(c), kSettings); }

// A configuration with every setting away from its default.
Configuration Changed() {
    Configuration c = DefaultConfiguration(kSettings);
    c.FirstMoveSetting = 1;
    c.LevelSetting = 11;
    c.DiagonalFlag = false;
    c.Theme = 1;
    c.LaunchNoticeSent = false;
    c.StatsVoted = false;
    c.SoundOn = false;
    c.VoiceOn = false;
    c.ShowTime = false;
    c.SpareFlag = false;
    c.RainOn = true;
    c.BoardStyle = 24;
    c.PieceSet = 3;
    c.Language = 1;
    c.ServerAddress = "192.168.0.17";
    c.ServerPort = "5001";
    c.PlayerName = "Дмитрий";
    c.TopTenServerCoded = EncodeWithKey("http://example.org/w", kSettings.AddressKey, kSettings);
    c.TopTenNick = "Ёлкин";
    c.TopTenCountry = "6-054";
    c.TopTenCity = "Омск";
    c.TopTenSex = "W";
    c.StatsServerCoded = EncodeWithKey("http://example.org/s", kSettings.AddressKey, kSettings);
    return c;
}

TEST(Configuration, EverySettingSurvivesTheRoundTrip) {
    EXPECT_EQ(ReadBack(DefaultConfiguration(kSettings)), DefaultConfiguration(kSettings));
    EXPECT_EQ(ReadBack(Changed()), Changed());
}

TEST(Configuration, EveryThemeLanguageLevelStyleAndPieceSetSurvives) {
    Configuration c = DefaultConfiguration(kSettings);
    for (int theme : {0, 1})
        for (int language = 0; language < 4; ++language)
            for (int level : {7, 9, 10, 11}) {
                c.Theme = theme;
                c.Language = language;
                c.LevelSetting = level;
                c.BoardStyle = (theme * 13 + language * 5 + level) % 25;
                c.PieceSet = (language + level) % 4;
                ASSERT_EQ(ReadBack(c), c) << theme << language << level;
            }
}

TEST(Configuration, FileLayout) {
    Configuration c = DefaultConfiguration(kSettings);
    c.Language = 2;
    c.BoardStyle = 12;
    c.PieceSet = 3;
    c.LevelSetting = 9;
    c.SoundOn = false;
    c.RainOn = true;
    const auto lines = SplitLines(FormatConfiguration(c));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "<First Course, Level of complexity, Diagonal, Theme, X1, X2>");
    // The on/off letters are always the Windows-1251 bytes of "и" and "л".
    EXPECT_EQ(lines[1],
              "209\xE8"
              "0RL");
    EXPECT_EQ(lines[3], "\xEB\xE8\xE8\xE8\xE8");
    EXPECT_EQ(lines[5], "1232");
    EXPECT_EQ(lines[12], "<World Top Ten>");
    EXPECT_EQ(lines[15], "1-001");
    EXPECT_EQ(FormatConfiguration(c).substr(0, 62), lines[0] + "\r\n");
}

TEST(Configuration, ValueLinesAreReadAsTheyStand) {
    const struct {
        const char* name;
        int line;
        std::string text;
        std::function<bool(const Configuration&)> check;
    } rows[] = {
        {"level 00 reads 7", 2,
         "100\xE8"
         "0RL",
         [](const Configuration& c) { return c.LevelSetting == 7; }},
        {"level 10", 2,
         "110\xE8"
         "0RL",
         [](const Configuration& c) { return c.LevelSetting == 10; }},
        {"first move 1", 2,
         "107\xE8"
         "0RL",
         [](const Configuration& c) { return c.FirstMoveSetting == 1; }},
        {"a Latin i is off", 2, "207i0RL", [](const Configuration& c) { return !c.DiagonalFlag; }},
        {"other than R and L clear", 2,
         "207\xE8"
         "0rl",
         [](const Configuration& c) { return !c.LaunchNoticeSent && !c.StatsVoted; }},
        {"theme 1", 2,
         "207\xE8"
         "1RL",
         [](const Configuration& c) { return c.Theme == 1; }},
        {"a short line keeps the rest", 2, "107",
         [](const Configuration& c) { return c.LevelSetting == 7 && c.DiagonalFlag && c.LaunchNoticeSent; }},
        {"flags", 4, "\xE8\xEB\xE8\xEB\xE8",
         [](const Configuration& c) { return c.SoundOn && !c.VoiceOn && c.ShowTime && !c.SpareFlag && c.RainOn; }},
        {"German, style 12", 6, "1202",
         [](const Configuration& c) { return c.BoardStyle == 12 && c.PieceSet == 0 && c.Language == 2; }},
        {"a style beyond 24 keeps the default", 6, "9912",
         [](const Configuration& c) { return c.BoardStyle == 0 && c.PieceSet == 1; }},
        {"player name cut to 10", 12, "Abcdefghijklmn",
         [](const Configuration& c) { return c.PlayerName == "Abcdefghij"; }},
        {"W survives", 18, "W", [](const Configuration& c) { return c.TopTenSex == "W"; }},
        {"F becomes M", 18, "F", [](const Configuration& c) { return c.TopTenSex == "M"; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto lines = SplitLines(FormatConfiguration(DefaultConfiguration(kSettings)));
        lines[static_cast<std::size_t>(row.line - 1)] = row.text;
        EXPECT_TRUE(row.check(ParseConfiguration(JoinLines(lines), kSettings)));
    }
}

TEST(Configuration, CountryLineTakesOnlyKnownCountries) {
    const struct {
        const char* line;
        const char* country;
    } rows[] = {
        {"1-048", "1-048"}, {"2-051", "2-051"}, {"6-054", "6-054"}, {"4-014", "4-014"}, {"1-049", "1-001"},
        {"3-036", "1-001"}, {"7-001", "1-001"}, {"0-001", "1-001"}, {"1-000", "1-000"}, {"5-000", "5-000"},
        {"1x001", "1-001"}, {"1-0a1", "1-001"}, {"1- 12", "1-001"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        Configuration c = Changed();
        c.TopTenCountry = row.line;
        const Configuration read = ReadBack(c);
        EXPECT_EQ(read.TopTenCountry, row.country);
        // A rejected five-character line still lets the rest be read.
        EXPECT_EQ(read.TopTenCity, "Омск");
        EXPECT_TRUE(read.EndpointDirectoryDue);
    }
}

TEST(Configuration, CountryLineOfAnotherLengthEndsTheReading) {
    for (const char* line : {"", "1-01", "1-0011"}) {
        SCOPED_TRACE(line);
        Configuration c = Changed();
        c.TopTenCountry = line;
        const Configuration read = ReadBack(c);
        const Configuration defaults = DefaultConfiguration(kSettings);
        EXPECT_EQ(read.TopTenNick, "Ёлкин");
        EXPECT_EQ(read.TopTenCountry, defaults.TopTenCountry);
        EXPECT_EQ(read.TopTenCity, defaults.TopTenCity);
        EXPECT_EQ(read.TopTenSex, defaults.TopTenSex);
        EXPECT_EQ(read.StatsServerCoded, defaults.StatsServerCoded);
        EXPECT_FALSE(read.EndpointDirectoryDue);
    }
}

TEST(Configuration, TruncatedFileIsReadAsFarAsItGoes) {
    const Configuration full = Changed();
    const auto lines = SplitLines(FormatConfiguration(full));
    // What each value line carries over from the full configuration.
    const std::function<void(Configuration&)> carry[20] = {
        {},
        {},
        [&](Configuration& c) {
            c.FirstMoveSetting = full.FirstMoveSetting;
            c.LevelSetting = full.LevelSetting;
            c.DiagonalFlag = full.DiagonalFlag;
            c.Theme = full.Theme;
            c.LaunchNoticeSent = full.LaunchNoticeSent;
            c.StatsVoted = full.StatsVoted;
        },
        {},
        [&](Configuration& c) {
            c.SoundOn = full.SoundOn;
            c.VoiceOn = full.VoiceOn;
            c.ShowTime = full.ShowTime;
            c.SpareFlag = full.SpareFlag;
            c.RainOn = full.RainOn;
        },
        {},
        [&](Configuration& c) {
            c.BoardStyle = full.BoardStyle;
            c.PieceSet = full.PieceSet;
            c.Language = full.Language;
        },
        {},
        [&](Configuration& c) { c.ServerAddress = full.ServerAddress; },
        {},
        [&](Configuration& c) { c.ServerPort = full.ServerPort; },
        {},
        [&](Configuration& c) { c.PlayerName = full.PlayerName; },
        {},
        [&](Configuration& c) { c.TopTenServerCoded = full.TopTenServerCoded; },
        [&](Configuration& c) { c.TopTenNick = full.TopTenNick; },
        [&](Configuration& c) { c.TopTenCountry = full.TopTenCountry; },
        [&](Configuration& c) { c.TopTenCity = full.TopTenCity; },
        [&](Configuration& c) { c.TopTenSex = full.TopTenSex; },
        [&](Configuration& c) { c.StatsServerCoded = full.StatsServerCoded; },
    };
    Configuration expected = DefaultConfiguration(kSettings);
    for (std::size_t n = 0; n <= lines.size(); ++n) {
        if (n > 0 && carry[n]) carry[n](expected);
        const std::vector<std::string> prefix(lines.begin(), lines.begin() + static_cast<long>(n));
        EXPECT_EQ(ParseConfiguration(JoinLines(prefix), kSettings), expected) << n << " lines";
        // A line cut off in the middle does not crash either.
        if (n > 0) (void)ParseConfiguration(JoinLines(prefix).substr(0, JoinLines(prefix).size() - 3), kSettings);
    }
    EXPECT_EQ(expected, full);
}

TEST(Configuration, MissingFileGivesTheDefaultsAndWritingCreatesIt) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.cfg";
    EXPECT_EQ(ReadConfiguration(path, kSettings), DefaultConfiguration(kSettings));
    ASSERT_TRUE(WriteConfiguration(path, Changed()).ok());
    EXPECT_EQ(ReadConfiguration(path, kSettings), Changed());
    // Names are Windows-1251 bytes in the file.
    EXPECT_NE(testing::FileBytes(path).find("\xC4\xEC\xE8\xF2\xF0\xE8\xE9"), std::string::npos);
}

TEST(Configuration, LineBreaksInTextsDoNotShiftTheLines) {
    Configuration c = Changed();
    c.PlayerName = "Ann\r\nBob";
    c.ServerAddress = "1.2.3.4\n";
    const Configuration read = ReadBack(c);
    EXPECT_EQ(read.PlayerName, "Ann  Bob");
    EXPECT_EQ(read.TopTenSex, "W");
    EXPECT_EQ(read.TopTenCountry, "6-054");
}

TEST(Configuration, WriteIntoAMissingFolderIsReported) {
    testing::TempFolder folder;
    const auto result = WriteConfiguration(folder / "no such folder" / "Korvel.cfg", Changed());
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("Korvel.cfg"), std::string::npos);
}

TEST(EndpointDirectory, LookupOfOneKey) {
    const std::string text = "WTGamesPatt=abc#StatPath:def#AccPath=#Broken=xyz";
    EXPECT_EQ(ReadEndpoint(text, "WTGamesPatt"), "abc");
    EXPECT_EQ(ReadEndpoint(text, "StatPath"), "def");
    EXPECT_EQ(ReadEndpoint(text, "AccPath"), "");
    EXPECT_EQ(ReadEndpoint(text, "Broken"), std::nullopt);
    EXPECT_EQ(ReadEndpoint(text, "Missing"), std::nullopt);
    EXPECT_EQ(ReadEndpoint("StatPath", "StatPath"), std::nullopt);
}

TEST(EndpointDirectory, MarkersAndAddresses) {
    const Configuration before = DefaultConfiguration(kSettings);
    const struct {
        const char* name;
        std::optional<std::string> directory;
        bool worldOn, chatOn;
        std::string world, stats, accounts;
    } rows[] = {
        {"fetch failed", std::nullopt, true, true, before.TopTenServerCoded, before.StatsServerCoded,
         before.AccountsScriptCoded},
        {"empty directory", "", true, true, before.TopTenServerCoded, before.StatsServerCoded,
         before.AccountsScriptCoded},
        {"new addresses", "WTGamesPatt=W1#\nStatPath=S1#\nAccPath=A1#", true, true, "W1", "S1", "A1"},
        {"pauses", "WTGamesPause CTGamesPause WTGamesPatt=W1#", false, false, before.TopTenServerCoded,
         before.StatsServerCoded, before.AccountsScriptCoded},
        {"chat pause only", "CTGamesPause StatPath=S2#", true, false, before.TopTenServerCoded, "S2",
         before.AccountsScriptCoded},
        {"old keeps the address", "WTGamesPatt=old#", true, true, before.TopTenServerCoded, before.StatsServerCoded,
         before.AccountsScriptCoded},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Configuration c = before;
        c.WorldOn = c.ChatOn = false;
        ApplyEndpointDirectory(c, row.directory);
        EXPECT_EQ(c.WorldOn, row.worldOn);
        EXPECT_EQ(c.ChatOn, row.chatOn);
        EXPECT_EQ(c.TopTenServerCoded, row.world);
        EXPECT_EQ(c.StatsServerCoded, row.stats);
        EXPECT_EQ(c.AccountsScriptCoded, row.accounts);
    }
}

TEST(EndpointDirectory, AddressesDecodeWithTheirKeys) {
    const ServiceAddresses a = DecodeServiceAddresses(DefaultConfiguration(kSettings), kSettings);
    EXPECT_EQ(a.WorldScript, DefaultAddresses::WorldScript);
    EXPECT_EQ(a.StatsScript, DefaultAddresses::StatsScript);
    EXPECT_EQ(a.AccountsScript, DefaultAddresses::AccountsScript);
}

}  // namespace
}  // namespace korvel
