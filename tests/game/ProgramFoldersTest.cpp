// Where a copy keeps its files: a copy run from its own writable folder keeps everything there; one
// installed on the system, or run from a folder it cannot write, keeps the player's files in the XDG data
// folder, filled from the delivered files on the first start and never overwritten after.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "game/ProgramFiles.h"
#include "storage/Configuration.h"
#include "storage/Installation.h"
#include "storage/MembersFile.h"
#include "storage/TempFolder.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::PutFile;
using testing::TempFolder;

constexpr uid_t kNobody = 65534;

TEST(ProgramFolders, PlayerDataFolderFollowsXdgDataHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/p", fs::path("/x/data/Korvel/game")},
        {"/x/data/", "/home/p", fs::path("/x/data/Korvel/game")},
        {nullptr, "/home/p", fs::path("/home/p/.local/share/Korvel/game")},
        // Only an absolute XDG_DATA_HOME counts; otherwise the default below HOME holds.
        {"", "/home/p", fs::path("/home/p/.local/share/Korvel/game")},
        {"relative/data", "/home/p", fs::path("/home/p/.local/share/Korvel/game")},
        {nullptr, nullptr, std::nullopt},
        {"relative", "also-relative", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(PlayerDataFolder(c.xdgDataHome, c.home), c.expected);
    }
}

// A root folder holding a program folder "Korvel" with the delivered files (and a photo in "Ava"), an
// installation laid out as bin/ and share/korvel/, and a temporary XDG_DATA_HOME "data".
struct Machine {
    TempFolder root;
    fs::path program = root / "Korvel";
    fs::path bin = root / "usr" / "bin";
    fs::path share = root / "usr" / "share" / "korvel";
    fs::path dataHome = root / "data";
    InstallationSettings installation = DefaultInstallationSettings();

    Machine() {
        // An installation label of its own, to see which Korvel.ini was read.
        installation.InstallationLabel = "PKG";
        for (const fs::path& folder : {program, share}) {
            fs::create_directories(folder / "Ava");
            PutFile(folder / kSettingsFileName, FormatInstallationSettings(installation));
            EXPECT_TRUE(InstallDeliveredFiles(folder).ok());
            PutFile(folder / "Ava" / "Delivered.jpg", "photo");
        }
        fs::create_directories(bin);
        fs::create_directories(dataHome);
    }
    std::optional<fs::path> playerData() const { return PlayerDataFolder(dataHome.c_str(), nullptr); }
    fs::path player() const { return *playerData(); }
};

