#include "storage/Installation.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "storage/NetHistory.h"

namespace korvel {
namespace {

std::string LabelOrError(const Result<std::string>& verified) {
    return verified.ok() ? verified.value() : verified.error();
}

TEST(Installation, InstallsValidFilesAndKeepsThemOnTheNextInstall) {
    testing::TempFolder folder;
    const auto program = folder / "dist" / "Korvel";
    const auto first = InstallDeliveredFiles(program);
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_EQ(first->created, (std::vector<std::string>{"Korvel.ini", "Korvel.clb", "Korvel.net"}));

    const SettingsRead settings = ReadInstallationSettings(program / "Korvel.ini");
    EXPECT_TRUE(settings.fileFound);
    EXPECT_TRUE(settings.problems.empty());
    EXPECT_EQ(LabelOrError(VerifyMembersFile(program / "Korvel.clb")), settings.settings.InstallationLabel);
    EXPECT_EQ(LabelOrError(VerifyNetFile(program / "Korvel.net")), settings.settings.InstallationLabel);
    EXPECT_TRUE(SendsLaunchNotice(settings.settings.InstallationLabel, settings.settings));
    const auto club = ReadMembersFile(program / "Korvel.clb", settings.settings);
    ASSERT_TRUE(club.ok()) << club.error();
    for (int i = 1; i <= kMemberCount; ++i) EXPECT_TRUE(club->Slots[static_cast<std::size_t>(i)].IsEmpty());

    // The player's data and an edited Korvel.ini survive installing again.
    LocalClub changed = *club;
    changed.Slots[1] = TPlayerSlot{};
    changed.Slots[1].Name = "Anna";
    ASSERT_TRUE(WriteMembersFile(program / "Korvel.clb", changed).ok());
    testing::PutFile(program / "Korvel.ini", "InstallationLabel=DEV\n");
    const std::string members = testing::FileBytes(program / "Korvel.clb");
    const std::string history = testing::FileBytes(program / "Korvel.net");
    const auto second = InstallDeliveredFiles(program);
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_TRUE(second->created.empty());
    EXPECT_EQ(second->kept.size(), 3u);
    EXPECT_EQ(testing::FileBytes(program / "Korvel.clb"), members);
    EXPECT_EQ(testing::FileBytes(program / "Korvel.net"), history);
    EXPECT_EQ(testing::FileBytes(program / "Korvel.ini"), "InstallationLabel=DEV\n");
}

TEST(Installation, ALabelFromTheSettingsGoesIntoNewDataFiles) {
    testing::TempFolder folder;
    testing::PutFile(folder / "Korvel.ini", "InstallationLabel=DEV\nbroken line\n");
    const auto report = InstallDeliveredFiles(folder.path());
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_EQ(report->settingsProblems.size(), 1u);
    EXPECT_EQ(LabelOrError(VerifyMembersFile(folder / "Korvel.clb")), "DEV");
    EXPECT_EQ(LabelOrError(VerifyNetFile(folder / "Korvel.net")), "DEV");
}

TEST(Installation, TheLaunchNoticeLabelSwitchesTheNoticeOff) {
    InstallationSettings settings = DefaultInstallationSettings();
    settings.LaunchNoticeOffLabel = "DEV";
    EXPECT_FALSE(SendsLaunchNotice("DEV", settings));
    EXPECT_TRUE(SendsLaunchNotice("STD", settings));
    EXPECT_TRUE(SendsLaunchNotice("dev", settings));
}

TEST(Installation, AFolderThatCannotBeMadeIsReported) {
    testing::TempFolder folder;
    testing::PutFile(folder / "file", "x");
    EXPECT_FALSE(InstallDeliveredFiles(folder / "file" / "Korvel").ok());
}

}  // namespace
}  // namespace korvel
