#include "game/MoodFigures.h"

namespace korvel {

int MoodFigures::Update(int balance, int firstSide, bool firstAnimating, bool secondAnimating) {
    // The figure of a side is the one in its colour; the side that moves first plays the first-mover colour.
    const int side2Figure = firstSide == 2 ? 2 : 1;
    const int side1Figure = 3 - side2Figure;
    const int wanted = balance > 0 ? side2Figure : balance < 0 ? side1Figure : 0;
    if (wanted == m_state) return 0;
    int figures = 0;
    if (m_state != 0) figures |= m_state == 1 ? kFirstFigure : kSecondFigure;
    if (wanted != 0) figures |= wanted == 1 ? kFirstFigure : kSecondFigure;
    if (((figures & kFirstFigure) && firstAnimating) || ((figures & kSecondFigure) && secondAnimating)) return 0;
    m_state = wanted;
    return figures;
}

}  // namespace korvel
