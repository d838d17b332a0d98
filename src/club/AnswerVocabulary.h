#pragma once
// The answers the club server writes, in the one vocabulary that every reader of the game reads right,
// the literal readers and the stricter ones alike (AnswerReaders.h):
//   "$1ok#"          success
//   "$is#"           the nick is taken (account creation)
//   "$no#"           any refusal
//   "$N#"            a number (a count, a place, a balance)
//   "$a b c$"        one record, tokens separated by spaces
//   "$a b c*$d e f*" a list, one "$...*" per record; an empty list is an empty answer
//   "$f1~...~f14$"   a profile, fields separated by "~"
//   "$1Ok#"          a photo received (that reader looks for the capitalised "Ok")
// Answers carry no line break: the last character of an answer is never read as data.
//
// Tokens never hold spaces or the grammar characters "$ * ~ # &": free text is sanitised before it is
// stored (SanitizeToken, SanitizeProfileText); identity fields (nicks, keys) holding them are refused
// (IsCleanToken). "#" alone is the wire's "nothing" token and stays as it is. A profile's fields are
// separated by "~" and keep their spaces and "&".
//
// Texts here are UTF-8; the server sends them as Windows-1251 bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr std::string_view kAnswerOk = "$1ok#";
inline constexpr std::string_view kAnswerNickTaken = "$is#";
inline constexpr std::string_view kAnswerNo = "$no#";
inline constexpr std::string_view kAnswerPhotoOk = "$1Ok#";

std::string AnswerNumber(std::uint64_t n);

// "$" + tokens joined by " " + "$".
std::string AnswerRecord(const std::vector<std::string>& tokens);

// One "$" + tokens joined by " " + "*" per record, one after the other; empty for no records.
std::string AnswerList(const std::vector<std::vector<std::string>>& records);

// "$" + fields joined by "~" + "$".
std::string AnswerProfile(const std::vector<std::string>& fields);

// A token of a space-separated record: spaces, "$ * ~ # &" and control characters become "_". The token
// "#" alone is kept.
std::string SanitizeToken(std::string_view text);

// A profile field: "$ * ~ #" and control characters become spaces; spaces and "&" stay.
std::string SanitizeProfileText(std::string_view text);

// Whether a token may be stored as it is: not empty, and no space, grammar or control character.
bool IsCleanToken(std::string_view text);

}  // namespace korvel
