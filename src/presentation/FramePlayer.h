#pragma once
// The program's animated-picture control: plays an animation of the program's resources frame by frame
// on a transparent background. An animation is a PNG frame strip (the frames side by side, all of one
// size) whose text keys "Frames" (the count) and "Delays" (milliseconds per frame, comma-separated) say how
// to cut and time it; `load("GPopR")` reads ":/anim/GPopR". The player can run in a loop or once (stopping
// on the last frame), be stopped anywhere and set to any frame, and `playTo(n)` runs it, wrapping past the
// last frame, until frame n shows and then stops: that is how a menu button rises to its raised frame and
// falls back to its rest frame. Every change of the shown frame emits `frameChanged`; `stopped` follows a
// stop that the animation reached by itself (end of a single run or the `playTo` frame). Timing comes from
// a single-shot timer per frame; tests drive it with `advance()` instead of waiting.

#include <QImage>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace korvel {

class FramePlayer : public QWidget {
    Q_OBJECT

public:
    explicit FramePlayer(QWidget* parent = nullptr);

    // Loads ":/anim/<name>" (or a file path when `name` contains a '/'), resizes the control to one
    // frame and shows frame 0, stopped. Returns false and clears the control when it cannot be read.
    bool load(const QString& name);
    // Takes frames and delays directly (all frames of one size; missing delays count 100 ms).
    bool setFrames(const QList<QImage>& frames, const QList<int>& delaysMs, const QString& name = QString());
    void clear();

    QString animationName() const { return m_name; }
    int frameCount() const { return static_cast<int>(m_frames.size()); }
    QSize frameSize() const;
    QImage frame(int index) const;
    int frameDelay(int index) const;

    int currentFrame() const { return m_current; }
    void setCurrentFrame(int index);

    bool isAnimating() const { return m_running; }
    // Loop (the default): after the last frame comes frame 0. Play once: stop on the last frame.
    void setLoop(bool loop) { m_loop = loop; }
    bool loop() const { return m_loop; }

    // Runs from the current frame on.
    void start();
    // Runs from the next frame until `frame` shows, then stops; wraps past the last frame whatever the
    // loop mode. Nothing runs when `frame` is shown already and the player is stopped.
    void playTo(int frame);
    void stop();

    // Shows the next frame as the timer would, with the same stopping rules. For tests and for callers
    // that drive the animation from their own timer.
    void advance();

signals:
    void frameChanged(int frame);
    void stopped();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void scheduleNext();
    void finish();

    QString m_name;
    QList<QImage> m_frames;
    QList<int> m_delays;
    int m_current = 0;
    int m_stopAt = -1;
    bool m_running = false;
    bool m_loop = true;
    QTimer m_timer;
};

}  // namespace korvel
