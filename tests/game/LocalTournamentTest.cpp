// The tournament against the computer without windows: the member checks of the connection window, who
// moves first, the scoring of a finished game in the members file, the local top ten, leaving a running
// game, and that every image of the members file ever written is valid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LocalTournament.h"
#include "storage/FileIO.h"
#include "storage/TempFolder.h"
#include "support/Members.h"

namespace korvel {
namespace {

using testing::TempFolder;

const InstallationSettings kSettings = DefaultInstallationSettings();

using testing::Member;

// Records what the end of a game and leaving a game owe.
struct RecordingServices {
    std::vector<GameCounters> counters;
    std::vector<int> rated;
    std::vector<int> netResults;
    std::vector<int> worldScores;
    TournamentFinish Take(TournamentFinish out) {
        counters.push_back(out.counters);
        if (out.ratedSlot != 0) rated.push_back(out.ratedSlot);
        if (out.netResult) netResults.push_back(*out.netResult);
        if (out.worldSubmission) {
            EXPECT_EQ(out.worldSubmission->place, -1);
            worldScores.push_back(out.worldSubmission->score);
        }
        return out;
    }
    Result<> Leave(LeaveOwes owes) {
        if (owes.netResult) netResults.push_back(*owes.netResult);
        return owes.written;
    }
};

// A member confirmed in the connection window as the game of `s`'s slot, his names then in the game's state.
MemberEntry Confirm(LocalTournament& t, GameState& s, std::string_view name, std::string_view password,
                    std::string_view again) {
    GameSetup setup;
    setup.GameSlot = s.GameSlot;
    const MemberEntry entry = t.ConfirmMember(setup, name, password, again, "Computer");
    s.OwnName = setup.OwnName;
    s.OpponentName = setup.OpponentName;
    return entry;
}

// A members file in a temporary folder with the given members, loaded; every image written is kept.
struct Club {
    TempFolder folder;
    LocalTournament t{folder / "Korvel.clb", kSettings};
    std::vector<std::string> images;

