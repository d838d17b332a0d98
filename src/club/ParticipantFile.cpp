#include "club/ParticipantFile.h"

#include <bit>
#include <vector>

#include "club/TextChecks.h"
#include "club/WireNumbers.h"
#include "storage/Cp1251.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

constexpr std::size_t kLines = 10;

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += lines[i];
    return text;
}

}  // namespace

std::int32_t ParticipantChecksum(std::string_view bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        sum ^= std::rotl(static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])), static_cast<int>(i % 32));
    }
    return static_cast<std::int32_t>(sum);
}

std::string FormatParticipantFile(const TVyxTour& p, int gameId, std::uint16_t key, CipherConstants constants) {
    const auto code = [&](std::string_view utf8) { return EncodeText(Utf8ToCp1251(utf8), key, constants); };
    std::vector<std::string> lines = {code(std::to_string(gameId)),
                                      code(p.Nick),
                                      code(p.Country),
                                      code(p.City),
                                      code(p.Email),
                                      code(p.Sex),
                                      code(p.Key),
                                      "###",
                                      "###"};
    lines.push_back(std::to_string(ParticipantChecksum(Joined(lines, lines.size()))));
    return JoinLines(lines);
}

Result<TVyxTour> ParseParticipantFile(std::string_view bytes, int gameId, std::uint16_t key,
                                      CipherConstants constants) {
    using R = Result<TVyxTour>;
    const std::vector<std::string> lines = SplitLines(bytes);
    if (lines.size() < kLines) return R::Fail("the participant file has fewer than ten lines");
    const auto stored = ReadIntegerText(lines[9]);
    if (!stored || *stored != ParticipantChecksum(Joined(lines, 9))) {
        return R::Fail("the participant file has been changed or damaged");
    }
    const auto decode = [&](const std::string& line) { return Cp1251ToUtf8(DecodeText(line, key, constants)); };
    if (ReadIntegerText(decode(lines[0])) != gameId) return R::Fail("the participant file belongs to another game");
    TVyxTour p;
    p.GID = gameId;
    std::string* fields[] = {&p.Nick, &p.Country, &p.City, &p.Email, nullptr, &p.Key};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string& line = lines[i + 1];
        if (line.empty()) continue;
        const std::string text = decode(line);
        if (fields[i] != nullptr) {
            *fields[i] = text;
        } else if (!text.empty()) {
            p.Sex = std::string(FirstCharacters(text, 1));
        }
    }
    return R::Ok(std::move(p));
}

}  // namespace korvel
