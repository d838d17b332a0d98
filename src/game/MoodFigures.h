#pragma once
// The state of the two mood figures beside the board, which show who is ahead: 0 even, 1 the first
// figure (in the second mover's colour) raised, 2 the second figure (in the first mover's colour)
// raised. The window animates the figures this logic names.

namespace korvel {

class MoodFigures {
public:
    // Bits of the figures to animate.
    static constexpr int kFirstFigure = 1;
    static constexpr int kSecondFigure = 2;

    // `balance` > 0: the local player (side 2) is ahead; < 0 the opponent; 0 even. Returns the figures to
    // animate now, or 0 when nothing changes or a figure concerned is still animating.
    int Update(int balance, int firstSide, bool firstAnimating, bool secondAnimating);

    int state() const { return m_state; }
    void Reset() { m_state = 0; }

private:
    int m_state = 0;
};

}  // namespace korvel
