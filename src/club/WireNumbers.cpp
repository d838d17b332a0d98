#include "club/WireNumbers.h"

#include <charconv>
#include <cmath>

namespace korvel {
namespace {

// Trailing zeros of a fixed-point text go, and its point with them when nothing follows.
void TrimFraction(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
}

}  // namespace

std::string WireFloat(double x) {
    if (std::fabs(x) < 0.00001 || !std::isfinite(x)) return "0";
    char buffer[64];
    if (std::fabs(x) >= 1e15) {
        // Mantissa with up to 15 significant digits, then "E" and the exponent without its sign or zeros.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 14);
        std::string text(buffer, r.ptr);
        const std::size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        TrimFraction(mantissa);
        const int exponent = std::stoi(text.substr(e + 1));
        return mantissa + "E" + std::to_string(exponent);
    }
    // Digits left of the point; 15 significant digits in all.
    const int integerDigits = static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
    const int decimals = std::max(0, 15 - integerDigits);
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ptr);
    TrimFraction(text);
    if (text == "-0") text = "0";
    return text;
}

std::optional<double> ReadNumberText(std::string_view text, double defaultValue) {
    if (text.empty()) return defaultValue;
    std::string normal(text);
    for (char& c : normal) {
        if ((c >= '0' && c <= '9') || c == ' ' || c == '-') continue;
        c = '.';
        break;
    }
    const std::size_t first = normal.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = normal.find_last_not_of(' ');
    const char* begin = normal.data() + first;
    const char* end = normal.data() + last + 1;
    double value = 0.0;
    const auto r = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ReadIntegerText(std::string_view text) {
    std::int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace korvel
