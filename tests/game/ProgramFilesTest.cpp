// The program folder's files as the program's start owns them: the settings read over the installation's
// settings before any window exists, the start-up's check of the members and network history files, and
// the tournament that takes the members read by it.

#include <gtest/gtest.h>

#include "game/LocalTournament.h"
#include "game/ProgramFiles.h"
#include "storage/Installation.h"
#include "storage/TempFolder.h"

namespace korvel {
namespace {

using testing::TempFolder;

// A folder with the files the program is delivered with.
struct DeliveredFolder {
    TempFolder folder;
    DeliveredFolder() { EXPECT_TRUE(InstallDeliveredFiles(folder.path()).ok()); }
};

TEST(ProgramFiles, SettingsReadOverTheInstallationsSettings) {
    TempFolder folder;
    InstallationSettings installation = DefaultInstallationSettings();
    const std::string stats = EncodeWithKey("http://127.0.0.1:9999/club/stats", installation.AddressKey, installation);
    installation.StatsScriptCoded = stats;
    testing::PutFile(folder / kSettingsFileName, FormatInstallationSettings(installation));
    ProgramFiles files(folder.path());
    EXPECT_FALSE(files.settingsRead());
    files.ReadSettings();
    ASSERT_TRUE(files.settingsRead());
    EXPECT_EQ(files.installation().StatsScriptCoded, stats);
    // No configuration yet: the installation's address, a start not yet announced and no vote given.
    EXPECT_EQ(files.settings().StatsServerCoded, stats);
    EXPECT_FALSE(files.settings().LaunchNoticeSent);
    EXPECT_FALSE(files.settings().StatsVoted);
    EXPECT_EQ(testing::CountFiles(folder.path()), 1) << "reading writes nothing";

    files.settings().Language = 2;
    files.settings().ShowOpponentMove = false;
    ASSERT_TRUE(files.WriteSettings());
    ASSERT_TRUE(files.WriteViewSettings());
    ProgramFiles next(folder.path());
    next.ReadSettings();
    EXPECT_EQ(next.settings().Language, 2);
    EXPECT_FALSE(next.settings().ShowOpponentMove);
    EXPECT_EQ(next.settings().StatsServerCoded, stats);
}

TEST(ProgramFiles, ASettingsFileThatCannotBeWrittenIsReported) {
    TempFolder folder;
    ProgramFiles files(folder.path() / "missing-folder");
    EXPECT_FALSE(files.WriteSettings());
    EXPECT_FALSE(files.WriteViewSettings());
}

TEST(ProgramFiles, DeliveredDataFilesPassTheCheck) {
    DeliveredFolder delivered;
    ProgramFiles files(delivered.folder.path());
    files.ReadSettings();
    EXPECT_EQ(files.CheckDataFiles(), std::nullopt);
    EXPECT_FALSE(files.installationLabel().empty());
    // The members read by the check are the tournament's: nothing is read again.
    EXPECT_TRUE(files.tournament().loaded());
    EXPECT_EQ(files.tournament().membersFile(), delivered.folder / kMembersFileName);
}

TEST(ProgramFiles, TheFirstFileFailingItsCheckIsNamed) {
    const struct {
        const char* name;
        std::string_view file;
        bool remove;
    } rows[] = {{"members damaged", kMembersFileName, false},
                {"members missing", kMembersFileName, true},
                {"history damaged", kNetHistoryFileName, false},
                {"history missing", kNetHistoryFileName, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DeliveredFolder delivered;
        const auto path = delivered.folder / row.file;
        if (row.remove) {
            std::filesystem::remove(path);
        } else {
            std::string bytes = testing::FileBytes(path);
            ASSERT_FALSE(bytes.empty());
            bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == '7' ? '8' : '7';
            testing::PutFile(path, bytes);
        }
        ProgramFiles files(delivered.folder.path());
        files.ReadSettings();
        EXPECT_EQ(files.CheckDataFiles(), std::optional<std::string_view>(row.file));
    }
}

}  // namespace
}  // namespace korvel
