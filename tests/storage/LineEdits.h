#pragma once
// A file's bytes with one line replaced: how the tests make a damaged copy of a good file.

#include <string>
#include <vector>

#include "storage/TextLines.h"

namespace korvel::testing {

inline std::string WithLine(std::vector<std::string> lines, std::size_t index, const std::string& text) {
    lines[index] = text;
    return JoinLines(lines);
}

}  // namespace korvel::testing
