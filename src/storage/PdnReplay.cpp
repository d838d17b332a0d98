#include "storage/PdnReplay.h"

#include <algorithm>
#include <cctype>

#include "rules/Moves.h"

namespace korvel {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

using Square = std::pair<int, int>;
using Path = std::vector<Step>;

// Every complete move of the piece on `from`: each way to play it to its end, a capture jump by jump.
void CompleteMoves(const Board& board, const Movable& movable, int mover, bool capture, Path& prefix,
                   std::vector<Path>& out) {
    for (const Step& step : EnumerateSteps(board, movable)) {
        Board next = board;
        ApplyStep(next, step, capture);
        Movable after;
        prefix.push_back(step);
        if (AfterStep(next, mover, step.toRow, step.toCol, capture, after))
            CompleteMoves(next, after, mover, true, prefix, out);
        else
            out.push_back(prefix);
        prefix.pop_back();
    }
}

std::vector<Square> SquaresOf(const Path& path) {
    std::vector<Square> squares{{path.front().fromRow, path.front().fromCol}};
    for (const Step& s : path) squares.emplace_back(s.toRow, s.toCol);
    return squares;
}

// Whether the written squares are the path's squares with some of the middle ones left out.
bool WrittenAs(const std::vector<Square>& path, const std::vector<Square>& written) {
    if (path.front() != written.front() || path.back() != written.back()) return false;
    std::size_t k = 0;
    for (const auto& sq : path)
        if (k < written.size() && sq == written[k]) ++k;
    return k == written.size();
}

std::string MoveName(const PlayedGame& game, std::size_t index, const PdnMove& move) {
    const int offset = game.startSide == game.firstSide ? 0 : 1;
    const int number = 1 + static_cast<int>(index + static_cast<std::size_t>(offset)) / 2;
    const std::string colour = game.MoverOf(index) == game.firstSide ? "white" : "black";
    return "Move " + std::to_string(number) + " of " + colour + ", \"" + move.text + "\" (line " +
           std::to_string(move.line) + "),";
}

void ApplyMove(Board& board, int mover, const Path& path) {
    bool capture = FindMovablePieces(mover, board).mustCapture;
    for (const Step& step : path) ApplyStep(board, step, capture);
}

}  // namespace

bool PlayedGame::FromInitialPosition() const {
    Board initial;
    SetInitialPosition(initial);
    return start == initial && startSide == firstSide;
}

GamePosition PositionAfter(const PlayedGame& game, std::size_t moveCount) {
    GamePosition position{game.start, game.startSide};
    moveCount = std::min(moveCount, game.moves.size());
    for (std::size_t i = 0; i < moveCount; ++i) ApplyMove(position.board, game.MoverOf(i), game.moves[i]);
    position.sideToMove = game.SideToMoveAfter(moveCount);
    return position;
}

