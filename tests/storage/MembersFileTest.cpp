#include "storage/MembersFile.h"

#include <gtest/gtest.h>

#include "LineEdits.h"
#include "TempFolder.h"
#include "storage/DataFileSeal.h"
#include "storage/InstallationSettings.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

const InstallationSettings kSettings = DefaultInstallationSettings();

TPlayerSlot Member(const std::string& name, int score, int games = 12) {
    TPlayerSlot slot;
    slot.Name = name;
    slot.SetPassword("пw" + std::to_string(games), kSettings);
    slot.Games = games;
    slot.Wins = games / 2;
    slot.Losses = games / 3;
    slot.Draws = games - games / 2 - games / 3;
    slot.Score = score;
    slot.SeriesGames = games % 10;
    slot.SeriesWins = 1;
    slot.SeriesLosses = slot.SeriesGames > 1 ? 1 : 0;
    slot.SeriesScore = 1 - slot.SeriesLosses;
    slot.Rating = 1200 + score;
    slot.ComputerRating = 1200 - score;
    slot.RefreshTexts();
    return slot;
}

LocalClub ClubOf(std::initializer_list<TPlayerSlot> members) {
    LocalClub club = DeliveredLocalClub("STD");
    int i = 1;
    for (const auto& m : members) club.Slots[static_cast<std::size_t>(i++)] = m;
    return club;
}

std::vector<std::string> Names(const LocalClub& club) {
    std::vector<std::string> names;
    for (int i = 1; i <= kMemberCount; ++i) {
        const auto& slot = club.Slots[static_cast<std::size_t>(i)];
        names.push_back(slot.IsEmpty() ? "-" : slot.Name);
    }
    return names;
}

TEST(MembersFile, TheDeliveredFileIsValidAndCarriesTheLabel) {
    const std::string bytes = FormatMembersFile(DeliveredLocalClub("XYZ"));
    const auto lines = SplitLines(bytes);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], std::string(70, '#'));
    EXPECT_EQ(lines[5], "Anna            5");
    EXPECT_EQ(lines[15].substr(0, 5), "|sclb");
    EXPECT_EQ(lines[16].size(), 28u);
    const auto label = VerifyMembersText(bytes);
    ASSERT_TRUE(label.ok()) << label.error();
    EXPECT_EQ(*label, "XYZ");
}

TEST(MembersFile, MembersAndTopTenSurviveTheRoundTrip) {
    LocalClub club = ClubOf({Member("Анна", 40, 123), Member("Bob", -7, 9), Member("Carl Dunne", 0, 0)});
    club.LocalTopTen[0] = {"Ёжик", 10};
    club.LocalTopTen[9] = {"Last", -10};
    const auto read = ParseMembersFile(FormatMembersFile(club), kSettings);
    ASSERT_TRUE(read.ok()) << read.error();
    for (int i = 1; i <= kMemberCount; ++i)
        EXPECT_EQ(read->Slots[static_cast<std::size_t>(i)], club.Slots[static_cast<std::size_t>(i)]) << "slot " << i;
    EXPECT_EQ(read->LocalTopTen, club.LocalTopTen);
    EXPECT_EQ(read->Slots[1].Password, "пw123");
    EXPECT_EQ(read->Slots[1].SeriesGames, 3);
    EXPECT_EQ(FormatMembersFile(*read), FormatMembersFile(club));
}

TEST(MembersFile, MemberLineLayout) {
    const LocalClub club = ClubOf({Member("Bob", -7, 9)});
    const std::string line = SplitLines(FormatMembersFile(club))[0];
    ASSERT_EQ(line.size(), 70u);
    EXPECT_EQ(line.substr(0, 10), "Bob       ");
    EXPECT_EQ(line.substr(10, 10), club.Slots[1].PasswordCoded);
    EXPECT_EQ(line.substr(20), "     9     4     3     2     -7 1 1 0   0 11931207");
}

