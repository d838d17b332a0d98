#pragma once
// Small helpers shared by the readers and writers of the program's text files: splitting a file into
// lines, joining lines with carriage return and line feed, and the fixed-width fields the files are made
// of. They work on Windows-1251 bytes, where one character is one byte, so widths count characters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Lines ended by line feed or carriage return and line feed; a final line without an ending counts, an
// ending at the very end does not start another line.
std::vector<std::string> SplitLines(std::string_view bytes);

// Every line followed by carriage return and line feed.
std::string JoinLines(const std::vector<std::string>& lines);

// The text cut to `width` characters or padded with spaces on the right to it.
std::string PadRight(std::string_view text, std::size_t width);

// The number right-aligned in `width` characters. A number too wide for the field is held at the largest
// (or smallest) value that fits, so a field never pushes the ones after it out of place.
std::string RightAligned(long long value, int width);

// A right-aligned number as the files hold it: optional spaces, an optional "-", digits, optional spaces.
std::optional<long long> ParseField(std::string_view field);

std::string TrimRight(std::string_view text);

// A character of an 8-bit line at a 1-based position, or '\0' beyond its end.
inline char CharAt(std::string_view line, std::size_t position) {
    return position >= 1 && position <= line.size() ? line[position - 1] : '\0';
}

// Characters from..to (1-based, inclusive) of a line, as far as the line goes.
std::string_view Columns(std::string_view line, std::size_t from, std::size_t to);

// Removes line breaks from a text that goes into one line of a file.
std::string OneLine(std::string_view text);

}  // namespace korvel
