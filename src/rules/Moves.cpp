#include "rules/Moves.h"

#include <cstdlib>

namespace korvel {

namespace {

bool ManCanCapture(const Board& board, int side, int row, int col) {
    for (int d = 1; d <= 4; ++d) {
        if (IsEnemyOf(board.at(row + kDirRow[d], col + kDirCol[d]), side) &&
            board.at(row + 2 * kDirRow[d], col + 2 * kDirCol[d]) == Empty)
            return true;
    }
    return false;
}

bool KingCanCaptureAnywhere(const Board& board, int side, int row, int col) {
    for (int d = 1; d <= 4; ++d)
        if (KingCanCapture(board, side, d, row, col)) return true;
    return false;
}

// Directions in which each side's king looks, towards the opponent first.
constexpr int kTopKingDirs[4] = {4, 2, 3, 1};
constexpr int kBottomKingDirs[4] = {3, 1, 4, 2};

}  // namespace

Movable FindMovablePieces(int side, const Board& board) {
    Movable m;
    const int man = side, king = side + 2;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            const auto code = board.at(r, c);
            if ((code == man && ManCanCapture(board, side, r, c)) ||
                (code == king && KingCanCaptureAnywhere(board, side, r, c))) {
                m.map.at(r, c) = 1;
                m.mustCapture = true;
            }
        }
    if (m.mustCapture) return m;
    const int forward = side == 1 ? +1 : -1;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            const auto code = board.at(r, c);
            if (code == man) {
                if (board.at(r + forward, c - 1) == Empty || board.at(r + forward, c + 1) == Empty) m.map.at(r, c) = 1;
            } else if (code == king) {
                for (int d = 1; d <= 4; ++d)
                    if (board.at(r + kDirRow[d], c + kDirCol[d]) == Empty) {
                        m.map.at(r, c) = 1;
                        break;
                    }
            }
        }
    return m;
}

bool KingCanCapture(const Board& board, int side, int dir, int row, int col) {
    if (!IsDarkSquare(row, col)) return false;
    // At least two squares of the field must remain in the direction.
    switch (dir) {
        case 1:
            if (!(col <= 8 && row >= 5)) return false;
            break;
        case 2:
            if (!(col <= 8 && row <= 8)) return false;
            break;
        case 3:
            if (!(col >= 5 && row >= 5)) return false;
            break;
        case 4:
            if (!(col >= 5 && row <= 8)) return false;
            break;
        default: return false;
    }
    int r = row + kDirRow[dir], c = col + kDirCol[dir];
    while (board.at(r, c) == Empty) {
        r += kDirRow[dir];
        c += kDirCol[dir];
    }
    return IsEnemyOf(board.at(r, c), side) && board.at(r + kDirRow[dir], c + kDirCol[dir]) == Empty;
}

ColumnSet KingLandingSquares(const Board& board, int side, int dir, int row, int col) {
    int r = row + kDirRow[dir], c = col + kDirCol[dir];
    while (board.at(r, c) == Empty) {
        r += kDirRow[dir];
        c += kDirCol[dir];
    }
    Board copy = board;
    copy.at(row, col) = Empty;
    copy.at(r, c) = Empty;
    ColumnSet all = 0, continuing = 0;
    r += kDirRow[dir];
    c += kDirCol[dir];
    while (board.at(r, c) == Empty) {
        all |= ColumnSet(1u << c);
        // The king itself is not placed on the landing square for this test.
        for (int d = 1; d <= 4; ++d)
            if (KingCanCapture(copy, side, d, r, c)) {
                continuing |= ColumnSet(1u << c);
                break;
            }
        r += kDirRow[dir];
        c += kDirCol[dir];
    }
    return continuing ? continuing : all;
}

bool IsLegalPieceStep(const Board& board, int side, int fromRow, int fromCol, bool mustCapture, int toRow, int toCol) {
    const int dr = std::abs(fromRow - toRow), dc = std::abs(fromCol - toCol);
    if ((fromRow == toRow && fromCol == toCol) || dr != dc) return false;
    if (!IsFieldSquare(toRow, toCol) || board.at(toRow, toCol) != Empty) return false;
    const auto piece = board.at(fromRow, fromCol);
    if (piece == side) {
        // A man steps one square forward, towards the opponent's side, and captures in all four directions.
        const int forward = side == 1 ? +1 : -1;
        if (!mustCapture) return toRow - fromRow == forward && dc == 1;
        if (dr != 2) return false;
        return IsEnemyOf(board.at((fromRow + toRow) / 2, (fromCol + toCol) / 2), side);
    }
    if (piece == side + 2) {
        const int sr = toRow > fromRow ? 1 : -1, sc = toCol > fromCol ? 1 : -1;
        if (!mustCapture) {
            for (int r = fromRow + sr, c = fromCol + sc; r != toRow; r += sr, c += sc)
                if (board.at(r, c) != Empty) return false;
            return true;
        }
        for (int d = 1; d <= 4; ++d) {
            if (kDirRow[d] != sr || kDirCol[d] != sc) continue;
            return KingCanCapture(board, side, d, fromRow, fromCol) &&
                   HasColumn(KingLandingSquares(board, side, d, fromRow, fromCol), toCol);
        }
    }
    return false;
}

