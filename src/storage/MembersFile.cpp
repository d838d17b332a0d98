#include "storage/MembersFile.h"

#include <optional>
#include <vector>

#include "storage/Cp1251.h"
#include "storage/DataFileSeal.h"
#include "storage/FileIO.h"
#include "storage/InstallationSettings.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

constexpr std::size_t kSealedLines = 16;  // members, top ten, identification
constexpr std::size_t kTopTenLineLength = 17;

constexpr SealedFileLayout kLayout{kMembersFileName, "clb", kMemberCount, kMemberLineLength, kSealedLines};

// Where each number of a member line lies (1-based, inclusive).
struct NumberField {
    std::size_t from, to;
    int TPlayerSlot::*value;
    const char* what;
    bool mayBeNegative;
};

constexpr NumberField kNumberFields[] = {
    {21, 26, &TPlayerSlot::Games, "the number of games", false},
    {27, 32, &TPlayerSlot::Wins, "the number of wins", false},
    {33, 38, &TPlayerSlot::Losses, "the number of losses", false},
    {39, 44, &TPlayerSlot::Draws, "the number of draws", false},
    {45, 51, &TPlayerSlot::Score, "the score", true},
    {52, 53, &TPlayerSlot::SeriesWins, "the wins of the series", false},
    {54, 55, &TPlayerSlot::SeriesLosses, "the losses of the series", false},
    {56, 57, &TPlayerSlot::SeriesDraws, "the draws of the series", false},
    {58, 61, &TPlayerSlot::SeriesScore, "the score of the series", true},
    {63, 66, &TPlayerSlot::Rating, "the rating", false},
    {67, 70, &TPlayerSlot::ComputerRating, "the computer's rating", false},
};

std::string Where(std::size_t line) { return std::string(kMembersFileName) + ", line " + std::to_string(line) + ": "; }

Result<TPlayerSlot> ParseMember(std::string_view line, std::size_t number, const InstallationSettings& settings) {
    using R = Result<TPlayerSlot>;
    if (line.size() < static_cast<std::size_t>(kMemberLineLength))
        return R::Fail(Where(number) + "a member line is shorter than 70 characters");
    if (Columns(line, 21, 26) == "######") return R::Ok(EmptyPlayerSlot());
    TPlayerSlot slot;
    for (const auto& field : kNumberFields) {
        const auto value = ParseField(Columns(line, field.from, field.to));
        if (!value || (*value < 0 && !field.mayBeNegative))
            return R::Fail(Where(number) + std::string(field.what) + " is not a number");
        slot.*field.value = static_cast<int>(*value);
    }
    slot.SeriesGames = slot.Games % kSeriesLength;
    slot.Name = Cp1251ToUtf8(TrimRight(Columns(line, 1, 10)));
    slot.PasswordCoded = Cp1251ToUtf8(Columns(line, 11, 20));
    slot.Password = DecodeMemberPassword(Columns(line, 11, 17), settings);
    slot.RefreshTexts();
    return R::Ok(std::move(slot));
}

std::string FormatMember(const TPlayerSlot& slot) {
    if (slot.IsEmpty()) return std::string(kMemberLineLength, '#');
    std::string line = PadRight(Utf8ToCp1251(slot.Name), kNameWidth) + PadRight(Utf8ToCp1251(slot.PasswordCoded), 10);
    for (const auto& field : kNumberFields) {
        if (field.from == 63) line += ' ';
        line += RightAligned(slot.*field.value, static_cast<int>(field.to - field.from + 1));
    }
    return line;
}

std::vector<std::string> SealedLines(const LocalClub& club) {
    std::vector<std::string> lines;
    for (int i = 1; i <= kMemberCount; ++i) lines.push_back(FormatMember(club.Slots[static_cast<std::size_t>(i)]));
    for (const auto& entry : club.LocalTopTen)
        lines.push_back(PadRight(Utf8ToCp1251(entry.Name), kNameWidth) + RightAligned(entry.Score, 7));
    lines.push_back(club.IdentificationLine);
    return lines;
}

}  // namespace

