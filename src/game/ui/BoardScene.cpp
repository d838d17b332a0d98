#include "game/ui/BoardScene.h"

#include <QPainter>

#include <algorithm>

#include "presentation/MoveMarks.h"

namespace korvel {
namespace {

void PaintMarks(QPainter& p, int style, const BoardMarks& marks) {
    PaintMoveMarks(p, style, marks.lastMove);
    if (marks.hint) {
        PaintCellMark(p, style, marks.hint->fromRow, marks.hint->fromCol, MarkKind::Hint);
        PaintCellMark(p, style, marks.hint->toRow, marks.hint->toCol, MarkKind::Hint);
    }
}

// Squares strictly between the two squares of a step on their diagonal.
bool IsBetween(const Step& s, int row, int col) {
    const int dr = s.toRow > s.fromRow ? 1 : -1, dc = s.toCol > s.fromCol ? 1 : -1;
    for (int r = s.fromRow + dr, c = s.fromCol + dc; r != s.toRow && IsFieldSquare(r, c); r += dr, c += dc)
        if (r == row && c == col) return true;
    return false;
}

// Starts and ends gently, as a hand moves a piece.
double Eased(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

QImage DrawBoardScene(const BoardPictures& pictures, const Board& board, int firstSide, const BoardMarks& marks) {
    QImage image = pictures.boardBitmap();
    QPainter p(&image);
    PaintMarks(p, pictures.style(), marks);
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c)
            if (board.at(r, c) != Empty)
                p.drawImage(pictures.CellTopLeft(r, c), pictures.Piece(board.at(r, c), firstSide));
    return image;
}

QImage DrawSlideFrame(const BoardPictures& pictures, const Board& before, const Board& after, const Step& step,
                      int firstSide, const BoardMarks& marks, double t) {
    t = std::clamp(t, 0.0, 1.0);
    QImage image = pictures.boardBitmap();
    QPainter p(&image);
    PaintMarks(p, pictures.style(), marks);
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            if (r == step.toRow && c == step.toCol) continue;
            int code = after.at(r, c);
            p.setOpacity(1.0);
            if (code == Empty && before.at(r, c) != Empty && IsBetween(step, r, c)) {
                code = before.at(r, c);
                p.setOpacity(1.0 - t);
            }
            if (code != Empty) p.drawImage(pictures.CellTopLeft(r, c), pictures.Piece(code, firstSide));
        }
    p.setOpacity(1.0);
    const QPointF from = pictures.CellTopLeft(step.fromRow, step.fromCol);
    const QPointF to = pictures.CellTopLeft(step.toRow, step.toCol);
    const QPointF at = from + (to - from) * Eased(t);
    p.drawImage(at.toPoint(), pictures.Piece(before.at(step.fromRow, step.fromCol), firstSide));
    return image;
}

StepSlide::StepSlide(QObject* parent) : QObject(parent) {
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &StepSlide::Tick);
}

void StepSlide::Start(const BoardPictures& pictures, const Board& before, const Board& after, const Step& step,
                      int firstSide, const BoardMarks& marks, FrameFn onFrame, std::function<void()> onDone) {
    Cancel();
    m_pictures = &pictures;
    m_before = before;
    m_after = after;
    m_step = step;
    m_firstSide = firstSide;
    m_marks = marks;
    m_onFrame = std::move(onFrame);
    m_onDone = std::move(onDone);
    m_clock.start();
    m_onFrame(DrawSlideFrame(pictures, before, after, step, firstSide, marks, 0.0));
    m_timer.start();
}

void StepSlide::Tick() {
    const double t = static_cast<double>(m_clock.elapsed()) / kSlideMs;
    if (t >= 1.0) {
        Finish();
        return;
    }
    m_onFrame(DrawSlideFrame(*m_pictures, m_before, m_after, m_step, m_firstSide, m_marks, t));
}

void StepSlide::Finish() {
    if (!m_timer.isActive()) return;
    m_timer.stop();
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    m_onFrame = nullptr;
    if (done) done();
}

void StepSlide::Cancel() {
    m_timer.stop();
    m_onDone = nullptr;
    m_onFrame = nullptr;
}

}  // namespace korvel
