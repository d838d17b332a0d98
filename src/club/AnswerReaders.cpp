#include "club/AnswerReaders.h"

namespace korvel {
namespace {

constexpr auto npos = std::string_view::npos;

Tokens Split(std::string_view text, char separator) {
    Tokens tokens;
    if (text.empty()) return tokens;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == npos) {
            tokens.emplace_back(text.substr(start));
            return tokens;
        }
        tokens.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The position of the last "$" that is not the answer's last character.
std::size_t LastOpeningDollar(std::string_view answer) {
    if (answer.size() < 2) return npos;
    return answer.find_last_of('$', answer.size() - 2);
}

// The digits after the "$" at `dollar`, never reading the answer's last character.
std::optional<std::uint64_t> DigitsAfter(std::string_view answer, std::size_t dollar) {
    const std::size_t last = answer.size() - 1;
    std::uint64_t value = 0;
    std::size_t i = dollar + 1;
    for (; i < last && answer[i] >= '0' && answer[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(answer[i] - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (i == dollar + 1) return std::nullopt;
    return value;
}

std::string_view CutAtHash(std::string_view text) { return text.substr(0, text.find('#')); }

struct Layout {
    std::vector<std::string_view> sections;
    std::vector<std::string_view> outside;  // the text between and around the sections, terminators included
};

Layout Sections(std::string_view answer) {
    Layout layout;
    std::size_t gapStart = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t open = answer.find('$', i);
        if (open == npos || open + 1 >= answer.size()) break;
        layout.outside.push_back(answer.substr(gapStart, open - gapStart));
        std::size_t end = answer.find_first_of("$*", open + 1);
        if (end == npos) end = answer.size() - 1;
        layout.sections.push_back(answer.substr(open + 1, end - open - 1));
        gapStart = end;
        i = end + 1;
    }
    layout.outside.push_back(answer.substr(gapStart));
    return layout;
}

bool MarkerOutside(const Layout& layout, std::string_view marker) {
    for (auto gap : layout.outside) {
        if (gap.find(marker) != npos) return true;
    }
    return false;
}

}  // namespace

bool HasMarker(std::string_view answer, std::string_view marker) {
    return !marker.empty() && answer.find(marker) != npos;
}

std::optional<std::string_view> DollarSectionText(std::string_view answer) {
    const std::size_t open = answer.find('$');
    if (open == npos || open + 1 >= answer.size()) return std::nullopt;
    std::size_t end = answer.find('$', open + 1);
    if (end == npos) end = answer.size() - 1;
    return answer.substr(open + 1, end - open - 1);
}

Tokens DollarSection(std::string_view answer, char separator) {
    const auto text = DollarSectionText(answer);
    if (!text) return {};
    return Split(*text, separator);
}

std::vector<Tokens> StarRecords(std::string_view answer, std::size_t limit) {
    std::vector<Tokens> records;
    std::size_t i = 0;
    while (records.size() < limit) {
        const std::size_t open = answer.find('$', i);
        if (open == npos || open + 1 >= answer.size()) break;
        std::size_t end = answer.find('*', open + 1);
        if (end == npos) end = answer.size() - 1;
        records.push_back(Split(answer.substr(open + 1, end - open - 1), ' '));
        i = open + 1;
    }
    return records;
}

std::optional<std::uint64_t> LastDollarNumber(std::string_view answer) {
    const std::size_t dollar = LastOpeningDollar(answer);
    if (dollar == npos) return std::nullopt;
    return DigitsAfter(answer, dollar);
}

bool LastDollarOk(std::string_view answer) {
    const std::size_t dollar = LastOpeningDollar(answer);
    if (dollar == npos) return false;
    const std::string_view collected = CutAtHash(answer.substr(dollar + 1));
    return collected.size() >= 3 && collected.substr(1, 2) == "ok";
}

std::optional<std::uint64_t> LastDollarNumberOfAny(std::string_view answer) {
    std::optional<std::uint64_t> place;
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) {
        if (answer[i] != '$') continue;
        if (auto value = DigitsAfter(answer, i)) place = value;
    }
    return place;
}

std::vector<std::string_view> DataSections(std::string_view answer) { return Sections(answer).sections; }

bool IsRefusal(std::string_view answer, std::string_view marker) {
    const Layout layout = Sections(answer);
    if (layout.sections.empty()) return true;
    return CutAtHash(layout.sections.front()) == marker || MarkerOutside(layout, marker);
}

bool IsNickTaken(std::string_view answer) {
    const Layout layout = Sections(answer);
    if (layout.sections.empty()) return false;
    return CutAtHash(layout.sections.front()) == "is" || MarkerOutside(layout, "is");
}

bool IsSuccess(std::string_view answer, std::string_view marker) {
    if (IsRefusal(answer)) return false;
    const std::string_view last = CutAtHash(DataSections(answer).back());
    return last == marker || (last.size() == marker.size() + 1 && last.substr(1) == marker);
}

bool IsListRefusal(std::string_view answer) {
    const Layout layout = Sections(answer);
    if (!layout.sections.empty() && CutAtHash(layout.sections.front()) == "no") return true;
    return MarkerOutside(layout, "no");
}

}  // namespace korvel