// Runs `scenario` as a player, for whom a read-only folder is read-only. The superuser writes anywhere: under
// it the scenario runs in a child process that has first given the folders to an ordinary user and become
// that user.
void AsPlayer(const fs::path& root, const fs::path& readOnly, const std::function<void()>& scenario) {
    if (::geteuid() != 0) {
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        scenario();
        fs::permissions(readOnly, fs::perms::owner_all);
        return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(root.c_str(), kNobody, kNobody), 0);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EXIT(
        {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(3);
            scenario();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProgramFolders, AWritableProgramFolderKeepsEverything) {
    Machine machine;
    const ProgramFolders folders = PrepareProgramFolders(machine.program, "../share/korvel", machine.playerData());
    EXPECT_EQ(folders.delivered, machine.program);
    EXPECT_EQ(folders.player, machine.program);
    EXPECT_EQ(folders.problem, "");
    EXPECT_EQ(testing::CountFiles(machine.dataHome), 0) << "nothing goes to the data folder";
}

// The start-up on the folders as the program makes it: the installation settings from the delivered
// folder, the members and history files checked in the player's folder, the settings written there.
void StartAndChangeSettings(const ProgramFolders& folders, int language) {
    ProgramFiles files(folders);
    files.ReadSettings();
    EXPECT_EQ(files.installation().InstallationLabel, "PKG");
    EXPECT_EQ(files.CheckDataFiles(), std::nullopt);
    EXPECT_EQ(files.installationLabel(), "PKG");
    files.settings().Language = language;
    EXPECT_TRUE(files.WriteSettings());
}

TEST(ProgramFolders, AReadOnlyProgramFolderSendsThePlayersFilesToTheDataFolderFilledOnce) {
    Machine machine;
    const std::string deliveredMembers = FileBytes(machine.program / kMembersFileName);
    AsPlayer(machine.root.path(), machine.program, [&machine, &deliveredMembers] {
        const ProgramFolders first = PrepareProgramFolders(machine.program, "../share/korvel", machine.playerData());
        EXPECT_EQ(first.problem, "");
        EXPECT_EQ(first.delivered, machine.program);
        ASSERT_EQ(first.player, machine.player());
        const fs::path player = machine.player();
        EXPECT_EQ(FileBytes(player / kMembersFileName), deliveredMembers);
        EXPECT_EQ(FileBytes(player / kNetHistoryFileName), FileBytes(machine.program / kNetHistoryFileName));
        EXPECT_EQ(FileBytes(player / "Ava" / "Delivered.jpg"), "photo");
        EXPECT_FALSE(fs::exists(player / kSettingsFileName)) << "the installation settings stay where they were";
        EXPECT_EQ(testing::CountFiles(player.parent_path()), 1) << "no temporary folder is left behind";
        StartAndChangeSettings(first, 2);
        EXPECT_FALSE(fs::exists(machine.program / kConfigurationFileName));

        // The player's changes survive the next start: nothing is copied over them again.
        PutFile(player / kMembersFileName, "changed by the games played");
        fs::remove(player / "Ava" / "Delivered.jpg");
        const ProgramFolders second = PrepareProgramFolders(machine.program, "../share/korvel", machine.playerData());
        EXPECT_EQ(second.player, player);
        EXPECT_EQ(second.problem, "");
        EXPECT_EQ(FileBytes(player / kMembersFileName), "changed by the games played");
        EXPECT_FALSE(fs::exists(player / "Ava" / "Delivered.jpg"));
        ProgramFiles files(second);
        files.ReadSettings();
        EXPECT_EQ(files.settings().Language, 2);
    });
}

TEST(ProgramFolders, AnInstalledCopyKeepsThePlayersFilesInTheDataFolder) {
    // The installation may well be writable (installed under the player's home, or by the superuser): its
    // files are still replaced by the next installation, so the player's go to the data folder.
    Machine machine;
    const std::string deliveredMembers = FileBytes(machine.share / kMembersFileName);
    const ProgramFolders first = PrepareProgramFolders(machine.bin, "../share/korvel", machine.playerData());
    EXPECT_EQ(first.problem, "");
    EXPECT_EQ(first.delivered, machine.share);
    ASSERT_EQ(first.player, machine.player());
    StartAndChangeSettings(first, 3);
    EXPECT_TRUE(fs::exists(machine.player() / kConfigurationFileName));
    EXPECT_FALSE(fs::exists(machine.share / kConfigurationFileName));

    // A new installation's files leave the player's alone.
    PutFile(machine.share / kMembersFileName, "a newer installation");
    const ProgramFolders second = PrepareProgramFolders(machine.bin, "../share/korvel", machine.playerData());
    EXPECT_EQ(FileBytes(second.player / kMembersFileName), deliveredMembers);
    ProgramFiles files(second);
    files.ReadSettings();
    EXPECT_EQ(files.settings().Language, 3);
}

TEST(ProgramFolders, AnExecutableWithoutDeliveredFilesKeepsItsOwnFolder) {
    Machine machine;
    // Neither beside it nor where an installation would put them: its start-up reports the members file.
    const ProgramFolders folders = PrepareProgramFolders(machine.bin, "../share/nothing", machine.playerData());
    EXPECT_EQ(folders.delivered, machine.bin);
    EXPECT_EQ(folders.player, machine.bin);
    EXPECT_EQ(folders.problem, "");
    EXPECT_EQ(testing::CountFiles(machine.dataHome), 0);
}

TEST(ProgramFolders, APlayerFolderThatCannotBeMadeIsReportedAndTheDeliveredFilesServe) {
    struct Case {
        const char* what;
        std::function<std::optional<fs::path>(const Machine&)> playerData;
        const char* problem;
    };
    const Case cases[] = {
        {"no data folder", [](const Machine&) { return std::optional<fs::path>(); },
         "No folder for the player's files"},
        {"a file in its way",
         [](const Machine& m) {
             PutFile(m.dataHome / "Korvel", "a file, not a folder");
             return m.playerData();
         },
         "Can`t create"},
        {"a file in its place",
         [](const Machine& m) {
             std::filesystem::create_directories(m.dataHome / "Korvel");
             PutFile(m.dataHome / "Korvel" / "game", "a file, not a folder");
             return m.playerData();
         },
         "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine machine;
        const ProgramFolders folders = PrepareProgramFolders(machine.bin, "../share/korvel", c.playerData(machine));
        EXPECT_EQ(folders.delivered, machine.share);
        EXPECT_EQ(folders.player, machine.share);
        EXPECT_NE(folders.problem.find(c.problem), std::string::npos) << folders.problem;
        EXPECT_NE(folders.problem.find("not kept"), std::string::npos) << folders.problem;
        // The delivered files still pass the start-up's check.
        ProgramFiles files(folders);
        files.ReadSettings();
        EXPECT_EQ(files.CheckDataFiles(), std::nullopt);
    }
}

}  // namespace
}  // namespace korvel
