#include "game/GameRecord.h"

namespace korvel {

void GameRecord::Begin(const GameState& s) {
    m_game = PlayedGame{};
    m_game.start = s.board;
    m_game.firstSide = s.FirstSide;
    m_game.startSide = s.SideToMove == 1 ? 1 : 2;
    m_before.clear();
    m_current.clear();
    m_lastOpponentMove.clear();
}

void GameRecord::BeforeStep(const GameState& s, const Step& step) {
    if (m_current.empty()) m_currentBefore = Before{s.board, s.history, s.GamePhase, s.LastMover};
    m_current.push_back(step);
    if (m_game.MoverOf(m_game.moves.size()) == 1 && m_current.size() == 1) m_lastOpponentMove.clear();
}

void GameRecord::MoveFinished() {
    if (m_current.empty()) return;
    if (m_game.MoverOf(m_game.moves.size()) == 1) m_lastOpponentMove = m_current;
    m_game.moves.push_back(std::move(m_current));
    m_before.push_back(m_currentBefore);
    m_current.clear();
}

std::vector<std::pair<int, int>> GameRecord::OpponentMoveSquares() const {
    const bool opponentMoving = !m_current.empty() && m_game.MoverOf(m_game.moves.size()) == 1;
    const std::vector<Step>& steps = opponentMoving ? m_current : m_lastOpponentMove;
    std::vector<std::pair<int, int>> squares;
    if (steps.empty()) return squares;
    squares.emplace_back(steps.front().fromRow, steps.front().fromCol);
    for (const Step& s : steps) squares.emplace_back(s.toRow, s.toCol);
    return squares;
}

bool GameRecord::HasOwnMove() const {
    for (std::size_t i = 0; i < m_game.moves.size(); ++i)
        if (m_game.MoverOf(i) == 2) return true;
    return false;
}

bool GameRecord::TakeBack(GameState& s) {
    if (!m_current.empty() || !HasOwnMove()) return false;
    std::size_t own = m_game.moves.size() - 1;
    while (m_game.MoverOf(own) != 2) --own;
    const Before& before = m_before[own];
    s.board = before.board;
    s.history = before.history;
    s.GamePhase = before.gamePhase;
    s.LastMover = before.lastMover;
    s.SideToMove = 2;
    s.movable = FindMovablePieces(2, s.board);
    s.drag = DragState{};
    m_game.moves.resize(own);
    m_before.resize(own);
    m_lastOpponentMove.clear();
    if (own > 0 && m_game.MoverOf(own - 1) == 1) m_lastOpponentMove = m_game.moves[own - 1];
    return true;
}

}  // namespace korvel
