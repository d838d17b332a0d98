#include "storage/InstallationSettings.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace korvel {
namespace {

TEST(InstallationSettings, MissingFileGivesTheDefaults) {
    testing::TempFolder folder;
    const SettingsRead read = ReadInstallationSettings(folder / "Korvel.ini");
    EXPECT_FALSE(read.fileFound);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(FormatInstallationSettings(read.settings), FormatInstallationSettings(DefaultInstallationSettings()));
}

TEST(InstallationSettings, DefaultAddressesDecodeToTheLocalClubServer) {
    const InstallationSettings s = DefaultInstallationSettings();
    const struct {
        const std::string& coded;
        std::uint16_t key;
        std::string_view plain;
    } rows[] = {
        {s.WorldScriptCoded, s.AddressKey, DefaultAddresses::WorldScript},
        {s.StatsScriptCoded, s.AddressKey, DefaultAddresses::StatsScript},
        {s.AccountsScriptCoded, s.ClubKey, DefaultAddresses::AccountsScript},
        {s.EndpointDirectoryCoded, s.AddressKey, DefaultAddresses::EndpointDirectory},
        {s.PhotoUploadScriptCoded, s.AddressKey, DefaultAddresses::PhotoUploadScript},
        {s.PhotoFolderCoded, s.AddressKey, DefaultAddresses::PhotoFolder},
        {s.TopUpPageCoded, s.AddressKey, DefaultAddresses::TopUpPage},
        {s.PublicAddressCoded, s.AddressKey, DefaultAddresses::PublicAddress},
        {s.ClubSiteCoded, s.AddressKey, DefaultAddresses::ClubSite},
        {s.RouterHelpCoded, s.AddressKey, DefaultAddresses::RouterHelp},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.plain);
        EXPECT_FALSE(row.coded.empty());
        EXPECT_EQ(row.coded.find("127"), std::string::npos);
        EXPECT_EQ(DecodeWithKey(row.coded, row.key, s), row.plain);
    }
}

TEST(InstallationSettings, FormattedSettingsReadBackTheSame) {
    InstallationSettings s = DefaultInstallationSettings();
    s.AddressKey = 1;
    s.ClubKey = 65535;
    s.MemberKey = 0;
    s.ParticipantKey = 4242;
    s.Cipher = {3, 5};
    s.WorldScriptCoded = EncodeWithKey("http://club.example/world", s.AddressKey, s);
    s.InstallationLabel = "DEV";
    s.LaunchNoticeOffLabel = "DEV";
    s.ClientIdString = "Korvel test client";
    s.GamePrefix = "melk6";
    const SettingsRead read = ParseInstallationSettings(FormatInstallationSettings(s));
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(FormatInstallationSettings(read.settings), FormatInstallationSettings(s));
    EXPECT_EQ(DecodeWithKey(read.settings.WorldScriptCoded, 1, read.settings), "http://club.example/world");
    EXPECT_EQ(read.settings.ParticipantKey, 4242);
}

TEST(InstallationSettings, AddressesLeftOutAreCodedWithTheKeysOfTheFile) {
    const SettingsRead read = ParseInstallationSettings("AddressKey=777\nCipherMultiplier=12345\n");
    EXPECT_EQ(read.settings.AddressKey, 777);
    EXPECT_EQ(DecodeWithKey(read.settings.StatsScriptCoded, 777, read.settings), DefaultAddresses::StatsScript);
}

TEST(InstallationSettings, BadLinesAreReportedAndKeepTheirDefaults) {
    const std::string text =
        "# comment\n"
        "\n"
        "  AddressKey = 100  \r\n"
        "ClubKey=70000\n"
        "MemberKey=12a\n"
        "NoEquals\n"
        "Colour=blue\n"
        "InstallationLabel=LONGER\n"
        "WorldScriptCoded=not coded!\n"
        "AddressKey=200\n";
    const SettingsRead read = ParseInstallationSettings(text);
    const InstallationSettings defaults = DefaultInstallationSettings();
    EXPECT_EQ(read.settings.AddressKey, 200);
    EXPECT_EQ(read.settings.ClubKey, defaults.ClubKey);
    EXPECT_EQ(read.settings.MemberKey, defaults.MemberKey);
    EXPECT_EQ(read.settings.InstallationLabel, defaults.InstallationLabel);
    EXPECT_EQ(DecodeWithKey(read.settings.WorldScriptCoded, 200, read.settings), DefaultAddresses::WorldScript);
    ASSERT_EQ(read.problems.size(), 7u);
    const char* lines[] = {"line 4:", "line 5:", "line 6:", "line 7:", "line 8:", "line 9:", "line 10:"};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NE(read.problems[i].find(lines[i]), std::string::npos) << read.problems[i];
}

}  // namespace
}  // namespace korvel