std::string PdnSquareName(int row, int col, int firstSide) {
    std::string name = SquareName(row, col, firstSide);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::optional<std::pair<int, int>> PdnSquare(std::string_view name, int firstSide) {
    if (name.size() != 2) return std::nullopt;
    const int letter = std::tolower(static_cast<unsigned char>(name[0])) - 'a';
    const int digit = name[1] - '1';
    if (letter < 0 || letter > 7 || digit < 0 || digit > 7) return std::nullopt;
    const int row = firstSide == 1 ? 3 + digit : 10 - digit;
    const int col = firstSide == 1 ? 10 - letter : 3 + letter;
    if (!IsDarkSquare(row, col)) return std::nullopt;
    return std::pair{row, col};
}

std::string FormatFen(const GamePosition& position, int firstSide) {
    std::string fen = position.sideToMove == firstSide ? "W" : "B";
    for (const int side : {firstSide, 3 - firstSide}) {
        fen += side == firstSide ? ":W" : ":B";
        bool first = true;
        // From white's first row to its last, "a" to "h" along each.
        for (int digit = 0; digit < 8; ++digit)
            for (int letter = 0; letter < 8; ++letter) {
                const std::string name{static_cast<char>('a' + letter), static_cast<char>('1' + digit)};
                const auto sq = PdnSquare(name, firstSide);
                if (!sq) continue;
                const auto code = position.board.at(sq->first, sq->second);
                if (!IsPieceOfSide(code, side)) continue;
                if (!first) fen += ",";
                fen += (IsKing(code) ? "K" : "") + name;
                first = false;
            }
    }
    return fen;
}

Result<GamePosition> ParseFen(std::string_view fen, int firstSide) {
    using R = Result<GamePosition>;
    const std::string quoted = "The FEN tag \"" + std::string(fen) + "\"";
    fen = Trimmed(fen);
    if (!fen.empty() && fen.back() == '.') fen.remove_suffix(1);
    GamePosition position{Board::Cleared(), firstSide};
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const auto colon = fen.find(':', start);
        fields.push_back(Trimmed(fen.substr(start, colon == std::string_view::npos ? colon : colon - start)));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    const auto turn = fields[0];
    if (turn != "W" && turn != "B") return R::Fail(quoted + " does not begin with the side to move, W or B");
    position.sideToMove = turn == "W" ? firstSide : 3 - firstSide;
    for (std::size_t f = 1; f < fields.size(); ++f) {
        std::string_view field = fields[f];
        if (field.empty()) continue;
        if (field[0] != 'W' && field[0] != 'B')
            return R::Fail(quoted + " has a list of pieces that is neither white's (W) nor black's (B)");
        const int side = field[0] == 'W' ? firstSide : 3 - firstSide;
        field.remove_prefix(1);
        for (std::size_t start = 0; start <= field.size();) {
            const auto comma = std::min(field.find(',', start), field.size());
            std::string_view item = Trimmed(field.substr(start, comma - start));
            start = comma + 1;
            if (item.empty()) continue;
            const bool king = item[0] == 'K' || item[0] == 'k';
            if (king) item.remove_prefix(1);
            const auto sq = PdnSquare(item, firstSide);
            if (!sq) return R::Fail(quoted + " names \"" + std::string(item) + "\", which is not a dark square");
            auto& cell = position.board.at(sq->first, sq->second);
            if (cell != Empty) return R::Fail(quoted + " puts two pieces on " + std::string(item));
            cell = static_cast<std::uint8_t>(king ? side + 2 : side);
        }
    }
    return R::Ok(position);
}

Result<PlayedGame> ReplayPdnGame(const PdnGame& pdn, int firstSide) {
    using R = Result<PlayedGame>;
    const std::string type = pdn.Tag("GameType");
    if (!type.empty() && Trimmed(std::string_view(type).substr(0, type.find(','))) != "25")
        return R::Fail("The game is not Russian draughts (GameType \"" + type + "\")");

    PlayedGame game;
    game.firstSide = firstSide;
    GamePosition position;
    if (const std::string fen = pdn.Tag("FEN"); !Trimmed(fen).empty()) {
        auto parsed = ParseFen(fen, firstSide);
        if (!parsed) return R::FailWith(parsed);
        position = *parsed;
    } else {
        SetInitialPosition(position.board);
        position.sideToMove = firstSide;
    }
    game.start = position.board;
    game.startSide = position.sideToMove;

    for (std::size_t i = 0; i < pdn.moves.size(); ++i) {
        const PdnMove& written = pdn.moves[i];
        const int mover = game.MoverOf(i);
        std::vector<Square> squares;
        for (const auto& name : written.squares) {
            const auto sq = PdnSquare(name, firstSide);
            if (!sq) return R::Fail(MoveName(game, i, written) + " names " + name + ", which is not a dark square");
            squares.push_back(*sq);
        }
        Movable movable = FindMovablePieces(mover, position.board);
        for (int r = kFirstRow; r <= kLastRow; ++r)  // only the piece the move starts from
            for (int c = kFirstRow; c <= kLastRow; ++c)
                if (Square{r, c} != squares.front()) movable.map.at(r, c) = 0;
        std::vector<Path> paths;
        Path prefix;
        CompleteMoves(position.board, movable, mover, movable.mustCapture, prefix, paths);

        const Path* exact = nullptr;
        std::vector<const Path*> shortened;
        for (const auto& path : paths) {
            const auto pathSquares = SquaresOf(path);
            if (pathSquares == squares) exact = &path;
            if (WrittenAs(pathSquares, squares)) shortened.push_back(&path);
        }
        if (!exact && shortened.size() > 1)
            return R::Fail(MoveName(game, i, written) +
                           " can be played in more than one way; write every square of it");
        if (!exact && shortened.empty()) return R::Fail(MoveName(game, i, written) + " is not a legal move here");
        const Path& path = exact ? *exact : *shortened.front();
        ApplyMove(position.board, mover, path);
        game.moves.push_back(path);
    }
    return R::Ok(std::move(game));
}

Result<PlayedGame> ReplayPdnGameForLocalPlayer(const PdnGame& pdn) {
    auto game = ReplayPdnGame(pdn, 2);
    if (!game || game->SideToMoveAfter(game->moves.size()) == 2) return game;
    return ReplayPdnGame(pdn, 1);
}

PdnGame MakePdnGame(const PlayedGame& game, const PdnHeader& header) {
    PdnGame pdn;
    pdn.SetTag("Event", header.event);
    pdn.SetTag("Site", header.site);
    pdn.SetTag("Date", header.date);
    pdn.SetTag("Round", "?");
    pdn.SetTag("White", header.white);
    pdn.SetTag("Black", header.black);
    pdn.SetTag("Result", header.result);
    pdn.SetTag("GameType", "25");
    if (!game.FromInitialPosition()) {
        pdn.SetTag("SetUp", "1");
        pdn.SetTag("FEN", FormatFen({game.start, game.startSide}, game.firstSide));
    }
    Board board = game.start;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const Path& path = game.moves[i];
        PdnMove move;
        move.capture = FindMovablePieces(game.MoverOf(i), board).mustCapture;
        move.squares.push_back(PdnSquareName(path.front().fromRow, path.front().fromCol, game.firstSide));
        for (const Step& s : path) move.squares.push_back(PdnSquareName(s.toRow, s.toCol, game.firstSide));
        ApplyMove(board, game.MoverOf(i), path);
        pdn.moves.push_back(std::move(move));
    }
    pdn.result = header.result;
    return pdn;
}

std::string PdnDate(std::string_view historyDate) {
    auto digits = [](std::string_view part, std::size_t n) {
        return part.size() == n && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (historyDate.size() == 10 && historyDate[2] == '.' && historyDate[5] == '.') {
        const auto day = historyDate.substr(0, 2), month = historyDate.substr(3, 2), year = historyDate.substr(6, 4);
        return std::string(digits(year, 4) ? year : "????") + "." + std::string(digits(month, 2) ? month : "??") + "." +
               std::string(digits(day, 2) ? day : "??");
    }
    return "????.??.??";
}

}  // namespace korvel