TEST(MembersFile, SealThenVerifyPassesAndOneChangedByteFails) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.clb";
    const LocalClub club = ClubOf({Member("Анна", 40, 123), Member("Bob", -7, 9)});
    ASSERT_TRUE(WriteMembersFile(path, club).ok());
    ASSERT_TRUE(VerifyMembersFile(path).ok());
    ASSERT_TRUE(SealMembersFile(path).ok());
    const std::string good = testing::FileBytes(path);
    ASSERT_TRUE(VerifyMembersText(good).ok());
    EXPECT_EQ(good, FormatMembersFile(club));

    // Every byte of lines 1..16 and of the sums is covered.
    const std::size_t checkLineStart = good.rfind("\r\n", good.size() - 3) + 2;
    for (std::size_t at = 0; at + 2 < good.size(); ++at) {
        if (good[at] == '\r' || good[at] == '\n') continue;
        if (at >= checkLineStart && at < checkLineStart + 10) continue;  // the characters kept as delivered
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] == '5' ? '6' : '5');
        ASSERT_FALSE(VerifyMembersText(bad).ok()) << "byte " << at;
    }
    // A changed member is accepted again once sealed.
    std::string edited = good;
    edited[0] = 'X';
    testing::PutFile(path, edited);
    EXPECT_FALSE(VerifyMembersFile(path).ok());
    ASSERT_TRUE(SealMembersFile(path).ok());
    EXPECT_TRUE(VerifyMembersFile(path).ok());
}

TEST(MembersFile, CheckSumsCountUnicodeCodesByPosition) {
    // "a" 97, "b" 98; "и" is the byte 0xE8 but counts as U+0438, 1080; "j" 106, "k" 107.
    // All: 97 + 98 + 1080 + 106 + 107; even positions: "b" and "j"; positions divisible by 3: "k".
    EXPECT_EQ(CheckSums({"ab", "\xE8jk"}), "001488000204000107");
    EXPECT_EQ(CheckSums({}), "000000000000000000");
}

TEST(MembersFile, TheFirstTenCharactersOfTheCheckLineAreKept) {
    LocalClub club = DeliveredLocalClub("STD");
    club.CheckLine = "abcdefgNLN000000000000000000";
    const auto label = VerifyMembersText(FormatMembersFile(club));
    ASSERT_TRUE(label.ok()) << label.error();
    EXPECT_EQ(*label, "NLN");
}

TEST(MembersFile, VerificationNamesWhatIsWrong) {
    const std::string good = FormatMembersFile(DeliveredLocalClub("STD"));
    auto lines = SplitLines(good);
    const auto with = [&lines](std::size_t index, const std::string& text) {
        return testing::WithLine(lines, index, text);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"empty", "", "has 0 lines instead of 17"},
        {"truncated", good.substr(0, good.size() / 2), "lines instead of 17"},
        {"short member line", with(2, std::string(69, '#')), "line 3 is shorter than 70"},
        {"short top-ten line", with(7, "Anna           5"), "line 8 is shorter than 17"},
        {"history file's identification", with(15, "|snet Korvel data"), "line 16 does not identify"},
        {"other game", with(15, "}sclb Korvel data"), "line 16 does not identify"},
        {"short check line", with(16, lines[16].substr(0, 27)), "shorter than 28"},
        {"wrong sums", with(16, lines[16].substr(0, 10) + std::string(18, '0')), "check sums do not match"},
        {"non-digit sums", with(16, lines[16].substr(0, 10) + std::string(18, 'x')), "check sums do not match"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = VerifyMembersText(row.bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(row.message), std::string::npos) << result.error();
    }
}

TEST(MembersFile, MissingFileIsReportedByName) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.clb";
    EXPECT_EQ(VerifyMembersFile(path).error(), "Can`t find Korvel.clb");
    EXPECT_EQ(ReadMembersFile(path, kSettings).error(), "Can`t find Korvel.clb");
    EXPECT_FALSE(SealMembersFile(path).ok());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MembersFile, SealingAFileWithTooFewLinesLeavesItAlone) {
    testing::TempFolder folder;
    const auto path = folder / "Korvel.clb";
    testing::PutFile(path, "only\r\nthree\r\nlines\r\n");
    EXPECT_FALSE(SealMembersFile(path).ok());
    EXPECT_EQ(testing::FileBytes(path), "only\r\nthree\r\nlines\r\n");
}

TEST(MembersFile, DamagedFieldsAreRefusedNamingTheLine) {
    const std::string good = FormatMembersFile(ClubOf({Member("Bob", -7, 9), Member("Ann", 3, 4)}));
    const auto changed = [&good](std::size_t line, std::size_t column, const std::string& text) {
        auto lines = SplitLines(good);
        lines[line - 1].replace(column - 1, text.size(), text);
        return JoinLines(lines);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"letter in games", changed(1, 21, "    x9"), "line 1: the number of games is not a number"},
        {"negative wins", changed(2, 27, "    -1"), "line 2: the number of wins is not a number"},
        {"two numbers in a field", changed(1, 45, " 1    7"), "line 1: the score is not a number"},
        {"blank rating", changed(2, 63, "    "), "line 2: the rating is not a number"},
        {"top-ten score", changed(9, 11, "  seven"), "line 9: the series score is not a number"},
        {"short member", good.substr(3), "line 1: a member line is shorter"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ParseMembersFile(row.bytes, kSettings);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(row.message), std::string::npos) << read.error();
    }
}