    explicit Club(std::initializer_list<TPlayerSlot> members = {}) {
        LocalClub club = DeliveredLocalClub("STD");
        int i = 1;
        for (const auto& m : members) club.Slots[static_cast<std::size_t>(i++)] = m;
        EXPECT_TRUE(WriteMembersFile(folder / "Korvel.clb", club).ok());
        EXPECT_TRUE(t.Load().ok());
        t.setWriter([this](const std::filesystem::path& path, std::string_view bytes) {
            images.emplace_back(bytes);
            return WriteFileAtomically(path, bytes);
        });
    }
    LocalClub OnDisk() const { return *ReadMembersFile(folder / "Korvel.clb", kSettings); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        const LocalClub club = OnDisk();
        for (int i = 1; i <= kMemberCount; ++i) {
            const auto& p = club.Slots[static_cast<std::size_t>(i)];
            names.push_back(p.IsEmpty() ? "-" : p.Name);
        }
        return names;
    }
    // Plays one game of `slot` to `result` through the tournament steps of the end of a game.
    TournamentFinish Play(GameState& s, int slot, int result, RecordingServices& services) {
        s.NetGame = false;
        s.GameSlot = slot;
        t.PrepareStart(s);
        s.GameResult = result;
        return services.Take(t.FinishGame(s));
    }
};

TEST(LocalTournament, MemberChecksOfTheConnectionWindow) {
    Club c({Member("Olga", "abc", 2, 4)});
    GameSetup s;
    s.GameSlot = 1;
    EXPECT_EQ(c.t.ConfirmMember(s, "Olga", "abd", "", "Computer"), MemberEntry::WrongPassword);
    EXPECT_EQ(c.t.ConfirmMember(s, "Olga", "abc  x", "", "Computer"), MemberEntry::WrongPassword);
    EXPECT_TRUE(s.OwnName.empty());
    EXPECT_EQ(c.t.ConfirmMember(s, "", "abc", "", "Computer"), MemberEntry::EmptyName);
    // The typed password is padded to five characters before it is compared.
    EXPECT_EQ(c.t.ConfirmMember(s, "Olga", "abc", "", "Computer"), MemberEntry::Accepted);
    EXPECT_EQ(s.OwnName, "Olga");
    EXPECT_EQ(s.OpponentName, "Computer");

    // A new member: both passwords must agree; slot 6 is cleared of whoever was moved through it last.
    c.t.club().Slots[kScratchSlot] = Member("Old", "x", 9, 19);
    s.GameSlot = kNewMemberSlot;
    EXPECT_EQ(c.t.ConfirmMember(s, "Пётр Великий", "12345", "12354", "Компьютер"), MemberEntry::PasswordsDiffer);
    EXPECT_EQ(c.t.slot(kScratchSlot).Name, "Old");
    EXPECT_EQ(c.t.ConfirmMember(s, "Пётр Великий", "123", "123", "Компьютер"), MemberEntry::Accepted);
    const TPlayerSlot& fresh = c.t.slot(kScratchSlot);
    EXPECT_EQ(fresh.Name, "Пётр Велик");  // ten characters, not ten bytes
    EXPECT_EQ(s.OwnName, "Пётр Велик");
    EXPECT_EQ(fresh.Password, "123  ");
    EXPECT_EQ(fresh.Games, 0);
    EXPECT_EQ(fresh.Score, 0);
    EXPECT_EQ(fresh.GamesText, "     0");
    EXPECT_EQ(fresh.SeriesScoreText, "   0");
    // An empty password is five spaces, and it matches an empty password typed later.
    EXPECT_EQ(c.t.ConfirmMember(s, "Ann", "", "", "Computer"), MemberEntry::Accepted);
    EXPECT_EQ(c.t.slot(kScratchSlot).Password, "     ");
}

TEST(LocalTournament, FirstMoveAlternatesAndNewMembersStartAt1200) {
    Club c({Member("Even", "a", 0, 4), Member("Odd", "b", 0, 7)});
    GameState s;
    s.GameSlot = 1;
    c.t.PrepareStart(s);
    EXPECT_EQ(s.FirstSide, 1) << "an even number of games lets the computer move first";
    s.GameSlot = 2;
    c.t.PrepareStart(s);
    EXPECT_EQ(s.FirstSide, 2);
    c.t.club().Slots[kScratchSlot].Rating = 1700;
    s.GameSlot = kNewMemberSlot;
    s.FirstSide = 2;
    c.t.PrepareStart(s);
    EXPECT_EQ(s.FirstSide, 1);
    EXPECT_EQ(c.t.slot(kScratchSlot).Rating, 1200);
    EXPECT_EQ(c.t.slot(kScratchSlot).RatingText, "1200");
}

// Ratings at the edges of the three factors: 30 below 1500, 15 up to 2399, 10 from 2400. With equal
// ratings the expected score is 1/2, so a win moves each rating by half its factor.
TEST(LocalTournament, RatingsAfterAGame) {
    struct Row {
        const char* name;
        int own, computer, result, newOwn, newComputer;
    };
    const Row rows[] = {
        {"1499 wins against 1499: +15 and -15", 1499, 1499, ResultWon, 1514, 1484},
        {"1500 wins against 1500: +7.5 to even 1508, -7.5 to even 1492", 1500, 1500, ResultWon, 1508, 1492},
        {"2400 loses against 2400: -5 and +5", 2400, 2400, ResultLost, 2395, 2405},
        {"a draw between equal ratings changes neither", 1500, 1500, ResultDraw, 1500, 1500},
        // Expected score of 1499 against 1500 is 1/(1 + 10^(1/400)) = 0.49856: 1499 + 30 x 0.50144 = 1514.04,
        // 1500 - 15 x 0.50144 = 1492.48.
        {"1499 (factor 30) beats 1500 (factor 15)", 1499, 1500, ResultWon, 1514, 1492},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TPlayerSlot m = Member("Rated", "r", 0, 3);
        m.Rating = row.own;
        m.ComputerRating = row.computer;
        m.RefreshTexts();
        Club c({m});
        GameState s;
        RecordingServices services;
        c.Play(s, 1, row.result, services);
        const TPlayerSlot after = c.OnDisk().Slots[1];
        EXPECT_EQ(after.Rating, row.newOwn);
        EXPECT_EQ(after.ComputerRating, row.newComputer);
        EXPECT_EQ(after.Rating, EloRating(row.own, row.computer,
                                          row.result == ResultWon    ? 1.0
                                          : row.result == ResultLost ? 0.0
                                                                     : 0.5));
    }
}

TEST(LocalTournament, AGameCountsMovesTheMemberAndKeepsTheOrder) {
    Club c({Member("A", "a", 3, 5), Member("B", "b", 1, 3), Member("C", "c", 0, 2), Member("D", "d", -1, 1)});
    GameState s;
    RecordingServices services;
    // D wins twice: -1 -> 0 -> 1; each time he goes in front of the first member whose score is not higher.
    c.Play(s, 4, ResultWon, services);
    EXPECT_EQ(s.GameSlot, kNewMemberSlot) << "the member went through slot 6";
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"A", "B", "D", "C", "-"}));
    c.Play(s, 3, ResultWon, services);
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"A", "D", "B", "C", "-"}));
    const TPlayerSlot d = c.OnDisk().Slots[2];
    EXPECT_EQ(d.Games, 3);
    EXPECT_EQ(d.Wins, 2);
    EXPECT_EQ(d.Score, 1);
    EXPECT_EQ(d.SeriesGames, 3);
    EXPECT_EQ(d.SeriesWins, 2);
    EXPECT_EQ(d.SeriesScore, 2);
    // A loses: 3 -> 2, still first. B draws and keeps his score of 1, but coming back into the table he
    // goes in front of D, who has the same score.
    c.Play(s, 1, ResultLost, services);
    c.Play(s, 3, ResultDraw, services);
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"A", "B", "D", "C", "-"}));
    EXPECT_EQ(c.OnDisk().Slots[2].Draws, 3) << "two draws before";
    // Counters for the club server after every game; the record itself only for the rated account.
    ASSERT_EQ(services.counters.size(), 4u);
    EXPECT_EQ(services.counters[0], (GameCounters{1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(services.counters[2], (GameCounters{1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(services.counters[3], (GameCounters{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(services.rated, (std::vector<int>{4, 3, 1, 3}));
}

TEST(LocalTournament, ASixthPlayerPushesOutSlotFive) {
    Club c({Member("A", "a", 4, 4), Member("B", "b", 3, 3), Member("C", "c", 2, 2), Member("D", "d", 1, 1),
            Member("E", "e", -3, 3)});
    GameState s;
    s.GameSlot = kNewMemberSlot;
    ASSERT_EQ(Confirm(c.t, s, "New", "n", "n"), MemberEntry::Accepted);
    RecordingServices services;
    c.Play(s, kNewMemberSlot, ResultLost, services);  // -1: behind D, in front of E, who drops out
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"A", "B", "C", "D", "New"}));
    // A newcomer equal to member 3 goes in front of him.
    s.GameSlot = kNewMemberSlot;
    ASSERT_EQ(Confirm(c.t, s, "Tie", "t", "t"), MemberEntry::Accepted);
    c.t.club().Slots[kScratchSlot].Score = 1;  // one win away from C's 2
    c.Play(s, kNewMemberSlot, ResultWon, services);
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"A", "B", "Tie", "C", "D"}));
}

TEST(LocalTournament, TheTenthGameEntersTheTopTenAndResetsTheSeries) {
    // Nine games into a series with a series score of 4; the delivered top ten runs 5, 4, ..., -4.
    TPlayerSlot m = Member("Nine", "n", 4, 19);
    m.SeriesWins = 5;
    m.SeriesLosses = 1;
    m.SeriesDraws = 3;
    m.SeriesScore = 4;
    m.RefreshTexts();
    Club c({m});
    GameState s;
    RecordingServices services;
    const TournamentFinish out = c.Play(s, 1, ResultWon, services);
    EXPECT_TRUE(out.seriesComplete);
    EXPECT_EQ(out.topTenAnswer, 1);
    EXPECT_EQ(out.topTenPlace, 1) << "a score equal to the first entry goes in front of it";
    EXPECT_EQ(out.topTenScore, 5);
    EXPECT_EQ(services.worldScores, std::vector<int>{5});
    const LocalClub club = c.OnDisk();
    EXPECT_EQ(club.LocalTopTen[0], (LocalTopTenEntry{"Nine", 5}));
    EXPECT_EQ(club.LocalTopTen[1], (LocalTopTenEntry{"Anna", 5}));
    EXPECT_EQ(club.LocalTopTen[9].Score, -3) << "the last entry dropped out";
    const TPlayerSlot& after = club.Slots[1];
    EXPECT_EQ(after.Games, 20);
    EXPECT_EQ(after.SeriesGames, 0);
    EXPECT_EQ(after.SeriesWins + after.SeriesLosses + after.SeriesDraws + after.SeriesScore, 0);
    EXPECT_EQ(after.SeriesWinsText, " 0");
    EXPECT_EQ(after.SeriesScoreText, "   0");

    // A series below all ten is not entered, and the series starts again all the same.
    TPlayerSlot poor = Member("Poor", "p", -8, 9);
    poor.SeriesLosses = 9;
    poor.SeriesScore = -9;
    poor.RefreshTexts();
    Club low({poor});
    const TournamentFinish miss = low.Play(s, 1, ResultLost, services);
    EXPECT_EQ(miss.topTenAnswer, 2);
    EXPECT_EQ(miss.topTenScore, -10);
    EXPECT_EQ(low.OnDisk().Slots[1].SeriesScore, 0);
}

TEST(LocalTournament, LeavingARunningGameRemovesTheMember) {
    Club c({Member("A", "a", 2, 2), Member("B", "b", 1, 1), Member("C", "c", 0, 0)});
    RecordingServices services;
    GameState s;
    s.GameSlot = 2;
    s.GameResult = ResultRunning;
    ASSERT_TRUE(services.Leave(c.t.LeavePenalty(s)).ok());
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"A", "C", "-", "-", "-"}));
    ASSERT_EQ(c.images.size(), 1u);
    EXPECT_TRUE(VerifyMembersFile(c.folder / "Korvel.clb").ok());

    // After the end of a game, in a single game, and for a new member nothing is written.
    const std::string before = testing::FileBytes(c.folder / "Korvel.clb");
    for (const auto& [slot, result] :
         {std::pair{1, int(ResultWon)}, {kSingleGameSlot, int(ResultRunning)}, {kNewMemberSlot, int(ResultRunning)}}) {
        s.GameSlot = slot;
        s.GameResult = result;
        ASSERT_TRUE(services.Leave(c.t.LeavePenalty(s)).ok());
    }
    EXPECT_EQ(testing::FileBytes(c.folder / "Korvel.clb"), before);
    EXPECT_EQ(c.images.size(), 1u);
    // A running network tournament game counts as lost in the network history.
    s.NetGame = true;
    s.GameSlot = kNewMemberSlot;
    ASSERT_TRUE(services.Leave(c.t.LeavePenalty(s)).ok());
    EXPECT_EQ(services.netResults, std::vector<int>{ResultLost});
}

