#pragma once
// The computer's judgement of a position, from side 1's point of view: material with a king worth 2.5
// men, except where one side has no pieces (+-100), four or more kings hunt a lone king (+-28), or three
// kings hunt a lone king, where the classic long-diagonal set-ups and a table of king formations decide.
// Also the measure used to choose between equally scored king steps, and the test that switches the search
// into its king-hunt mode.

#include "rules/Board.h"

namespace korvel {

double Evaluate(const Board& board);
bool KingOnLongDiagonal(int side, const Board& board);
// Side 1 has three or four kings and side 2 exactly one king (men are not counted).
bool KingHuntEndgame(const Board& board);
// 0.0, or 30.0 .. 34.0 when side 1's kings stand in a winning formation against side 2's king.
double KingHuntScore(const Board& board);
// For a step of a side-1 king: how far the computer's kings stray from the enemy (smaller is better);
// 36.0 for a step that lets go of an enemy king held on the edge.
double KingSpread(const Board& board, const Step& step);

}  // namespace korvel
