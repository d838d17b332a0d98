#include "storage/SavedGame.h"

#include "storage/Cp1251.h"
#include "storage/FileIO.h"
#include "storage/TextLines.h"

namespace korvel {
namespace {

constexpr int kBoardLines = 8;

StorageProblem LineProblem(StorageProblem::Kind kind, int line, int character = 0) {
    return {kind, std::string(), line, character, 0};
}

}  // namespace

std::string FormatSavedGame(const Board& board, int firstSide) {
    std::vector<std::string> lines;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        std::string line;
        for (int col = kFirstRow; col <= kLastRow; ++col) line += static_cast<char>('0' + board.at(row, col));
        lines.push_back(line);
    }
    lines.emplace_back(firstSide == 1 ? "1" : "2");
    return JoinLines(lines);
}

Result<SavedGame> ParseSavedGame(std::string_view bytes) {
    using R = Result<SavedGame>;
    const auto lines = SplitLines(bytes);
    if (lines.size() < kBoardLines + 1) return R::Fail(LineProblem(StorageProblem::Kind::SavedGameTooShort, 0));
    SavedGame game;
    game.board = Board::Cleared();
    for (int i = 1; i <= kBoardLines; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i - 1)];
        if (line.size() != 8) return R::Fail(LineProblem(StorageProblem::Kind::SavedGameLineLength, i));
        for (int k = 1; k <= 8; ++k) {
            const char c = line[static_cast<std::size_t>(k - 1)];
            const int row = i + 2, col = k + 2;
            if (c < '0' || c > '4') return R::Fail(LineProblem(StorageProblem::Kind::SavedGameNotDigit, i, k));
            if (c != '0' && !IsDarkSquare(row, col))
                return R::Fail(LineProblem(StorageProblem::Kind::SavedGameLightSquare, i, k));
            game.board.at(row, col) = static_cast<std::uint8_t>(c - '0');
        }
    }
    game.FirstSide = lines[kBoardLines] == "1" ? 1 : 2;
    return R::Ok(game);
}

Result<> SaveGame(const std::filesystem::path& path, const Board& board, int firstSide) {
    return WriteFileAtomically(path, FormatSavedGame(board, firstSide));
}

Result<SavedGame> LoadGame(const std::filesystem::path& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return Result<SavedGame>::FailWith(bytes);
    return ParseSavedGame(*bytes);
}

std::string FormatHistory(const std::vector<std::string>& lines) {
    std::vector<std::string> encoded;
    encoded.reserve(lines.size());
    for (const auto& line : lines) encoded.push_back(OneLine(Utf8ToCp1251(line)));
    return JoinLines(encoded);
}

Result<> SaveHistory(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    return WriteFileAtomically(path, FormatHistory(lines));
}

}  // namespace korvel
