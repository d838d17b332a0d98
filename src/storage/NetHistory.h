#pragma once
// The network history file "Korvel.net": the ten most recent opponents of the network tournament, most
// recent first, with the score against each, sealed by a check line like the members file. Reading hands
// back a `NetHistory`; RecordNetResult changes it after a game and WriteNetHistory stores it with a fresh
// check line in one atomic write.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "storage/Result.h"

namespace korvel {

inline constexpr std::string_view kNetHistoryFileName = "Korvel.net";
inline constexpr int kNetEntryLength = 51;

struct NetHistoryEntry {
    bool Empty = true;
    std::string Date;          // as the move history's first line gives it, "dd.mm.yyyy"
    std::string OwnName;       // UTF-8, without the padding of the file
    std::string OpponentName;  // UTF-8, without the padding of the file
    int OwnWins = 0;
    int OpponentWins = 0;
    int Games = 0;
    bool operator==(const NetHistoryEntry&) const = default;
};

struct NetHistory {
    std::array<NetHistoryEntry, 10> Entries;  // most recent first
    std::string IdentificationLine;           // line 11 as last read (Windows-1251 bytes)
    std::string CheckLine;                    // line 12 as last read; its first 10 characters are kept
};

// The file as delivered: ten empty entries, the identification line and a check line carrying the
// installation label.
NetHistory DeliveredNetHistory(std::string_view installationLabel);

// Refuses a file with too few lines, an entry shorter than 51 characters or a count that is not a number.
Result<NetHistory> ParseNetHistory(std::string_view bytes);
Result<NetHistory> ReadNetHistory(const std::filesystem::path& path);

// Lines 1..10 from the history, line 11 as last read and a check line with fresh sums, in one write.
std::string FormatNetHistory(const NetHistory& history);
Result<> WriteNetHistory(const std::filesystem::path& path, const NetHistory& history);

Result<> SealNetFile(const std::filesystem::path& path);

Result<std::string> VerifyNetText(std::string_view bytes);
Result<std::string> VerifyNetFile(const std::filesystem::path& path);

// Records a game against `opponentName`: the pair's entry (names compared after padding to 10, in either
// order) moves to the top, or a new one starts there and the oldest drops out; then the result counts
// (`gameResult` 1 lost, also for leaving a running game; 2 won; 3 or 4 drawn) and the entry takes
// `dateLine` (the move history's first line, cut to 10) and the two names in this player's order.
// Returns false and changes nothing for any other result.
bool RecordNetResult(NetHistory& history, std::string_view ownName, std::string_view opponentName, int gameResult,
                     std::string_view dateLine);

}  // namespace korvel