TEST(MembersTable, TakeOutMovesTheMembersBelowUp) {
    LocalClub club = ClubOf({Member("A", 9), Member("B", 7), Member("C", 5), Member("D", 3), Member("E", 1)});
    ASSERT_TRUE(TakeOutMember(club, 2));
    EXPECT_EQ(club.Slots[kScratchSlot].Name, "B");
    EXPECT_EQ(Names(club), (std::vector<std::string>{"A", "C", "D", "E", "-"}));
    EXPECT_FALSE(TakeOutMember(club, 6));
    EXPECT_FALSE(TakeOutMember(club, 0));
    EXPECT_EQ(Names(club), (std::vector<std::string>{"A", "C", "D", "E", "-"}));
}

TEST(MembersTable, InsertKeepsTheTableOrderedByScore) {
    const struct {
        const char* name;
        int newcomerScore;
        int slot;
        std::vector<std::string> names;
    } rows[] = {
        {"best", 10, 1, {"N", "A", "B", "C", "-"}},
        {"equal to member 3 goes in front", 5, 3, {"A", "B", "N", "C", "-"}},
        {"below all takes the first empty slot", -3, 4, {"A", "B", "C", "N", "-"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LocalClub club = ClubOf({Member("A", 9), Member("B", 7), Member("C", 5)});
        club.Slots[kScratchSlot] = Member("N", row.newcomerScore);
        EXPECT_EQ(InsertMember(club), row.slot);
        EXPECT_EQ(Names(club), row.names);
    }
}

TEST(MembersTable, ASixthPlayerPushesOutSlotFive) {
    LocalClub club = ClubOf({Member("A", 9), Member("B", 7), Member("C", 5), Member("D", 3), Member("E", 1)});
    club.Slots[kScratchSlot] = Member("N", 4);
    EXPECT_EQ(InsertMember(club), 4);
    EXPECT_EQ(Names(club), (std::vector<std::string>{"A", "B", "C", "N", "D"}));
    club.Slots[kScratchSlot] = Member("Z", -100);
    EXPECT_EQ(InsertMember(club), 5);
    EXPECT_EQ(Names(club), (std::vector<std::string>{"A", "B", "C", "N", "Z"}));
}

TEST(MembersTable, AMemberTakenOutAndPutBackFindsHisPlaceByTheNewScore) {
    LocalClub club = ClubOf({Member("A", 9), Member("B", 7), Member("C", 5), Member("D", 3), Member("E", 1)});
    ASSERT_TRUE(TakeOutMember(club, 4));
    club.Slots[kScratchSlot].Score = 8;
    EXPECT_EQ(InsertMember(club), 2);
    EXPECT_EQ(Names(club), (std::vector<std::string>{"A", "D", "B", "C", "E"}));
}

TEST(LocalTopTen, ASeriesEntersInFrontOfTheFirstScoreNotAboveIt) {
    const struct {
        const char* name;
        int seriesScore;
        LocalTopTenOutcome outcome;
    } rows[] = {
        {"best", 9, {1, 1, 9}},
        {"equal to the third", 3, {1, 3, 3}},
        {"equal to the tenth", -4, {1, 10, -4}},
        {"below all", -5, {2, 0, -5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LocalClub club = DeliveredLocalClub("STD");  // scores 5 down to -4
        const auto before = club.LocalTopTen;
        club.Slots[kScratchSlot] = Member("New", 0);
        club.Slots[kScratchSlot].SeriesScore = row.seriesScore;
        const auto outcome = EnterLocalTopTen(club);
        EXPECT_EQ(outcome.answer, row.outcome.answer);
        EXPECT_EQ(outcome.place, row.outcome.place);
        EXPECT_EQ(outcome.score, row.outcome.score);
        if (outcome.answer == 2) {
            EXPECT_EQ(club.LocalTopTen, before);
            continue;
        }
        const auto place = static_cast<std::size_t>(outcome.place - 1);
        EXPECT_EQ(club.LocalTopTen[place], (LocalTopTenEntry{"New", row.seriesScore}));
        for (std::size_t i = 0; i < place; ++i) EXPECT_EQ(club.LocalTopTen[i], before[i]);
        for (std::size_t i = place + 1; i < 10; ++i) EXPECT_EQ(club.LocalTopTen[i], before[i - 1]);
    }
}

}  // namespace
}  // namespace korvel
