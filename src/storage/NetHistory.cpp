#include "storage/NetHistory.h"

#include <utility>
#include <vector>

#include "storage/Cp1251.h"
#include "storage/DataFileSeal.h"
#include "storage/FileIO.h"
#include "storage/PlayerSlot.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

constexpr std::size_t kEntries = 10;
constexpr std::size_t kSealedLines = 11;
constexpr int kNetCountWidth = 7;

constexpr SealedFileLayout kLayout{kNetHistoryFileName, "net", kEntries, kNetEntryLength, kSealedLines};

std::string Where(std::size_t line) {
    return std::string(kNetHistoryFileName) + ", line " + std::to_string(line) + ": ";
}

std::string PaddedName(std::string_view utf8Name) { return PadRight(Utf8ToCp1251(utf8Name), kNameWidth); }

Result<NetHistoryEntry> ParseEntry(std::string_view line, std::size_t number) {
    using R = Result<NetHistoryEntry>;
    if (line.size() < static_cast<std::size_t>(kNetEntryLength))
        return R::Fail(Where(number) + "an entry is shorter than 51 characters");
    if (CharAt(line, 45) == '#') return R::Ok(NetHistoryEntry{});
    NetHistoryEntry entry;
    entry.Empty = false;
    entry.Date = Cp1251ToUtf8(TrimRight(Columns(line, 1, 10)));
    entry.OwnName = Cp1251ToUtf8(TrimRight(Columns(line, 11, 20)));
    entry.OpponentName = Cp1251ToUtf8(TrimRight(Columns(line, 21, 30)));
    const struct {
        std::size_t from;
        int* value;
        const char* what;
    } counts[] = {{31, &entry.OwnWins, "the player's wins"},
                  {38, &entry.OpponentWins, "the opponent's wins"},
                  {45, &entry.Games, "the number of games"}};
    for (const auto& count : counts) {
        const auto value = ParseField(Columns(line, count.from, count.from + 6));
        if (!value || *value < 0) return R::Fail(Where(number) + count.what + " is not a number");
        *count.value = static_cast<int>(*value);
    }
    return R::Ok(std::move(entry));
}

std::string FormatEntry(const NetHistoryEntry& entry) {
    if (entry.Empty) return std::string(kNetEntryLength, '#');
    return PadRight(Utf8ToCp1251(entry.Date), 10) + PaddedName(entry.OwnName) + PaddedName(entry.OpponentName) +
           RightAligned(entry.OwnWins, kNetCountWidth) + RightAligned(entry.OpponentWins, kNetCountWidth) +
           RightAligned(entry.Games, kNetCountWidth);
}

std::vector<std::string> SealedLines(const NetHistory& history) {
    std::vector<std::string> lines;
    for (const auto& entry : history.Entries) lines.push_back(FormatEntry(entry));
    lines.push_back(history.IdentificationLine);
    return lines;
}

}  // namespace

NetHistory DeliveredNetHistory(std::string_view installationLabel) {
    NetHistory history;
    history.IdentificationLine = MakeIdentificationLine("net");
    history.CheckLine = DeliveredCheckLine(installationLabel, SealedLines(history));
    return history;
}

Result<NetHistory> ParseNetHistory(std::string_view bytes) {
    using R = Result<NetHistory>;
    const auto lines = SplitLines(bytes);
    if (lines.size() < kSealedLines + 1)
        return R::Fail(std::string(kNetHistoryFileName) + " has " + std::to_string(lines.size()) +
                       " lines instead of 12");
    NetHistory history;
    for (std::size_t i = 0; i < kEntries; ++i) {
        auto entry = ParseEntry(lines[i], i + 1);
        if (!entry) return R::Fail(entry.error());
        history.Entries[i] = std::move(*entry);
    }
    history.IdentificationLine = lines[kSealedLines - 1];
    history.CheckLine = lines[kSealedLines];
    return R::Ok(std::move(history));
}

Result<NetHistory> ReadNetHistory(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return Result<NetHistory>::Fail(bytes.error());
    return ParseNetHistory(*bytes);
}

std::string FormatNetHistory(const NetHistory& history) {
    return SealedFileText(SealedLines(history), history.CheckLine);
}

Result<> WriteNetHistory(const std::filesystem::path& path, const NetHistory& history) {
    return WriteFileAtomically(path, FormatNetHistory(history));
}

Result<> SealNetFile(const std::filesystem::path& path) { return SealFile(path, kLayout); }

Result<std::string> VerifyNetText(std::string_view bytes) { return VerifySealedText(bytes, kLayout); }

Result<std::string> VerifyNetFile(const std::filesystem::path& path) { return VerifySealedFile(path, kLayout); }

bool RecordNetResult(NetHistory& history, std::string_view ownName, std::string_view opponentName, int gameResult,
                     std::string_view dateLine) {
    if (gameResult < 1 || gameResult > 4) return false;
    auto& entries = history.Entries;
    const std::string own = PaddedName(ownName);
    const std::string opponent = PaddedName(opponentName);
    std::size_t found = kEntries;
    bool reversed = false;
    for (std::size_t k = 0; k < kEntries && found == kEntries; ++k) {
        if (entries[k].Empty) continue;
        const std::string first = PaddedName(entries[k].OwnName);
        const std::string second = PaddedName(entries[k].OpponentName);
        if (first == own && second == opponent) {
            found = k;
        } else if (first == opponent && second == own) {
            found = k;
            reversed = true;
        }
    }
    NetHistoryEntry entry;
    if (found == kEntries) {
        entry.Empty = false;
        found = kEntries - 1;  // the oldest entry drops out
    } else {
        entry = entries[found];
        if (reversed) std::swap(entry.OwnWins, entry.OpponentWins);
    }
    for (std::size_t k = found; k > 0; --k) entries[k] = entries[k - 1];
    entry.Date = Cp1251ToUtf8(TrimRight(Columns(Utf8ToCp1251(dateLine), 1, 10)));
    entry.OwnName = Cp1251ToUtf8(TrimRight(own));
    entry.OpponentName = Cp1251ToUtf8(TrimRight(opponent));
    if (gameResult == 1) ++entry.OpponentWins;
    if (gameResult == 2) ++entry.OwnWins;
    ++entry.Games;
    entries[0] = std::move(entry);
    return true;
}

}  // namespace korvel