bool IsLegalStep(const Board& board, int fromRow, int fromCol, bool mustCapture, int toRow, int toCol) {
    return IsLegalPieceStep(board, 2, fromRow, fromCol, mustCapture, toRow, toCol);
}

bool IsLegalStepOf(const Board& board, int side, const Movable& movable, const Step& step) {
    if (!IsFieldSquare(step.fromRow, step.fromCol) || !IsFieldSquare(step.toRow, step.toCol)) return false;
    if (!movable.map.at(step.fromRow, step.fromCol) || !IsPieceOfSide(board.at(step.fromRow, step.fromCol), side))
        return false;
    return IsLegalPieceStep(board, side, step.fromRow, step.fromCol, movable.mustCapture, step.toRow, step.toCol);
}

void AppendPieceSteps(const Board& board, int r, int c, bool mustCapture, std::vector<Step>& out) {
    const auto code = board.at(r, c);
    auto add = [&](int tr, int tc) { out.push_back(Step{r, c, tr, tc}); };
    if (code == TopMan || code == BottomMan) {
        const int side = code;
        if (!mustCapture) {
            const int tr = side == 1 ? r + 1 : r - 1;
            if (board.at(tr, c - 1) == Empty) add(tr, c - 1);
            if (board.at(tr, c + 1) == Empty) add(tr, c + 1);
            return;
        }
        const int fwd = side == 1 ? +1 : -1;
        const int rows[2] = {fwd, -fwd};
        for (int dr : rows)
            for (int dc : {-1, +1})
                if (IsEnemyOf(board.at(r + dr, c + dc), side) && board.at(r + 2 * dr, c + 2 * dc) == Empty)
                    add(r + 2 * dr, c + 2 * dc);
        return;
    }
    if (code == TopKing || code == BottomKing) {
        const int side = code - 2;
        const int* dirs = side == 1 ? kTopKingDirs : kBottomKingDirs;
        for (int i = 0; i < 4; ++i) {
            const int d = dirs[i];
            if (!mustCapture) {
                for (int tr = r + kDirRow[d], tc = c + kDirCol[d]; board.at(tr, tc) == Empty;
                     tr += kDirRow[d], tc += kDirCol[d])
                    add(tr, tc);
            } else if (KingCanCapture(board, side, d, r, c)) {
                const ColumnSet cols = KingLandingSquares(board, side, d, r, c);
                for (int tc = kFirstRow; tc <= kLastRow; ++tc)
                    if (HasColumn(cols, tc)) add(r + (tc - c) * kDirRow[d] * kDirCol[d], tc);
            }
        }
    }
}

std::vector<Step> EnumerateSteps(const Board& board, const Movable& movable) {
    std::vector<Step> steps;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c)
            if (IsDarkSquare(r, c) && movable.map.at(r, c)) AppendPieceSteps(board, r, c, movable.mustCapture, steps);
    return steps;
}

void PromoteMen(Board& board) {
    for (int c = kFirstRow; c <= kLastRow; ++c) {
        if (board.at(3, c) == BottomMan) board.at(3, c) = BottomKing;
        if (board.at(10, c) == TopMan) board.at(10, c) = TopKing;
    }
}

void ApplyStep(Board& board, const Step& s, bool capture) {
    board.at(s.toRow, s.toCol) = board.at(s.fromRow, s.fromCol);
    board.at(s.fromRow, s.fromCol) = Empty;
    if (capture) {
        const int sr = s.toRow > s.fromRow ? 1 : -1, sc = s.toCol > s.fromCol ? 1 : -1;
        for (int r = s.fromRow + sr, c = s.fromCol + sc; r != s.toRow; r += sr, c += sc) board.at(r, c) = Empty;
    }
    PromoteMen(board);
}

bool AfterStep(const Board& board, int mover, int toRow, int toCol, bool wasCapture, Movable& movable) {
    movable = FindMovablePieces(mover, board);
    if (wasCapture && movable.mustCapture && movable.map.at(toRow, toCol)) {
        movable.map = MovableMap{};
        movable.map.at(toRow, toCol) = 1;
        return true;
    }
    movable = FindMovablePieces(3 - mover, board);
    return false;
}

int CheckGameOver(const Board& board, const Movable& movable, int sideToMove) {
    bool side2 = false, side1 = false;
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            const auto code = board.at(r, c);
            side2 |= code == BottomMan || code == BottomKing;
            side1 |= code == TopMan || code == TopKing;
        }
    if (!side2) return 1;
    if (!side1) return 2;
    if (movable.map.CountMarked() == 0) return sideToMove == 1 ? 2 : 1;
    return 0;
}

}  // namespace korvel
