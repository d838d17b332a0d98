#pragma once
// The menu screen over the main window's client area: the theme's background picture, the caption
// picture, the animated buttons that start the ways to play (each rises to its raised frame while the
// pointer is over it and falls back when the pointer leaves), the About chest that animates while the
// pointer is over it, the decorative window and fireplace animations, and the side icons of the club with
// their hints. Clicks come out as `command`; each frame of the window animation comes out as
// `decorationFrame` (the main window closes its game sockets on it).

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include "texts/Texts.h"

namespace korvel {

class FramePlayer;

enum class MenuCommand {
    NetHistory,     // RxGIFAnRose
    Exit,           // RxGIFAnExit
    Options,        // RxGIFAnOptions
    SingleNetGame,  // RxGIFAnPopR
    NetTournament,  // RxGIFAnPopB
    SingleGamePC,   // RxGIFAnPCL
    TournamentPC,   // RxGIFAnPCR
    Champions,      // RxGIFAnKubok
    About,          // RxGIFAnLarezR
    WorldTopTen,    // side icons from here on
    Chat,
    Download,
    Statistics,
    WorldTournament,
    Help,
    Account,
    Store,
};

// One animated button of the menu screen.
struct MenuButtonSpec {
    const char* controlName;
    const char* animation;
    int x, y;
    int restFrame;
    int raisedFrame;  // -1: the button only animates while the pointer is over it
    int fallStopFrame;
    MenuCommand command;
};

class MenuScreen : public QWidget {
    Q_OBJECT

public:
    // Hover states of a button.
    enum HoverState { AtRest = 0, Rising = 1, Falling = 2 };

    static const QList<MenuButtonSpec>& ButtonSpecs();
    // The product's mobile package, named in the download icon's hint.
    static QString PackageFileName() { return QStringLiteral("Korvel.apk"); }

    explicit MenuScreen(QWidget* parent = nullptr);

    void setTheme(int theme);
    void setLanguage(Language language);
    int theme() const { return m_theme; }

    // Shows the screen with every button stopped at its rest frame and the decorations running, or hides
    // it with every animation stopped.
    void ShowScreen(bool on);

    // The pointer moved to `p` (menu-screen coordinates): the hover rules of the buttons.
    void HoverAt(const QPoint& p);

    FramePlayer* button(MenuCommand command) const;
    HoverState hoverState(MenuCommand command) const;
    FramePlayer* decoration(int index) const { return m_decorations[index]; }  // 0 "GWindow", 1 "GKamin"
    QWidget* sideIcon(MenuCommand command) const;
    // The club lamp on the account icon and its hint: 1 logged out (red), 2 logged in (yellow), 3 playing
    // for the rating (green); any other state counts as 1.
    void ShowClubLamp(int state);
    int clubLamp() const { return m_clubState; }

signals:
    void command(MenuCommand command);
    void decorationFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button {
        MenuButtonSpec desc;
        FramePlayer* player = nullptr;
        HoverState state = AtRest;
    };
    struct Icon {
        MenuCommand command;
        QWidget* widget;
    };
    void Relabel();
    void OnStopped(Button& b);

    int m_theme = 0;
    Language m_language = Language::English;
    QImage m_background;
    QImage m_caption;
    QList<Button> m_buttons;
    FramePlayer* m_decorations[2] = {};
    // The decorations' own frames (with transparency) and delays; what they show is these frames laid over
    // the background once per theme, so that a frame repaints only its own rectangle.
    QList<QImage> m_decorationFrames[2];
    QList<int> m_decorationDelays[2];
    void ComposeDecorations();
    QList<Icon> m_icons;
    int m_clubState = 1;
};

}  // namespace korvel
