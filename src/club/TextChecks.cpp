#include "club/TextChecks.h"

#include <algorithm>

#include "storage/Cp1251.h"

namespace korvel {
namespace {

bool IsCyrillic(char32_t c) { return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451; }

bool IsLatinAllowed(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c == '!' || c == '(' || c == ')' || c == ',' || c == '-' || c == '.' || c == '?' || c == '@' || c == '_';
}

// The class of a text's characters: 3, or 2 with a Cyrillic letter, or 1 with a character outside the
// allowed ones.
int CharacterClass(const std::u32string& chars) {
    int result = 3;
    for (char32_t c : chars) {
        if (IsCyrillic(c)) {
            result = std::min(result, 2);
        } else if (!IsLatinAllowed(c)) {
            return 1;
        }
    }
    return result;
}

// The shape of an e-mail address: the first "@" at the second character or later and before the last.
bool EMailShapeOk(const std::u32string& chars) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == '@') return i >= 1 && i + 1 < chars.size();
    }
    return false;
}

struct Limits {
    std::size_t minLength;
    std::size_t maxLength;
    bool latinOnly;
    bool email;
};

int Validate(std::string_view text, bool character, Limits limits) {
    const auto chars = Utf8CodePoints(text);
    if (!chars || chars->empty()) return 1;
    if (!character) {
        if (chars->size() == 1 || chars->size() < limits.minLength || chars->size() > limits.maxLength) return 1;
    }
    int result = CharacterClass(*chars);
    if (!character && limits.latinOnly && result == 2) result = 1;
    if (!character && limits.email && result == 3 && !EMailShapeOk(*chars)) result = 1;
    return result;
}

}  // namespace

int ValidateAccountText(std::string_view text, AccountTextKind kind) {
    switch (kind) {
        case AccountTextKind::Character: return Validate(text, true, {});
        case AccountTextKind::Nick: return Validate(text, false, {0, 12, true, false});
        case AccountTextKind::City: return Validate(text, false, {0, 15, false, false});
        case AccountTextKind::Password: return Validate(text, false, {4, 12, true, false});
        case AccountTextKind::EMail: return Validate(text, false, {0, 30, true, true});
    }
    return 1;
}

int ValidateText(std::string_view text, TextKind kind) {
    switch (kind) {
        case TextKind::Character: return Validate(text, true, {});
        case TextKind::Nick: return Validate(text, false, {0, 12, false, false});
        case TextKind::City: return Validate(text, false, {0, 15, false, false});
        case TextKind::EMail: return Validate(text, false, {0, 30, false, true});
    }
    return 1;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

}  // namespace korvel
