#include "rules/MoveHistory.h"

#include <utility>

namespace korvel {

void MoveHistory::Reset(std::vector<std::string> header) {
    lines = std::move(header);
    moveNumber = 1;
}

void MoveHistory::RecordMove(int mover, int firstSide, int fromRow, int fromCol, int toRow, int toCol) {
    const std::string squares = SquareName(fromRow, fromCol, firstSide) + ":" + SquareName(toRow, toCol, firstSide);
    const auto index = static_cast<std::size_t>(moveNumber + 3);
    if (mover == firstSide) {
        std::string number = std::to_string(moveNumber);
        if (number.size() == 1) number = "0" + number;
        if (lines.size() < index) lines.resize(index);
        if (lines.size() == index)
            lines.push_back(number + ". " + squares);
        else
            lines[index] = number + ". " + squares;
        return;
    }
    // Black's half of a move whose white half is missing (a game loaded with black to move) still opens
    // the move's line, with white's half written as "...".
    if (lines.size() <= index) {
        lines.resize(index);
        std::string number = std::to_string(moveNumber);
        if (number.size() == 1) number = "0" + number;
        lines.push_back(number + ". ...");
    }
    lines[index] += " " + squares;
    ++moveNumber;
}

bool MoveHistory::IsRepetitionDraw() const {
    const int n = moveNumber;
    if (n < 7) return false;
    std::string m[6];
    for (int i = 0; i < 6; ++i) {
        const auto index = static_cast<std::size_t>(n - 3 + i);
        if (index >= lines.size()) return false;
        const std::string& line = lines[index];
        const auto dot = line.find('.');
        m[i] = dot == std::string::npos ? line : line.substr(dot);
    }
    return m[0] == m[2] && m[2] == m[4] && m[1] == m[3] && m[3] == m[5];
}

}  // namespace korvel
