#pragma once
// The members file "Korvel.clb": the five members of the local club (the tournament against the
// computer) and the local top ten of finished series, sealed by a check line. Also the table operations
// that keep the members ordered by score and the top ten ordered by series score. Reading hands back a
// `LocalClub` for the game to keep; the operations change that value, and WriteMembersFile stores it with
// a fresh check line in one atomic write.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "storage/PlayerSlot.h"
#include "storage/Result.h"

namespace korvel {

struct InstallationSettings;

inline constexpr std::string_view kMembersFileName = "Korvel.clb";
inline constexpr int kMemberCount = 5;
inline constexpr int kScratchSlot = 6;
inline constexpr int kMemberLineLength = 70;

struct LocalTopTenEntry {
    std::string Name;  // UTF-8, without the padding of the file
    int Score = 0;
    bool operator==(const LocalTopTenEntry&) const = default;
};

struct LocalClub {
    PlayerSlots Slots;                             // 1..5 the members; ReadMembersFile gives 6..10 as new slots
    std::array<LocalTopTenEntry, 10> LocalTopTen;  // best first
    std::string IdentificationLine;                // line 16 as last read (Windows-1251 bytes)
    std::string CheckLine;                         // line 17 as last read; its first 10 characters are kept
};

// The members file as delivered: five empty slots, the given top ten, the identification line and a check
// line carrying the installation label.
LocalClub DeliveredLocalClub(std::string_view installationLabel);

// Reads slots 1..5 and the top ten. Refuses a file with too few lines, a member line shorter than 70
// characters, or a field that is not a number, naming the line. Does not check the sums: that is
// VerifyMembersFile's job at start-up.
Result<LocalClub> ParseMembersFile(std::string_view bytes, const InstallationSettings& settings);
Result<LocalClub> ReadMembersFile(const std::filesystem::path& path, const InstallationSettings& settings);

// Lines 1..15 from the club, line 16 as last read and a check line with fresh sums. Contents and seal go
// in one write: a crash between a write and a separate sealing would leave a file the next start refuses.
std::string FormatMembersFile(const LocalClub& club);
Result<> WriteMembersFile(const std::filesystem::path& path, const LocalClub& club);

// Re-reads the file, recomputes the sums and rewrites it; a file that cannot be read stays as it is.
Result<> SealMembersFile(const std::filesystem::path& path);

// The installation label when the file exists, has 17 lines of the right lengths, names this game's
// members file in line 16 and its sums match; otherwise what is wrong.
Result<std::string> VerifyMembersText(std::string_view bytes);
Result<std::string> VerifyMembersFile(const std::filesystem::path& path);

// Table operations on slots 1..6 (`GameSlot` after TakeOutMember is 6). None of them writes the file.

// Copies member `slot` (1..5) into slot 6, moves the members below it up and empties slot 5. Returns
// false and changes nothing for any other slot number.
bool TakeOutMember(LocalClub& club, int slot);

// Puts slot 6 back in front of the first empty slot or the first member whose score is not higher; a
// member pushed off slot 5 is dropped. Returns the slot it went to.
int InsertMember(LocalClub& club);

struct LocalTopTenOutcome {
    int answer = 2;  // 1 entered, 2 the score is below all ten
    int place = 0;   // 1..10 when entered
    int score = 0;
};

// Enters slot 6's name and series score in front of the first entry whose score is not higher.
LocalTopTenOutcome EnterLocalTopTen(LocalClub& club);

}  // namespace korvel
