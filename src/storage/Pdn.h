#pragma once
// Portable draughts notation (PDN) for Russian draughts: the text format other draughts programs read and
// write. A file holds one or more games; each is a set of tags ([White "..."]) followed by the moves and
// the result. Squares are named as on a real board, "a1" in white's left-hand corner, columns "a".."h",
// rows "1".."8"; a quiet move is written "c3-d4", a capture with every landing square, "c3:e5:g3".
// Comments ({...} and ; to the end of the line), variations ((...)), move numbers, annotation marks and
// lines starting with "%" are read over. This file only turns text into tags and squares and back; which
// moves are legal is for the replay (storage/PdnReplay.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Result.h"

namespace korvel {

struct PdnTag {
    std::string name;
    std::string value;
    bool operator==(const PdnTag&) const = default;
};

// One move as written: its squares in lower case ("c3", "e5", "g3"); where it stands, for messages.
struct PdnMove {
    std::vector<std::string> squares;
    bool capture = false;  // written with ":" or "x"
    std::string text;      // as written, without annotation marks
    int line = 0;
};

struct PdnGame {
    std::vector<PdnTag> tags;  // in file order
    std::vector<PdnMove> moves;
    std::string result = "*";  // "1-0", "0-1", "1/2-1/2" or "*"

    // The value of a tag, empty when the game has none.
    std::string Tag(std::string_view name) const;
    void SetTag(std::string_view name, std::string_view value);
};

// Reads every game of a PDN text (UTF-8). A file with no game in it, an unclosed tag, comment or
// variation, or a word that is neither a move, a move number nor a result is refused with a message
// naming the line.
Result<std::vector<PdnGame>> ParsePdn(std::string_view text);

// The game as PDN text: the tags one per line, a blank line, the moves with their numbers in lines of
// at most 80 characters, ended by the result. A game whose FEN tag gives black the first move opens
// with "1...". Lines end with carriage return and line feed.
std::string FormatPdnGame(const PdnGame& game);

// File bytes as UTF-8: a UTF-8 file (with or without its byte-order mark) is taken as it is, anything
// else is read as Windows-1251, the code page of Russian draughts files.
std::string DecodePdnBytes(std::string_view bytes);

// A PDN collection may be far larger than the program's own data files.
constexpr std::size_t kMaxPdnFileSize = 16u << 20;

Result<std::vector<PdnGame>> LoadPdnFile(const std::filesystem::path& path);
// Written in UTF-8 (without a byte-order mark), which other draughts programs read, atomically.
Result<> SavePdnFile(const std::filesystem::path& path, const PdnGame& game);

}  // namespace korvel
