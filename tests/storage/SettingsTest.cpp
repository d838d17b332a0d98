#include "storage/Settings.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "storage/InstallationSettings.h"
#include "storage/ViewSettings.h"

namespace korvel {
namespace {

const InstallationSettings kInstallation = DefaultInstallationSettings();

TEST(Settings, AFolderWithoutConfigurationIsAFreshInstallation) {
    testing::TempFolder folder;
    const Settings read = ReadSettings(folder.path(), kInstallation);
    Settings expected = DefaultSettings(kInstallation);
    expected.LaunchNoticeSent = false;
    expected.StatsVoted = false;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.StatsServerCoded, kInstallation.StatsScriptCoded);
    EXPECT_EQ(testing::CountFiles(folder.path()), 0) << "reading writes nothing";
}

TEST(Settings, BothFilesReadBackAsWritten) {
    testing::TempFolder folder;
    Settings s = DefaultSettings(kInstallation);
    s.Language = 3;
    s.BoardStyle = 12;
    s.PieceSet = 2;
    s.LevelSetting = 11;
    s.FirstMoveSetting = 1;
    s.RainOn = true;
    s.PlayerName = "Пётр";
    s.ShowOpponentMove = false;
    s.VoiceAvailable = false;
    ASSERT_TRUE(WriteSettings(folder.path(), s).ok());
    // The display setting has its own file and is written only when asked for.
    EXPECT_TRUE(LoadViewSettings(folder / kViewSettingsFileName).ShowOpponentMove);
    ASSERT_TRUE(WriteViewSettings(folder.path(), s).ok());
    EXPECT_EQ(testing::CountFiles(folder.path()), 2);

    const Settings read = ReadSettings(folder.path(), kInstallation);
    EXPECT_EQ(static_cast<const Configuration&>(read), static_cast<const Configuration&>(s));
    EXPECT_FALSE(read.ShowOpponentMove);
    // Whether the spoken squares can be read is found again by every start, never stored.
    EXPECT_TRUE(read.VoiceAvailable);
}

}  // namespace
}  // namespace korvel
