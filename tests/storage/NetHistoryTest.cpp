#include "storage/NetHistory.h"

#include <gtest/gtest.h>

#include "LineEdits.h"
#include "TempFolder.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

NetHistoryEntry Entry(const char* own, const char* opponent, int ownWins, int opponentWins, int games) {
    return {false, "01.02.2024", own, opponent, ownWins, opponentWins, games};
}

std::vector<std::string> Opponents(const NetHistory& h) {
    std::vector<std::string> names;
    for (const auto& e : h.Entries)
        if (!e.Empty) names.push_back(e.OpponentName);
    return names;
}

TEST(NetHistory, TheDeliveredFileIsValid) {
    const std::string bytes = FormatNetHistory(DeliveredNetHistory("STD"));
    const auto lines = SplitLines(bytes);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[9], std::string(51, '#'));
    EXPECT_EQ(lines[10].substr(0, 5), "|snet");
    const auto label = VerifyNetText(bytes);
    ASSERT_TRUE(label.ok()) << label.error();
    EXPECT_EQ(*label, "STD");
    // A members file is not a history file, even with valid sums.
    EXPECT_FALSE(
        VerifyNetText(bytes.substr(0, bytes.find("|snet")) + "|sclb" + bytes.substr(bytes.find("|snet") + 5)).ok());
}

TEST(NetHistory, EntriesSurviveTheRoundTripInTheirLayout) {
    NetHistory h = DeliveredNetHistory("STD");
    h.Entries[0] = Entry("Иван", "Bob", 12, 3, 20);
    h.Entries[1] = Entry("Ann", "Пётр", 0, 0, 1);
    const std::string bytes = FormatNetHistory(h);
    EXPECT_EQ(SplitLines(bytes)[0], "01.02.2024\xC8\xE2\xE0\xED      Bob            12      3     20");
    const auto read = ParseNetHistory(bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->Entries, h.Entries);
    EXPECT_TRUE(VerifyNetText(bytes).ok());
}

TEST(NetHistory, RecordingCountsTheResult) {
    const struct {
        int result;
        int ownWins, opponentWins;
    } rows[] = {{1, 0, 1}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        NetHistory h = DeliveredNetHistory("STD");
        ASSERT_TRUE(RecordNetResult(h, "Ann", "Bob", row.result, "05.03.2024"));
        EXPECT_EQ(h.Entries[0], (NetHistoryEntry{false, "05.03.2024", "Ann", "Bob", row.ownWins, row.opponentWins, 1}));
    }
    NetHistory h = DeliveredNetHistory("STD");
    EXPECT_FALSE(RecordNetResult(h, "Ann", "Bob", 0, "05.03.2024"));
    EXPECT_FALSE(RecordNetResult(h, "Ann", "Bob", 5, "05.03.2024"));
    EXPECT_TRUE(h.Entries[0].Empty);
}

TEST(NetHistory, TheSamePairInEitherOrderKeepsOneEntry) {
    NetHistory h = DeliveredNetHistory("STD");
    h.Entries[0] = Entry("Ann", "Carl", 1, 1, 2);
    h.Entries[1] = Entry("Bob", "Ann", 4, 2, 7);  // Bob hosted the earlier games
    h.Entries[2] = Entry("Ann", "Dora", 0, 0, 1);
    ASSERT_TRUE(RecordNetResult(h, "Ann", "Bob", 2, "06.03.2024"));
    EXPECT_EQ(h.Entries[0], (NetHistoryEntry{false, "06.03.2024", "Ann", "Bob", 3, 4, 8}));
    EXPECT_EQ(Opponents(h), (std::vector<std::string>{"Bob", "Carl", "Dora"}));
    ASSERT_TRUE(RecordNetResult(h, "Ann", "Dora", 1, "07.03.2024"));
    EXPECT_EQ(h.Entries[0], (NetHistoryEntry{false, "07.03.2024", "Ann", "Dora", 0, 1, 2}));
    EXPECT_EQ(Opponents(h), (std::vector<std::string>{"Dora", "Bob", "Carl"}));
    // Names are compared as the file holds them: cut and padded to 10 characters.
    ASSERT_TRUE(RecordNetResult(h, "Ann ", "Dora Extraordinary", 3, "08.03.2024"));
    EXPECT_EQ(Opponents(h), (std::vector<std::string>{"Dora Extra", "Dora", "Bob", "Carl"}));
    ASSERT_TRUE(RecordNetResult(h, "Ann", "Dora Extra", 3, "08.03.2024"));
    EXPECT_EQ(Opponents(h).size(), 4u);
}

TEST(NetHistory, AnEleventhOpponentPushesOutTheOldest) {
    NetHistory h = DeliveredNetHistory("STD");
    for (int i = 0; i < 11; ++i) {
        std::string opponent(1, 'P');
        opponent += std::to_string(i);
        ASSERT_TRUE(RecordNetResult(h, "Me", opponent, 2, "01.01.2025"));
    }
    const auto names = Opponents(h);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "P10");
    EXPECT_EQ(names.back(), "P1");
}

TEST(NetHistory, WriteSealsAndOneChangedByteFails) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.net";
    NetHistory h = DeliveredNetHistory("STD");
    ASSERT_TRUE(RecordNetResult(h, "Ann", "Bob", 2, "05.03.2024"));
    ASSERT_TRUE(WriteNetHistory(path, h).ok());
    ASSERT_TRUE(VerifyNetFile(path).ok());
    ASSERT_TRUE(SealNetFile(path).ok());
    const std::string good = testing::FileBytes(path);
    EXPECT_EQ(good, FormatNetHistory(h));
    for (std::size_t at : {std::size_t{0}, std::size_t{15}, std::size_t{50}, good.find("|snet") + 3, good.size() - 3}) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] == '1' ? '2' : '1');
        EXPECT_FALSE(VerifyNetText(bad).ok()) << "byte " << at;
    }
    const auto read = ReadNetHistory(path);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->Entries, h.Entries);
}

TEST(NetHistory, DamagedEntriesAreRefusedNamingTheLine) {
    NetHistory h = DeliveredNetHistory("STD");
    h.Entries[3] = Entry("Ann", "Bob", 1, 2, 3);
    auto lines = SplitLines(FormatNetHistory(h));
    const auto with = [&lines](std::size_t index, const std::string& text) {
        return testing::WithLine(lines, index, text);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"too few lines", JoinLines({lines.begin(), lines.begin() + 11}), "11 lines instead of 12"},
        {"short entry", with(3, lines[3].substr(0, 50)), "line 4: an entry is shorter than 51"},
        {"letters in wins", with(3, lines[3].substr(0, 30) + "   one" + lines[3].substr(36)),
         "line 4: the player's wins"},
        {"negative games", with(3, lines[3].substr(0, 44) + "     -3"), "line 4: the number of games"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ParseNetHistory(row.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(row.message), std::string::npos) << read.error();
    }
}

}  // namespace
}  // namespace korvel
