#include "storage/TextLines.h"

#include <algorithm>

namespace korvel {

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = next;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string RightAligned(long long value, int width) {
    long long largest = 1;
    for (int i = 0; i < width; ++i) largest *= 10;
    largest -= 1;
    const long long smallest = width > 1 ? -(largest / 10) : 0;
    const std::string digits = std::to_string(std::clamp(value, smallest, largest));
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::optional<long long> ParseField(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    long long value = 0;
    std::size_t digits = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
        if (digits < 18) value = value * 10 + (field[i] - '0');
        ++digits;
        ++i;
    }
    while (i < field.size() && field[i] == ' ') ++i;
    if (digits == 0 || digits > 18 || i != field.size()) return std::nullopt;
    return negative ? -value : value;
}

std::string TrimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string_view Columns(std::string_view line, std::size_t from, std::size_t to) {
    if (from < 1 || from > line.size() || to < from) return {};
    return line.substr(from - 1, std::min(to, line.size()) - from + 1);
}

std::string OneLine(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

}  // namespace korvel
