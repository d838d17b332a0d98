#include "storage/DataFileSeal.h"

#include <utility>

#include "storage/Cp1251.h"
#include "storage/FileIO.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

constexpr std::size_t kKeptPrefix = 10;

std::string SixDigits(unsigned long long sum) {
    std::string digits = std::to_string(sum % 1000000);
    return std::string(6 - digits.size(), '0') + digits;
}

std::string LineName(const SealedFileLayout& layout, std::size_t number) {
    return std::string(layout.fileName) + ", line " + std::to_string(number);
}

}  // namespace

std::string MakeIdentificationLine(std::string_view kind) {
    std::string line;
    line += static_cast<char>(GameId + 100);
    line += static_cast<char>(GameVersionId + 100);
    line += kind;
    return PadRight(line + " Korvel data", kIdentificationLength);
}

bool IsIdentificationLine(std::string_view line, std::string_view kind) {
    return line.size() >= 5 && static_cast<unsigned char>(line[0]) == GameId + 100 &&
           static_cast<unsigned char>(line[1]) == GameVersionId + 100 && line.substr(2, 3) == kind;
}

std::string CheckSums(const std::vector<std::string>& sealedLines) {
    unsigned long long all = 0, even = 0, third = 0;
    for (const auto& line : sealedLines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const unsigned long long code = Cp1251CodePoint(static_cast<unsigned char>(line[i]));
            const std::size_t position = i + 1;
            all += code;
            if (position % 2 == 0) even += code;
            if (position % 3 == 0) third += code;
        }
    }
    return SixDigits(all) + SixDigits(even) + SixDigits(third);
}

std::string MakeCheckLine(std::string_view previous, const std::vector<std::string>& sealedLines) {
    return PadRight(previous, kKeptPrefix) + CheckSums(sealedLines);
}

std::string DeliveredCheckLine(std::string_view label, const std::vector<std::string>& sealedLines) {
    return MakeCheckLine("KORVEL-" + PadRight(label, 3), sealedLines);
}

std::string InstallationLabelOf(std::string_view checkLine) { return std::string(Columns(checkLine, 8, 10)); }

Result<std::string> VerifySealedText(std::string_view bytes, const SealedFileLayout& layout) {
    using R = Result<std::string>;
    const auto lines = SplitLines(bytes);
    const std::size_t needed = layout.sealedLines + 1;
    if (lines.size() < needed)
        return R::Fail(std::string(layout.fileName) + " has " + std::to_string(lines.size()) + " lines instead of " +
                       std::to_string(needed));
    for (std::size_t i = 0; i < layout.sealedLines; ++i) {
        const bool entry = i < layout.entryLines;
        const std::size_t minimum = entry ? layout.entryLength : kIdentificationLength;
        if (lines[i].size() < minimum)
            return R::Fail(LineName(layout, i + 1) + " is shorter than " + std::to_string(minimum) + " characters");
    }
    const std::string& identification = lines[layout.sealedLines - 1];
    if (!IsIdentificationLine(identification, layout.kind))
        return R::Fail(LineName(layout, layout.sealedLines) + " does not identify a " + std::string(layout.kind) +
                       " file of this game");
    const std::string& check = lines[layout.sealedLines];
    if (check.size() < kCheckLineLength)
        return R::Fail(LineName(layout, needed) + " (the check line) is shorter than 28 characters");
    const std::vector<std::string> sealed(lines.begin(), lines.begin() + static_cast<long>(layout.sealedLines));
    if (check.substr(kKeptPrefix, 18) != CheckSums(sealed))
        return R::Fail(std::string(layout.fileName) + " has been changed: its check sums do not match");
    return R::Ok(InstallationLabelOf(check));
}

Result<std::string> SealText(std::string_view bytes, const SealedFileLayout& layout) {
    using R = Result<std::string>;
    auto lines = SplitLines(bytes);
    if (lines.size() < layout.sealedLines + 1)
        return R::Fail("Can`t seal " + std::string(layout.fileName) + ": it has only " + std::to_string(lines.size()) +
                       " lines");
    lines.resize(layout.sealedLines + 1);
    const std::vector<std::string> sealed(lines.begin(), lines.begin() + static_cast<long>(layout.sealedLines));
    lines.back() = MakeCheckLine(lines.back(), sealed);
    return R::Ok(JoinLines(lines));
}

std::string SealedFileText(std::vector<std::string> sealedLines, std::string_view previousCheckLine) {
    std::string check = MakeCheckLine(previousCheckLine, sealedLines);
    sealedLines.push_back(std::move(check));
    return JoinLines(sealedLines);
}

Result<std::string> VerifySealedFile(const std::filesystem::path& path, const SealedFileLayout& layout) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return Result<std::string>::FailWith(bytes);
    return VerifySealedText(*bytes, layout);
}

Result<> SealFile(const std::filesystem::path& path, const SealedFileLayout& layout) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return Result<>::FailWith(bytes);
    const auto sealed = SealText(*bytes, layout);
    if (!sealed) return Result<>::FailWith(sealed);
    return WriteFileAtomically(path, *sealed);
}

}  // namespace korvel
