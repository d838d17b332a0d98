#include "game/NetResult.h"

#include <gtest/gtest.h>

#include "storage/TempFolder.h"

namespace korvel {
namespace {

GameState Played(const char* own, const char* opponent) {
    GameState s;
    s.NetGame = true;
    s.GameSlot = kNewMemberSlot;
    s.OwnName = own;
    s.OpponentName = opponent;
    s.history.Reset({"16.12.2026", "20:00", std::string(own) + "/" + opponent, " "});
    return s;
}

TEST(NetResultTest, BothCopiesRecordTheGameFromTheirSide) {
    testing::TempFolder folder;
    const auto hostFile = folder / "host.net", guestFile = folder / "guest.net";
    NetHistory host = DeliveredNetHistory("STD"), guest = DeliveredNetHistory("STD");
    ASSERT_TRUE(WriteNetHistory(hostFile, host));
    ASSERT_TRUE(WriteNetHistory(guestFile, guest));

    ASSERT_TRUE(RecordNetGame(hostFile, host, Played("Host1", "Guest2"), ResultWon));
    ASSERT_TRUE(RecordNetGame(guestFile, guest, Played("Guest2", "Host1"), ResultLost));
    ASSERT_TRUE(RecordNetGame(hostFile, host, Played("Host1", "Guest2"), ResultDraw));
    ASSERT_TRUE(RecordNetGame(guestFile, guest, Played("Guest2", "Host1"), ResultDraw));

    for (const auto& [file, own, wins, losses] :
         {std::tuple{hostFile, "Host1", 1, 0}, std::tuple{guestFile, "Guest2", 0, 1}}) {
        // The file passes the start-up check and reads back as kept in memory.
        ASSERT_TRUE(VerifyNetFile(file));
        const auto read = ReadNetHistory(file);
        ASSERT_TRUE(read);
        const NetHistoryEntry& top = read->Entries[0];
        EXPECT_EQ(top.OwnName, own);
        EXPECT_EQ(top.Date, "16.12.2026");
        EXPECT_EQ(top.OwnWins, wins);
        EXPECT_EQ(top.OpponentWins, losses);
        EXPECT_EQ(top.Games, 2);
        EXPECT_TRUE(read->Entries[1].Empty);
    }
    EXPECT_EQ(host.Entries[0].Games, 2);
}

TEST(NetResultTest, AFailedWriteLeavesTheMemoryCopy) {
    testing::TempFolder folder;
    NetHistory history = DeliveredNetHistory("STD");
    const auto missingFolder = folder / "gone" / "Korvel.net";
    EXPECT_FALSE(RecordNetGame(missingFolder, history, Played("A", "B"), ResultWon));
    EXPECT_TRUE(history.Entries[0].Empty);
    // A game without a result to count changes nothing.
    EXPECT_TRUE(RecordNetGame(folder / "x.net", history, Played("A", "B"), ResultAbandoned));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.net"));
}

}  // namespace
}  // namespace korvel
