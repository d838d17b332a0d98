/*
 * Draws a stick figure in one colour, whose arms are raised according to the current frame of
 * eight. A 90 ms timer calls advance, which moves one frame forward with wrapping. When the frame
 * set by playTo is reached, the timer stops and `stopped` is emitted. m_stopAt doubles as the
 * animation flag: -1 means idle.
 */
#include "game/ui/MoodFigure.h"

#include <QPainter>
#include <QPainterPath>

namespace korvel {

MoodFigure::MoodFigure(QWidget* parent) : QWidget(parent) {
    resize(60, 100);
    // Clicks pass through the figure to the widgets below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(90);
    connect(&m_timer, &QTimer::timeout, this, &MoodFigure::advance);
}

void MoodFigure::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void MoodFigure::setCurrentFrame(int frame) {
    // Any int is brought into 0..7. For example, -1 gives (-1 % 8) + 8 = 7, and then 7 % 8 = 7.
    m_frame = ((frame % kFrames) + kFrames) % kFrames;
    update();
}

void MoodFigure::playTo(int frame) {
    // When the figure is idle and already at `frame`, nothing happens and no `stopped` is emitted.
    // When it is running and the target equals the current frame, it plays a full round of eight
    // frames before stopping.
    if (frame == m_frame && !isAnimating()) return;
    m_stopAt = frame;
    m_timer.start();
}

void MoodFigure::stop() {
    m_stopAt = -1;
    m_timer.stop();
}

void MoodFigure::advance() {
    setCurrentFrame(m_frame + 1);
    // stop() runs before the signal, so isAnimating() is already false inside handlers of
    // `stopped`.
    if (m_frame == m_stopAt) {
        stop();
        emit stopped();
    }
}

void MoodFigure::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Arms: down at frame 0, up at frame 4, back down through 5..7.
    static const double kLift[kFrames] = {0.0, 0.25, 0.5, 0.75, 1.0, 0.66, 0.33, 0.1};
    const double lift = kLift[m_frame];
    const double w = width(), h = height();
    const QPointF neck(w / 2, h * 0.32);
    const QPointF hip(w / 2, h * 0.66);
    QPen pen(m_colour.darker(150), 3);
    p.setPen(pen);
    p.setBrush(m_colour);
    p.drawEllipse(QPointF(w / 2, h * 0.18), w * 0.15, w * 0.15);
    p.drawLine(neck, hip);
    p.drawLine(hip, QPointF(w * 0.3, h * 0.95));
    p.drawLine(hip, QPointF(w * 0.7, h * 0.95));
    const QPointF shoulder(w / 2, h * 0.38);
    // With a height of 100, frame 0 (lift 0) puts the hands at y 58, below the shoulder at 38.
    // Frame 4 (lift 1) puts them at 58 - 55 = 3, above the head.
    const double handY = h * (0.58 - 0.55 * lift);
    p.drawLine(shoulder, QPointF(w * 0.15, handY));
    p.drawLine(shoulder, QPointF(w * 0.85, handY));
}

}  // namespace korvel
