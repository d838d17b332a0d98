#pragma once
// Windows-1251, the 8-bit code page of every file the program keeps and of the texts it exchanges with
// peers and the club server. Our own table rather than the locale, so the bytes are the same on every
// machine. All 256 byte values have a code point (0x98, unassigned in the code page, stands for U+0098),
// so bytes -> UTF-8 -> bytes is exact. In memory the program holds UTF-8 text.

#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// The Unicode code point of one Windows-1251 byte.
char32_t Cp1251CodePoint(unsigned char byte);

// The Windows-1251 byte of a code point, or nothing when the code page has no such character.
std::optional<unsigned char> Cp1251Byte(char32_t codePoint);

std::string Cp1251ToUtf8(std::string_view bytes);

// Characters the code page lacks and malformed UTF-8 become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// The code points of a UTF-8 text; nothing when it is not well-formed (overlong forms and surrogates
// included).
std::optional<std::u32string> Utf8CodePoints(std::string_view utf8);

// Whether every character of the text has a Windows-1251 byte (and the text is well-formed UTF-8).
bool IsCp1251Encodable(std::string_view utf8);

}  // namespace korvel
