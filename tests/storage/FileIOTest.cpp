#include "storage/FileIO.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "TempFolder.h"

namespace korvel {
namespace {

TEST(FileIO, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.cfg";
    ASSERT_TRUE(WriteFileAtomically(path, std::string(5000, 'a')).ok());
    ASSERT_TRUE(WriteFileAtomically(path, "short").ok());
    EXPECT_EQ(testing::FileBytes(path), "short");
    EXPECT_EQ(testing::CountFiles(folder.path()), 1);
    const auto read = ReadFileBytes(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, "short");
}

TEST(FileIO, WriteKeepsThePermissionsOfTheFileItReplaces) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.clb";
    testing::PutFile(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FileIO, FailedWritesAreReportedAndChangeNothing) {
    testing::TempFolder folder;
    testing::PutFile(folder / "plain file", "x");
    std::filesystem::create_directory(folder / "a folder");
    const struct {
        const char* name;
        std::filesystem::path path;
    } rows[] = {
        {"missing folder", folder / "missing" / "Korvel.cfg"},
        {"a file where the folder should be", folder / "plain file" / "Korvel.cfg"},
        {"a folder in the file's place", folder / "a folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = WriteFileAtomically(row.path, "data");
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find("Can`t write"), std::string::npos) << result.error();
        EXPECT_EQ(testing::CountFiles(folder.path()), 2);
        EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
    }
}

TEST(FileIO, WriteIntoAReadOnlyFolderIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
    testing::TempFolder folder;
    testing::PutFile(folder / "Korvel.cfg", "old");
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto result = WriteFileAtomically(folder / "Korvel.cfg", "new");
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(testing::FileBytes(folder / "Korvel.cfg"), "old");
}

// A full disk, imitated by a file-size limit in a child process: the write fails part of the way, the old
// file stays whole and the partial temporary file is removed.
TEST(FileIO, AWriteCutShortLeavesTheOldFileWhole) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.clb";
    const std::string old(300, 'o');
    testing::PutFile(path, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = WriteFileAtomically(path, std::string(5000, 'n'));
        ::_exit(!result.ok() && result.error().find("Can`t write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-short write was not reported";
    EXPECT_EQ(testing::FileBytes(path), old);
    EXPECT_EQ(testing::CountFiles(folder.path()), 1);
}

TEST(FileIO, CreateNeverReplacesAnExistingFile) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.net";
    const auto first = CreateFileAtomically(path, "first");
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(*first);
    const auto second = CreateFileAtomically(path, "second");
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(*second);
    EXPECT_EQ(testing::FileBytes(path), "first");
    EXPECT_EQ(testing::CountFiles(folder.path()), 1);
}

TEST(FileIO, ReadingReportsMissingFoldersAndOversizedFiles) {
    testing::TempFolder folder;
    EXPECT_EQ(ReadFileBytes(folder / "Korvel.net").error(), "Can`t find Korvel.net");
    EXPECT_FALSE(ReadFileBytes(folder.path()).ok());
    testing::PutFile(folder / "big", std::string(2000, 'b'));
    EXPECT_FALSE(ReadFileBytes(folder / "big", 1000).ok());
    EXPECT_TRUE(ReadFileBytes(folder / "big", 2000).ok());
}

}  // namespace
}  // namespace korvel
