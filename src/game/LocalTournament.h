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
#include <string>
#include <string_view>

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

// What the end of a game hands to the club server and the network history. The club issues and network
// play give these their bodies; until then a game ends without them.
class FinishGameServices {
public:
    virtual ~FinishGameServices() = default;
    // `SendGameCounters` with `GameId` and the twelve counters.
    virtual void SendGameCounters(const GameCounters& /*counters*/) {}
    // `SaveRatedResult` for the slot: the club account's game record while it plays for the rating.
    virtual void SaveRatedResult(int /*slot*/) {}
    // The network tournament's result in the network history file (`RecordNetResult`, `SealNetFile`).
    virtual void RecordNetResult(const GameState& /*s*/, int /*gameResult*/) {}
    // The world top-ten submission window for a finished series: the series score and the place -1.
    virtual void OpenWorldTopTenSubmission(int /*seriesScore*/, int /*place*/) {}
};

enum class MemberEntry {
    Accepted,
    EmptyName,        // "Incorrect name!"
    WrongPassword,    // "The incorrect password!"
    PasswordsDiffer,  // "Passwords do not coincide!"
};

// What the tournament part of `FinishGame` did, for the windows that follow the result window.
struct TournamentFinish {
    bool recorded = false;        // the local record of a member or the club account was updated
    bool seriesComplete = false;  // the game was the tenth of a series
    int topTenAnswer = 0;         // 0 no series ended; 1 entered the local top ten; 2 not entered
    int topTenPlace = 0;
    int topTenScore = 0;
    std::string writeError;       // the members file could not be written; the record is kept in memory
    StorageProblem writeProblem;  // the same as a kind, for the window to word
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
    MemberEntry ConfirmMember(GameState& s, std::string_view name, std::string_view password, std::string_view again,
                              const std::string& computerName);

    // Before `StartGame` for a member, a new member or the club account: who moves first (the computer in
    // a member's even-numbered games, so the first move alternates) and a new member's ratings of 1200.
    void PrepareStart(GameState& s);

    // The tournament steps of `FinishGame` after the caller has run the steps of every game (`GameResult`
    // is 1, 2 or 3 by now): the counters to the club server, the member's record, ratings, place and top
    // ten, the network history of a network tournament, the world submission of a finished series.
    TournamentFinish FinishGame(GameState& s, FinishGameServices& services);

    // The penalty of leaving a running game (through "To menu" or by closing the window): a member of the
    // tournament against the computer is taken out of the table and the file rewritten, a network
    // tournament counts as a loss. Nothing for a finished game.
    Result<> LeavePenalty(GameState& s, FinishGameServices& services);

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
