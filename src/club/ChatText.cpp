#include "club/ChatText.h"

#include <cstdio>

#include "club/TextChecks.h"
#include "storage/Cp1251.h"

namespace korvel {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string SanitizeChatText(std::string_view utf8) {
    const auto chars = Utf8CodePoints(utf8);
    if (!chars) return std::string(utf8.size(), '_');
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t c : *chars) {
        std::string one;
        AppendUtf8(one, c);
        if (ValidateText(one, TextKind::Character) == 1) {
            out += '_';
        } else {
            out += one;
        }
    }
    return out;
}

std::string ChatTimeTag(const ChatClock& clock, std::string_view gameName) {
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d_%02d.%02d.%04d_", clock.hour, clock.minute, clock.second,
                  clock.day, clock.month, clock.year);
    return stamp + SanitizeChatText(gameName);
}

std::string ChatShownText(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (c == '_') c = ' ';
    }
    return shown;
}

std::string ChatMessageText(const TVyxRecord& message) {
    if (message.R10 == TVyxRecord{}.R10) return std::string();
    return ChatShownText(message.R10);
}

std::string ChatHeaderLine(const TVyxRecord& message) {
    return message.City + " : " + ChatShownText(message.R09) + " " + message.R08 + " : " + message.Nick;
}

int NextChatNumber(const TVyxRecord& newest) {
    if (newest.Nick == "#" || newest.Score < 0) return 1;
    return newest.Score + 1;
}

}  // namespace korvel
