#include "storage/SavedGame.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace korvel {
namespace {

const std::string kInitialComputerFirst =
    "01010101\r\n10101010\r\n01010101\r\n00000000\r\n00000000\r\n20202020\r\n02020202\r\n20202020\r\n1\r\n";

Board Initial() {
    Board b;
    SetInitialPosition(b);
    return b;
}

Board Middlegame() {
    Board b = Board::Cleared();
    b.at(3, 4) = TopKing;
    b.at(5, 6) = TopMan;
    b.at(6, 9) = BottomMan;
    b.at(8, 5) = BottomKing;
    b.at(10, 3) = BottomMan;
    return b;
}

TEST(SavedGame, TheInitialPositionWithTheComputerFirstIsWrittenByteForByte) {
    EXPECT_EQ(FormatSavedGame(Initial(), 1), kInitialComputerFirst);
    const auto read = ParseSavedGame(kInitialComputerFirst);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->board, Initial());
    EXPECT_EQ(read->FirstSide, 1);
}

TEST(SavedGame, BothFirstSidesSurviveSaveAndLoad) {
    testing::TempFolder folder;
    for (int firstSide : {1, 2}) {
        SCOPED_TRACE(firstSide);
        const auto path = folder / "Game1.vlm";
        ASSERT_TRUE(SaveGame(path, Middlegame(), firstSide).ok());
        const auto read = LoadGame(path);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->board, Middlegame());
        EXPECT_EQ(read->FirstSide, firstSide);
    }
}

TEST(SavedGame, LineNineIsLenient) {
    const std::string board = kInitialComputerFirst.substr(0, kInitialComputerFirst.size() - 3);
    const struct {
        const char* line9;
        int firstSide;
    } rows[] = {{"1\r\n", 1}, {"1", 1}, {"1\n", 1}, {"2\r\n", 2}, {"0\r\n", 2}, {"\r\n", 2}, {"1 \r\n", 2}, {"x", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line9);
        const auto read = ParseSavedGame(board + row.line9);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->FirstSide, row.firstSide);
    }
    // Unix line ends and lines after the ninth are accepted too.
    EXPECT_TRUE(
        ParseSavedGame("01010101\n10101010\n01010101\n00000000\n00000000\n20202020\n02020202\n20202020\n1\nmore\n")
            .ok());
}

TEST(SavedGame, MalformedFilesAreRefusedNamingTheProblem) {
    const auto replaceLine = [](int line, const std::string& text) {
        std::string s = kInitialComputerFirst;
        const std::size_t at = static_cast<std::size_t>(line - 1) * 10;
        return s.replace(at, 8, text);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"empty", "", "fewer than nine lines"},
        {"eight lines", kInitialComputerFirst.substr(0, 80), "fewer than nine lines"},
        {"short line", replaceLine(3, "0101010"), "Line 3 of the saved game is not 8 characters long"},
        {"long line", replaceLine(8, "202020200"), "Line 8 of the saved game is not 8 characters long"},
        {"digit 5", replaceLine(2, "10105010"), "Line 2 of the saved game, character 5, is not a digit from 0 to 4"},
        {"letter", replaceLine(1, "0101010x"), "character 8, is not a digit"},
        {"off-board code 9", replaceLine(4, "90000000"), "character 1, is not a digit"},
        {"light square", replaceLine(4, "01000000"),
         "Line 4 of the saved game, character 2, puts a piece on a light square"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ParseSavedGame(row.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(row.message), std::string::npos) << read.error();
    }
}

TEST(SavedGame, LoadingAMissingFileSaysSo) {
    testing::TempFolder folder;
    const auto read = LoadGame(folder / "Game1.vlm");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "Can`t find Game1.vlm");
}

TEST(SavedGame, HistoryIsWrittenInWindows1251LineByLine) {
    testing::TempFolder folder;
    const std::vector<std::string> lines = {"05.03.2024", "14:07", "Вы/Компьютер", " ", "01. C3:D4 F6:E5", "02. ..."};
    ASSERT_TRUE(SaveHistory(folder / "Game1.txt", lines).ok());
    EXPECT_EQ(
        testing::FileBytes(folder / "Game1.txt"),
        "05.03.2024\r\n14:07\r\n\xC2\xFB/\xCA\xEE\xEC\xEF\xFC\xFE\xF2\xE5\xF0\r\n \r\n01. C3:D4 F6:E5\r\n02. ...\r\n");
}

}  // namespace
}  // namespace korvel
