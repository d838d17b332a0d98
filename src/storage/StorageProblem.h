#pragma once
// What went wrong with a file, as a kind and its details, so that a window can word it in the interface
// language. Storage keeps no texts of its own beyond the English wording `DescribeProblem` gives (the text a
// failed Result carries in `error()`).

#include <cstdint>
#include <string>

namespace korvel {

struct StorageProblem {
    enum class Kind : std::uint8_t {
        Other,                 // only the English text says what happened
        CantFind,              // `file` does not exist
        CantRead,              // `file` could not be read
        NotAFile,              // `file` is a folder or another thing that is not a file
        TooLarge,              // `file` is larger than a file of its kind can be
        CantWrite,             // `file` (the whole path) could not be written; `systemError` says why
        SavedGameTooShort,     // a saved game of fewer than nine lines
        SavedGameLineLength,   // `line` of a saved game is not 8 characters long
        SavedGameNotDigit,     // `line`, `character` is not a digit from 0 to 4
        SavedGameLightSquare,  // `line`, `character` puts a piece on a light square
    };

    Kind kind = Kind::Other;
    std::string file;     // the file's name; for CantWrite the path as the player chose it
    int line = 0;         // from 1
    int character = 0;    // from 1
    int systemError = 0;  // errno of a failed write, 0 when none
};

// The system's reason for an errno value, in English.
std::string SystemErrorText(int error);

// The problem in English, as the storage functions have always worded it.
std::string DescribeProblem(const StorageProblem& problem);

}  // namespace korvel
