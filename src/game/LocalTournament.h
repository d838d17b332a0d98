#pragma once
// The tournament against the computer for the members of the local club, as plain logic: the members
// file held in memory, the name and password checks of the connection window, who moves first, the
// scoring of a finished game (counters, the series of ten, both ratings, the members table kept in order
// by score, the local top ten) and the penalty for leaving a running game. The windows call these and
// show the answers; nothing here draws or asks.
//
// The members file is written once per change, sealed in the same atomic write: a game's result, the
// member's new place, the top ten and the reset series all land together, so a crash at any moment leaves
// either the old file or the new one, both valid, and never a file without the member who was playing.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/GameSetup.h"
#include "game/GameState.h"
#include "storage/InstallationSettings.h"
#include "storage/MembersFile.h"
#include "storage/Result.h"

namespace korvel {

// The twelve game statistics counters sent to the club server after every game, [0] holding counter 1:
// a game against the computer was played, won, lost, drawn, +1 for a win, +1 for a loss, this copy was
// the server of a network game; the last five are 0.
using GameCounters = std::array<int, 12>;
GameCounters GameStatisticsCounters(const GameState& s);

enum class MemberEntry {
    Accepted,
    EmptyName,        // "Incorrect name!"
    WrongPassword,    // "The incorrect password!"
    PasswordsDiffer,  // "Passwords do not coincide!"
};

// A finished series offered to the world top ten: its score, and its place (-1 until the list gives one).
struct WorldSubmission {
    int score = 0;
    int place = -1;
    bool operator==(const WorldSubmission&) const = default;
};

// What the end of a game did to the members file, and what it owes beyond it, in the order it is paid:
// the game counters to the club's statistics, the network tournament's result into the network history,
// the club account's rated result, the local top ten's answer after the result window, the world
// submission of a finished series, and the club account's finished series in the club's list with its
// place bonus.
struct TournamentFinish {
    bool recorded = false;        // the local record of a member or the club account was updated
    bool seriesComplete = false;  // the game was the tenth of a series
    int topTenAnswer = 0;         // 0 no series ended; 1 entered the local top ten; 2 not entered
    int topTenPlace = 0;
    int topTenScore = 0;
    std::string writeError;       // the members file could not be written; the record is kept in memory
    StorageProblem writeProblem;  // the same as a kind, for the window to word

    GameCounters counters{};                         // every game
    bool tableRating = false;                        // a game at an online tournament table: its rating
    int ratedSlot = 0;                               // the slot whose record counted the game (0 none)
    std::optional<int> netResult;                    // a network tournament game's result for the history
    std::optional<WorldSubmission> worldSubmission;  // a finished series of a member or the club account
    std::optional<int> clubSeriesScore;              // the club account's finished series
};

// What leaving a running game owes: the members file written (a member taken out), and a network
// tournament's loss for the network history.
struct LeaveOwes {
    Result<> written = Result<>::Ok();
    std::optional<int> netResult;
};

class LocalTournament {
public:
    // How the members file is written; tests look at every image written.
    using Writer = std::function<Result<>(const std::filesystem::path&, std::string_view)>;

    LocalTournament(std::filesystem::path membersFile, InstallationSettings settings);

    // Reads the members file; on failure the tournament stays unloaded and the error says why.
    Result<> Load();
    // Takes a members file read and checked elsewhere (at start-up) with the settings it was read with.
    void Adopt(LocalClub club, InstallationSettings settings);
    bool loaded() const { return m_loaded; }
    const std::filesystem::path& membersFile() const { return m_path; }
    void setWriter(Writer writer) { m_write = std::move(writer); }

    const LocalClub& club() const { return m_club; }
    LocalClub& club() { return m_club; }
    const TPlayerSlot& slot(int index) const { return m_club.Slots[static_cast<std::size_t>(index)]; }
    // A member slot 1..5 that holds a member.
    bool IsMember(int index) const;

    // The connection window's local-member role confirmed with a name and the typed passwords (`again` is
    // the second box, used for a new member only). Accepted: a new member's slot 6 is cleared and takes the
    // name (cut to 10 characters) and the password, `OwnName` is the name cut to 10 and `OpponentName` is
    // `computerName`. Refused: nothing changes.
    MemberEntry ConfirmMember(GameSetup& setup, std::string_view name, std::string_view password,
                              std::string_view again, const std::string& computerName);

    // Before `StartGame` for a member, a new member or the club account: who moves first (the computer in
    // a member's even-numbered games, so the first move alternates) and a new member's ratings of 1200.
    void PrepareStart(GameState& s);

    // The tournament steps of `FinishGame` after the caller has run the steps of every game (`GameResult`
    // is 1, 2 or 3 by now): the member's record, ratings, place and top ten written, and what the end owes
    // the club and the network history.
    TournamentFinish FinishGame(GameState& s);

    // The penalty of leaving a running game (through "To menu" or by closing the window): a member of the
    // tournament against the computer is taken out of the table and the file rewritten, a network
    // tournament counts as a loss. Nothing for a finished game.
    LeaveOwes LeavePenalty(GameState& s);

    // Writes the members file (sealed) from memory.
    Result<> Save();

private:
    std::filesystem::path m_path;
    InstallationSettings m_settings;
    LocalClub m_club;
    bool m_loaded = false;
    Writer m_write;
};

// Whether the game is a tournament game against the computer of a local member or a new member.
bool IsLocalTournamentGame(const GameState& s);

}  // namespace korvel
