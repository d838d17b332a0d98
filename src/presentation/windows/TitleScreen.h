#pragma once
// The animated title screen shown over the main window's client area until the first click: two framed
// silver panels on black, the game's title and release date, the version, the second title word in
// rotated yellow italics, the logo, a credits line whose letters take eleven colours that rotate one place
// every 12 frames, and two small sprites circling the panels one pixel per frame. A 10 ms timer draws each
// frame into an off-screen picture of the window's size, which the widget copies to the screen.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPolygonF>
#include <QTimer>
#include <QWidget>

#include "texts/Texts.h"

namespace korvel {

class TitleScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrameMs = 10;
    static constexpr int kColourCount = 11;
    static constexpr int kFramesPerColourStep = 12;
    // The rectangle the sprites circle.
    static constexpr int kPathLeft = 185;
    static constexpr int kPathTop = 132;
    static constexpr int kPathRight = 670;
    static constexpr int kPathBottom = 428;

    explicit TitleScreen(QWidget* parent = nullptr);

    void setLanguage(Language language);
    void start();
    void stop();
    bool running() const { return m_timer.isActive(); }

    // Draws the next frame, as the timer does.
    void NextFrame();
    int frameNumber() const { return m_frame; }
    // The place of a sprite (0 or 1) after `frame` frames: one pixel a frame clockwise around the path,
    // the second sprite half the way round from the first.
    static QPoint SpritePosition(int sprite, int frame);
    // The colour index of letter `index` of the credits line at `frame`.
    static int LetterColour(int index, int frame) { return (index + frame / kFramesPerColourStep) % kColourCount; }
    const QImage& picture() const { return m_picture; }

    // A text of the screen as it is laid out for the language: where it is drawn (the rotated subtitle's
    // area is a slanted box) and the panel area it must stay in.
    struct DrawnText {
        QString text;
        QPolygonF area;
        QRectF room;
    };
    const QList<DrawnText>& drawnTexts() const { return m_texts; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Layout();
    void DrawFrame();

    Language m_language = Language::English;
    int m_frame = 0;
    QImage m_picture;
    QImage m_logo;
    QImage m_sprites[2];
    QTimer m_timer;
    QList<DrawnText> m_texts;
    QFont m_subtitleFont;
    QPointF m_subtitleBaseline;
};

}  // namespace korvel
