#pragma once
// The moves of the running game step by step: what a PDN record of the game is made from, the squares
// of the opponent's last move that the board marks, and the points a single game against the computer
// can be taken back to. `Game` feeds it every applied step and every finished move; it keeps, for each
// move, the position and the move history as they stood before it, so taking a move back is restoring a
// value and never undoing a step in place.

#include <utility>
#include <vector>

#include "game/GameState.h"
#include "storage/PdnReplay.h"

namespace korvel {

class GameRecord {
public:
    // A fresh record starting from the game's current position and side to move (a new game or a loaded
    // position).
    void Begin(const GameState& s);
    // Before a step is applied to `s`: the first step of a move keeps the state it begins from.
    void BeforeStep(const GameState& s, const Step& step);
    // The move under way has been finished and recorded in the history.
    void MoveFinished();

    // The game from its start to its last finished move.
    const PlayedGame& Played() const { return m_game; }
    bool MoveUnderWay() const { return !m_current.empty(); }
    // The side whose move is under way or comes next.
    int NextMover() const { return m_game.MoverOf(m_game.moves.size()); }

    // The start square and every landing square of the opponent's last move or of the one under way;
    // empty before it has moved.
    std::vector<std::pair<int, int>> OpponentMoveSquares() const;

    // The local player has picked up a piece: the opponent's last move is no longer marked.
    void HideOpponentMove() { m_lastOpponentMove.clear(); }

    // Whether a move of the local player (side 2) lies in the record, so that one can be taken back.
    bool HasOwnMove() const;
    // Restores the game to the moment before the local player's last move: that move and the opponent's
    // answer leave the board and the history. The local player is to move. False when there is nothing
    // to take back or a move is under way.
    bool TakeBack(GameState& s);

private:
    struct Before {
        Board board;
        MoveHistory history;
        int gamePhase = PhaseNew;
        int lastMover = 0;
    };
    PlayedGame m_game;
    std::vector<Before> m_before;  // one per finished move
    std::vector<Step> m_current;   // the steps of the move under way
    Before m_currentBefore;
    std::vector<Step> m_lastOpponentMove;
};

}  // namespace korvel
