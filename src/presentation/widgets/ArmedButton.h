#pragma once
// A push button of the game panel and the small dialogs: it accepts a click only while it is armed, that
// is after a mouse move over it (or a key press on it) and before the pointer has left it again. Buttons
// made with `needsArming` off (the Score button) act on every click.

#include <QPushButton>

#include "presentation/ThemeColors.h"

namespace korvel {

class ArmedButton : public QPushButton {
    Q_OBJECT

public:
    explicit ArmedButton(const QString& text, QWidget* parent = nullptr, bool needsArming = true);

    bool armed() const { return m_armed; }
    void disarm() { m_armed = false; }
    // The normal and hot-track colours of the theme: background and text.
    void setColours(const QColor& button, const QColor& text, const QColor& hot, const QColor& hotText);
    // The same four colours from a theme's table.
    void setThemeColours(const TThemeColors& theme);
    // The normal font and the hot-track font, shown while the pointer is over the button. A button never
    // given them keeps the font set on it with setFont.
    void setFonts(const QFont& normal, const QFont& hot);
    QFont normalFont() const { return m_normalFont; }
    QFont hotFont() const { return m_hotFont; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_armed = false;
    bool m_needsArming = true;
    bool m_hotTrack = false;
    QFont m_normalFont;
    QFont m_hotFont;
};

}  // namespace korvel
