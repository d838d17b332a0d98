#pragma once
// One of the two mood figures beside the board: a figure in a side's colour that raises its arms when
// that side is ahead. It plays its frames like the program's animation control: `playTo` runs from the
// next frame, wrapping, until the given frame shows, then stops and emits `stopped`.

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace korvel {

class MoodFigure : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrames = 8;  // 0 at rest, 4 raised, 5..7 falling back

    explicit MoodFigure(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    int currentFrame() const { return m_frame; }
    void setCurrentFrame(int frame);
    bool isAnimating() const { return m_stopAt >= 0; }
    void playTo(int frame);
    void stop();
    void advance();  // the next frame, as the timer would show it

signals:
    void stopped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::red;
    int m_frame = 0;
    int m_stopAt = -1;
    QTimer m_timer;
};

}  // namespace korvel