TEST(LocalTournament, NetworkAndSingleGamesLeaveTheMembersAlone) {
    Club c({Member("A", "a", 2, 2)});
    RecordingServices services;
    GameState s;
    s.NetGame = true;
    s.NetRole = 1;
    s.GameSlot = kNewMemberSlot;  // a network tournament game
    s.GameResult = ResultWon;
    services.Take(c.t.FinishGame(s));
    s.GameSlot = kSingleGameSlot;
    services.Take(c.t.FinishGame(s));
    s.NetGame = false;
    s.GameResult = ResultRepetition;
    services.Take(c.t.FinishGame(s));
    EXPECT_TRUE(c.images.empty());
    EXPECT_EQ(services.netResults, std::vector<int>{ResultWon});
    ASSERT_EQ(services.counters.size(), 3u);
    EXPECT_EQ(services.counters[0], (GameCounters{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(services.counters[2], (GameCounters{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(services.rated.empty());
}

TEST(LocalTournament, TheClubAccountsSeriesAndATablesGameOweTheClub) {
    // The club account's tenth game: its series goes to the club's list (not to the world submission).
    TPlayerSlot account = Member("Club", "c", 2, 9);
    account.SeriesGames = 9;
    account.SeriesScore = 2;
    account.RefreshTexts();
    Club c({Member("A", "a", 0, 1)});
    c.t.club().Slots[kClubAccountSlot] = account;
    GameState s;
    RecordingServices services;
    const TournamentFinish out = c.Play(s, kClubAccountSlot, ResultWon, services);
    EXPECT_EQ(out.ratedSlot, kClubAccountSlot);
    EXPECT_EQ(out.clubSeriesScore, std::optional<int>(3));
    EXPECT_TRUE(out.seriesComplete);
    EXPECT_FALSE(out.worldSubmission);
    EXPECT_FALSE(out.tableRating);
    // A member's series is no club series; a game at a table owes its rating and no history line.
    const TournamentFinish member = c.Play(s, 1, ResultWon, services);
    EXPECT_FALSE(member.clubSeriesScore);
    s.NetGame = true;
    s.GameSlot = kOnlineTournamentSlot;
    s.GameResult = ResultLost;
    const TournamentFinish table = c.t.FinishGame(s);
    EXPECT_TRUE(table.tableRating);
    EXPECT_FALSE(table.netResult);
    EXPECT_EQ(table.ratedSlot, 0);
}

// Every image of the members file that is ever written passes the check and still holds the member who
// was playing: a crash between any two writes finds a valid file with nobody lost.
TEST(LocalTournament, EveryWrittenImageIsValidAndHoldsThePlayer) {
    Club c({Member("A", "a", 1, 9), Member("B", "b", 0, 9)});
    GameState s;
    RecordingServices services;
    s.GameSlot = kNewMemberSlot;
    ASSERT_EQ(Confirm(c.t, s, "New", "n", "n"), MemberEntry::Accepted);
    // The newcomer's first game, then games of members found by name wherever the table has put them.
    c.Play(s, kNewMemberSlot, ResultWon, services);
    const std::pair<const char*, int> games[] = {
        {"A", ResultLost}, {"New", ResultDraw}, {"B", ResultWon}, {"New", ResultWon}};
    for (const auto& [player, result] : games) {
        int slot = 0;
        for (int i = 1; i <= kMemberCount; ++i)
            if (c.t.slot(i).Name == player) slot = i;
        ASSERT_NE(slot, 0) << player;
        c.Play(s, slot, result, services);
    }
    for (std::size_t n = 0; n < c.images.size(); ++n) {
        const std::string& image = c.images[n];
        ASSERT_TRUE(VerifyMembersText(image).ok()) << VerifyMembersText(image).error();
        const auto club = ParseMembersFile(image, kSettings);
        ASSERT_TRUE(club.ok());
        for (const char* name : {"A", "B", "New"}) {
            bool found = false;
            for (int i = 1; i <= kMemberCount; ++i)
                found = found || club->Slots[static_cast<std::size_t>(i)].Name == name;
            EXPECT_TRUE(found) << name << " missing in image " << n;
        }
    }
    EXPECT_EQ(c.images.size(), 5u) << "one write per game";
}

TEST(LocalTournament, AFailedWriteKeepsTheOldFile) {
    Club c({Member("A", "a", 1, 1)});
    const std::string before = testing::FileBytes(c.folder / "Korvel.clb");
    c.t.setWriter(
        [](const std::filesystem::path&, std::string_view) { return Result<>::Fail("Can`t find Korvel.clb"); });
    GameState s;
    RecordingServices services;
    const TournamentFinish out = c.Play(s, 1, ResultWon, services);
    EXPECT_EQ(out.writeError, "Can`t find Korvel.clb");
    EXPECT_EQ(testing::FileBytes(c.folder / "Korvel.clb"), before);
    EXPECT_EQ(c.t.slot(1).Games, 2) << "the record stays in memory";
}

}  // namespace
}  // namespace korvel
