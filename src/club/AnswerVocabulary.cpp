#include "club/AnswerVocabulary.h"

namespace korvel {
namespace {

bool IsGrammar(char c) { return c == '$' || c == '*' || c == '~' || c == '#' || c == '&'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// `open`, the parts joined by `separator`, `close`.
std::string Joined(char open, const std::vector<std::string>& parts, char separator, char close) {
    std::string out(1, open);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    out += close;
    return out;
}

}  // namespace

std::string AnswerNumber(std::uint64_t n) {
    std::string out(1, '$');
    out += std::to_string(n);
    out += '#';
    return out;
}

std::string AnswerRecord(const std::vector<std::string>& tokens) { return Joined('$', tokens, ' ', '$'); }

std::string AnswerList(const std::vector<std::vector<std::string>>& records) {
    std::string out;
    for (const auto& record : records) out += Joined('$', record, ' ', '*');
    return out;
}

std::string AnswerProfile(const std::vector<std::string>& fields) { return Joined('$', fields, '~', '$'); }

std::string SanitizeToken(std::string_view text) {
    if (text == "#") return std::string(text);
    std::string out(text);
    for (char& c : out) {
        if (c == ' ' || IsGrammar(c) || IsControl(c)) c = '_';
    }
    return out;
}

std::string SanitizeProfileText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // "&" separates nothing in an answer, and players write it ("Smith & Sons"): it stays.
        if ((IsGrammar(c) && c != '&') || IsControl(c)) c = ' ';
    }
    return out;
}

bool IsCleanToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c == ' ' || IsGrammar(c) || IsControl(c)) return false;
    }
    return true;
}

}  // namespace korvel