LocalClub DeliveredLocalClub(std::string_view installationLabel) {
    LocalClub club;
    for (int i = 1; i <= kMemberCount; ++i) club.Slots[static_cast<std::size_t>(i)] = EmptyPlayerSlot();
    // Ten opponents to beat, from a good series down to a poor one.
    const char* names[10] = {"Anna", "Boris", "Vera", "Gleb", "Daria", "Egor", "Zoya", "Ilya", "Kira", "Lev"};
    for (int i = 0; i < 10; ++i) club.LocalTopTen[static_cast<std::size_t>(i)] = {names[i], 5 - i};
    club.IdentificationLine = MakeIdentificationLine("clb");
    club.CheckLine = DeliveredCheckLine(installationLabel, SealedLines(club));
    return club;
}

Result<LocalClub> ParseMembersFile(std::string_view bytes, const InstallationSettings& settings) {
    using R = Result<LocalClub>;
    const auto lines = SplitLines(bytes);
    if (lines.size() < kSealedLines + 1)
        return R::Fail(std::string(kMembersFileName) + " has " + std::to_string(lines.size()) + " lines instead of 17");
    LocalClub club;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMemberCount); ++i) {
        auto member = ParseMember(lines[i], i + 1, settings);
        if (!member) return R::Fail(member.error());
        club.Slots[i + 1] = std::move(*member);
    }
    for (std::size_t i = 0; i < club.LocalTopTen.size(); ++i) {
        const std::string& line = lines[kMemberCount + i];
        const std::size_t number = kMemberCount + i + 1;
        if (line.size() < kTopTenLineLength)
            return R::Fail(Where(number) + "a top-ten line is shorter than 17 characters");
        const auto score = ParseField(Columns(line, 11, 17));
        if (!score) return R::Fail(Where(number) + "the series score is not a number");
        club.LocalTopTen[i] = {Cp1251ToUtf8(TrimRight(Columns(line, 1, 10))), static_cast<int>(*score)};
    }
    club.IdentificationLine = lines[kSealedLines - 1];
    club.CheckLine = lines[kSealedLines];
    return R::Ok(std::move(club));
}

Result<LocalClub> ReadMembersFile(const std::filesystem::path& path, const InstallationSettings& settings) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return Result<LocalClub>::Fail(bytes.error());
    return ParseMembersFile(*bytes, settings);
}

std::string FormatMembersFile(const LocalClub& club) { return SealedFileText(SealedLines(club), club.CheckLine); }

Result<> WriteMembersFile(const std::filesystem::path& path, const LocalClub& club) {
    return WriteFileAtomically(path, FormatMembersFile(club));
}

Result<> SealMembersFile(const std::filesystem::path& path) { return SealFile(path, kLayout); }

Result<std::string> VerifyMembersText(std::string_view bytes) { return VerifySealedText(bytes, kLayout); }

Result<std::string> VerifyMembersFile(const std::filesystem::path& path) { return VerifySealedFile(path, kLayout); }

bool TakeOutMember(LocalClub& club, int slot) {
    if (slot < 1 || slot > kMemberCount) return false;
    auto& s = club.Slots;
    s[kScratchSlot] = s[static_cast<std::size_t>(slot)];
    for (int i = slot; i < kMemberCount; ++i) s[static_cast<std::size_t>(i)] = s[static_cast<std::size_t>(i + 1)];
    s[kMemberCount] = EmptyPlayerSlot();
    return true;
}

int InsertMember(LocalClub& club) {
    auto& s = club.Slots;
    const TPlayerSlot& newcomer = s[kScratchSlot];
    int i = 1;
    while (i < kMemberCount && !s[static_cast<std::size_t>(i)].IsEmpty() &&
           s[static_cast<std::size_t>(i)].Score > newcomer.Score)
        ++i;
    for (int j = kMemberCount - 1; j >= i; --j) s[static_cast<std::size_t>(j + 1)] = s[static_cast<std::size_t>(j)];
    s[static_cast<std::size_t>(i)] = newcomer;
    return i;
}

LocalTopTenOutcome EnterLocalTopTen(LocalClub& club) {
    const TPlayerSlot& player = club.Slots[kScratchSlot];
    auto& table = club.LocalTopTen;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Score > player.SeriesScore) continue;
        for (std::size_t j = table.size() - 1; j > i; --j) table[j] = table[j - 1];
        table[i] = {player.Name, player.SeriesScore};
        return {1, static_cast<int>(i) + 1, player.SeriesScore};
    }
    return {2, 0, player.SeriesScore};
}

}  // namespace korvel
