#pragma once
// What the members file and the network history file share: the identification line that says which
// game and which file a data file belongs to, and the check line that seals the file. The check line keeps
// its first 10 characters as delivered (characters 8..10 are the installation label) and then holds three
// sums of 6 digits over every character of the lines above it, each character counted by its Unicode code
// in Windows-1251: all characters, those at even positions of their line, those at positions divisible
// by 3. A file whose sums do not match has been changed outside the program or damaged.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Result.h"

namespace korvel {

// This game's numbers on the club server, in the handshake and in the data files' signatures.
inline constexpr int GameId = 24;
inline constexpr int GameVersionId = 15;

inline constexpr std::size_t kCheckLineLength = 28;
inline constexpr std::size_t kIdentificationLength = 17;

// The identification line the installer writes: the characters with the codes GameId + 100 and
// GameVersionId + 100, the file's three-letter kind ("clb" or "net"), then free text to 17 characters.
std::string MakeIdentificationLine(std::string_view kind);

// Whether an identification line (Windows-1251 bytes) names this game and this kind of file.
bool IsIdentificationLine(std::string_view line, std::string_view kind);

// The 18 digits of the three sums over the sealed lines (Windows-1251 bytes). A sum that outgrows six
// digits keeps its last six, so the line keeps its length.
std::string CheckSums(const std::vector<std::string>& sealedLines);

// A check line for the sealed lines, keeping the first 10 characters of `previous` (padded with spaces
// when shorter).
std::string MakeCheckLine(std::string_view previous, const std::vector<std::string>& sealedLines);

// A check line as the installer delivers it, with the given three-letter installation label.
std::string DeliveredCheckLine(std::string_view label, const std::vector<std::string>& sealedLines);

// Characters 8..10 of a check line.
std::string InstallationLabelOf(std::string_view checkLine);

// How one kind of data file is laid out, for checking and sealing.
struct SealedFileLayout {
    std::string_view fileName;  // for messages
    std::string_view kind;      // "clb" or "net"
    std::size_t entryLines;     // lines with a minimum length of `entryLength`
    std::size_t entryLength;
    std::size_t sealedLines;  // lines covered by the sums; the identification line is the last of them
};

// Checks a whole file (bytes) against its layout: enough lines of sufficient length, the identification
// line and the sums. Returns the installation label, or what is wrong.
Result<std::string> VerifySealedText(std::string_view bytes, const SealedFileLayout& layout);

// The file with a fresh check line after its sealed lines (the first 10 characters of the old one kept),
// or why it cannot be sealed.
Result<std::string> SealText(std::string_view bytes, const SealedFileLayout& layout);

// The text of a data file: its sealed lines and a check line made for them, keeping the first 10
// characters of `previousCheckLine`.
std::string SealedFileText(std::vector<std::string> sealedLines, std::string_view previousCheckLine);

// `VerifySealedText` and `SealText` on a file; sealing writes it atomically.
Result<std::string> VerifySealedFile(const std::filesystem::path& path, const SealedFileLayout& layout);
Result<> SealFile(const std::filesystem::path& path, const SealedFileLayout& layout);

}  // namespace korvel
