#pragma once
// The texts of a chat message. The board's records carry no spaces: before a message goes out every
// character outside the allowed characters (see TextChecks.h; the space is not among them) becomes "_",
// and the board shows every "_" as a space. The time tag says when and from which game a message was
// sent; it is written in one fixed form whatever the player's locale, so every copy reads it alike.

#include <string>
#include <string_view>

#include "club/ClubRecords.h"

namespace korvel {

// The message field holds at most this many characters.
inline constexpr int kChatMessageLength = 80;

// The game's name as the chat shows it beside each message.
inline constexpr std::string_view kGameDisplayName = "Korvel";

// `utf8` with every character outside the allowed characters replaced by "_" (a text that is not UTF-8
// becomes one "_" per byte).
std::string SanitizeChatText(std::string_view utf8);

// Local time and date of sending, as the time tag takes them.
struct ChatClock {
    int hour = 0, minute = 0, second = 0;
    int day = 1, month = 1, year = 2000;
};

// "HH:mm:ss_dd.MM.yyyy_" + the sanitised game name: "21:05:09_16.12.2026_Korvel".
std::string ChatTimeTag(const ChatClock& clock, std::string_view gameName = kGameDisplayName);

// A stored text as the board shows it: every "_" a space.
std::string ChatShownText(std::string_view text);

// The message's text as the board shows it; nothing when the record ended before its text.
std::string ChatMessageText(const TVyxRecord& message);

// The upper line of a message: City + " : " + time tag + " " + version + " : " + Nick, "_" shown as spaces in
// the time tag.
std::string ChatHeaderLine(const TVyxRecord& message);

// The number the next message proposes: one more than the newest message's (the first record), 1 on an
// empty board. The club numbers each message itself; this is what the request carries.
int NextChatNumber(const TVyxRecord& newest);

}  // namespace korvel
