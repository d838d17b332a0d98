#pragma once
// One page of the account window as a picture: the vertical gradient from RGB (100, 100, 255) to
// (100, 255, 255), a yellow heading, and whatever the page draws over it. Controls of the page are its
// children; clicks on the picture itself go to `clicked`.

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace korvel {

class AccountPage : public QWidget {
public:
    explicit AccountPage(const char* name, QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QLatin1String(name));
        setMouseTracking(true);
    }

    std::function<void(QPainter&)> draw;
    std::function<void(QPoint)> clicked;
    // Where the pointer is a hand (the links of the page).
    QRect handArea;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(100, 100, 255));
        g.setColorAt(1, QColor(100, 255, 255));
        p.fillRect(rect(), g);
        if (draw) draw(p);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (handArea.contains(event->position().toPoint())) {
            setCursor(Qt::PointingHandCursor);
        } else {
            unsetCursor();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked) clicked(event->position().toPoint());
    }
};

}  // namespace korvel
