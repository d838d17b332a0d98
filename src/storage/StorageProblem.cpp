#include "storage/StorageProblem.h"

#include <system_error>

namespace korvel {

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

std::string DescribeProblem(const StorageProblem& p) {
    using Kind = StorageProblem::Kind;
    const std::string line = "Line " + std::to_string(p.line) + " of the saved game";
    const std::string character = ", character " + std::to_string(p.character);
    switch (p.kind) {
        case Kind::Other: break;
        case Kind::CantFind: return "Can`t find " + p.file;
        case Kind::CantRead: return "Can`t read " + p.file;
        case Kind::NotAFile: return "Can`t read " + p.file + ": not a file";
        case Kind::TooLarge: return "The file " + p.file + " is too large";
        case Kind::CantWrite: return "Can`t write " + p.file + ": " + SystemErrorText(p.systemError);
        case Kind::SavedGameTooShort: return "The saved game has fewer than nine lines";
        case Kind::SavedGameLineLength: return line + " is not 8 characters long";
        case Kind::SavedGameNotDigit: return line + character + ", is not a digit from 0 to 4";
        case Kind::SavedGameLightSquare: return line + character + ", puts a piece on a light square";
    }
    return std::string();
}

}  // namespace korvel
