#include "presentation/widgets/ArmedButton.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "presentation/widgets/ThemePaint.h"

namespace korvel {

ArmedButton::ArmedButton(const QString& text, QWidget* parent, bool needsArming)
    : QPushButton(text, parent), m_needsArming(needsArming), m_normalFont(font()), m_hotFont(font()) {
    setMouseTracking(true);
}

void ArmedButton::setColours(const QColor& button, const QColor& text, const QColor& hot, const QColor& hotText) {
    // A disabled caption is the text colour half-way to the button's: plainly dimmed, yet readable on a
    // light button as on a dark one (a fixed grey vanishes on the pink buttons).
    const QColor dimmed((text.red() + button.red()) / 2, (text.green() + button.green()) / 2,
                        (text.blue() + button.blue()) / 2);
    // A disabled button also loses its colour and its raised border, so that one which does nothing (Score
    // after a rated game) never looks ready to be pressed.
    const QColor grey = QColor::fromHsv(button.hsvHue(), button.hsvSaturation() / 5, button.value());
    setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 2px outset %1; border-radius: 4px; }"
                       "QPushButton:hover { background-color: %3; color: %4; }"
                       "QPushButton:disabled { background-color: %6; color: %5; border: 2px solid %6; }")
            .arg(button.name(), text.name(), hot.name(), hotText.name(), dimmed.name(), grey.name()));
}

void ArmedButton::setThemeColours(const TThemeColors& theme) {
    setColours(ToQColor(theme.ButtonColor), ToQColor(theme.ButtonFontColor), ToQColor(theme.ButtonHotColor),
               ToQColor(theme.ButtonHotFontColor));
}

void ArmedButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_armed = p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height();
    QPushButton::mouseMoveEvent(event);
}

void ArmedButton::setFonts(const QFont& normal, const QFont& hot) {
    m_normalFont = normal;
    m_hotFont = hot;
    m_hotTrack = true;
    setFont(underMouse() ? hot : normal);
}

void ArmedButton::enterEvent(QEnterEvent* event) {
    if (m_hotTrack) setFont(m_hotFont);
    QPushButton::enterEvent(event);
}

void ArmedButton::leaveEvent(QEvent* event) {
    m_armed = false;
    if (m_hotTrack) setFont(m_normalFont);
    QPushButton::leaveEvent(event);
}

void ArmedButton::keyPressEvent(QKeyEvent* event) {
    m_armed = true;
    QPushButton::keyPressEvent(event);
}

void ArmedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_needsArming && !m_armed) {
        // Not armed: the press is undone without a click.
        setDown(false);
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

}  // namespace korvel
