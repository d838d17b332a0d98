#pragma once
// PDN games and the program's own boards: square names and positions (the FEN tag) in either orientation,
// the replay of a PDN game's moves through the rules engine, and the PDN record of a game played here.
//
// PDN names squares from white's side, "a1" in white's left-hand corner. On the program's `Board` the
// local player is always side 2 at the bottom and white is `FirstSide`, so the names follow `FirstSide`
// exactly as `SquareName` does (in lower case): with side 2 white, "a1" is row 10, column 3; with side 1
// white, "a1" is row 3, column 10.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Board.h"
#include "storage/Pdn.h"
#include "storage/Result.h"

namespace korvel {

// A game as the rules see it: where it began and every move as its steps (one step, or every jump of a
// capture). The movers alternate, starting with `startSide`.
struct PlayedGame {
    Board start;
    int firstSide = 2;  // the side that plays white
    int startSide = 2;  // the side that makes the first move
    std::vector<std::vector<Step>> moves;

    int MoverOf(std::size_t move) const { return move % 2 == 0 ? startSide : 3 - startSide; }
    int SideToMoveAfter(std::size_t moveCount) const { return MoverOf(moveCount); }
    // Whether the game began from the initial position with white to move.
    bool FromInitialPosition() const;
};

struct GamePosition {
    Board board;
    int sideToMove = 2;
};

// The position after the first `moveCount` moves of the game (all of them when larger).
GamePosition PositionAfter(const PlayedGame& game, std::size_t moveCount);

// "c3" for a square of the playing field; nothing for a name that is not a dark square of the board.
std::string PdnSquareName(int row, int col, int firstSide);
std::optional<std::pair<int, int>> PdnSquare(std::string_view name, int firstSide);

// The FEN tag of a position: "W:Wa1,c1,Ke3:Bb8,d8", side to move, white's pieces, black's pieces.
std::string FormatFen(const GamePosition& position, int firstSide);
Result<GamePosition> ParseFen(std::string_view fen, int firstSide);

// Plays the game's moves on the initial position (or its FEN position) through the rules. A game of
// another kind of draughts (GameType other than 25) or a move that is not legal where it stands is
// refused with a message naming the move. A capture may be written with every landing square or with its
// first and last square only, when that leaves one way to play it.
Result<PlayedGame> ReplayPdnGame(const PdnGame& game, int firstSide);
// The same, with white on the side that puts the side to move after the last move at the bottom (side 2),
// as the local player who goes on with the game.
Result<PlayedGame> ReplayPdnGameForLocalPlayer(const PdnGame& game);

// What a PDN record says about a game beyond its moves.
struct PdnHeader {
    std::string event = "?";
    std::string site = "?";
    std::string date = "????.??.??";  // "yyyy.mm.dd"
    std::string white = "?";
    std::string black = "?";
    std::string result = "*";  // "1-0", "0-1", "1/2-1/2" or "*"
};

// The PDN record of a game: the seven usual tags, GameType "25", and SetUp and FEN when the game did not
// begin from the initial position with white to move; every capture with all its landing squares.
PdnGame MakePdnGame(const PlayedGame& game, const PdnHeader& header);

// "16.12.2026" (the move history's date) as "2026.12.16"; unknown parts as "??".
std::string PdnDate(std::string_view historyDate);

}  // namespace korvel
