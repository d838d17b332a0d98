#pragma once
// The board picture with what the player is shown besides the pieces: the marks of the opponent's last
// move and of a hint, drawn under the pieces, and the frames of the opponent's step sliding from its
// square to the landing square with a captured piece fading out. `StepSlide` runs such a slide on a timer
// and says when it is over, so the step is handed on only after it has been seen.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include "game/ui/BoardPictures.h"
#include "presentation/BoardGeometry.h"
#include "rules/Board.h"

namespace korvel {

struct BoardMarks {
    std::vector<CellRef> lastMove;  // the opponent's last move: its start square, then every landing
    std::optional<Step> hint;
    bool empty() const { return lastMove.empty() && !hint; }
};

// The clean board of `pictures`, the marks, then every piece of `board`, far rows first.
QImage DrawBoardScene(const BoardPictures& pictures, const Board& board, int firstSide, const BoardMarks& marks);

// The slide of `step` at `t` (0 at the start square, 1 at the landing square): the pieces of `after`
// without the moving one, the pieces `step` captures (on `before`, gone from `after`) fading out, and the
// moving piece as it was on `before`, drawn last.
QImage DrawSlideFrame(const BoardPictures& pictures, const Board& before, const Board& after, const Step& step,
                      int firstSide, const BoardMarks& marks, double t);

class StepSlide : public QObject {
    Q_OBJECT

public:
    // How long the piece travels from square to square.
    static constexpr int kSlideMs = 150;

    explicit StepSlide(QObject* parent = nullptr);

    using FrameFn = std::function<void(const QImage& frame)>;
    // Starts sliding; `onFrame` gets each frame to show, `onDone` is called once the piece has arrived
    // (or when the slide is cut short by `Finish`).
    void Start(const BoardPictures& pictures, const Board& before, const Board& after, const Step& step, int firstSide,
               const BoardMarks& marks, FrameFn onFrame, std::function<void()> onDone);
    // Ends a running slide at once, calling its `onDone`.
    void Finish();
    // Drops a running slide without calling `onDone` (the game it belonged to is gone).
    void Cancel();
    bool running() const { return m_timer.isActive(); }

private:
    void Tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    const BoardPictures* m_pictures = nullptr;
    Board m_before, m_after;
    Step m_step;
    int m_firstSide = 2;
    BoardMarks m_marks;
    FrameFn m_onFrame;
    std::function<void()> m_onDone;
};

}  // namespace korvel
