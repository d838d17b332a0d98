#include "presentation/windows/MenuScreen.h"

#include <QMouseEvent>
#include <QPainter>

#include <functional>

#include "presentation/AssetNames.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/WindowStyle.h"
#include "texts/GuideTexts.h"

namespace korvel {

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;

// A 48 x 48 picture over the background, with a hint; a click is a command.
class SideIcon : public QWidget {
public:
    // The picture is loaded once; a file that fails to load leaves a null image, which paints
    // nothing.
    SideIcon(const QString& picture, QWidget* parent) : QWidget(parent), m_picture(PicturePath(picture)) {
        setFixedSize(48, 48);
        setCursor(Qt::PointingHandCursor);
        // Mouse tracking makes plain pointer moves over the icon produce move events, which the
        // screen's event filter passes on to HoverAt.
        setMouseTracking(true);
    }
    std::function<void()> onClick;
    // A 24 x 24 picture drawn over the icon's upper right quarter (the club lamp); none when null.
    void setLamp(const QImage& lamp) {
        m_lamp = lamp;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_picture);
        if (!m_lamp.isNull()) p.drawImage(24, 0, m_lamp);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Fires only on a release inside the icon, and only when a handler is set.
        if (rect().contains(e->position().toPoint()) && onClick) onClick();
    }

private:
    QImage m_picture;
    QImage m_lamp;
};

struct IconSpec {
    const char* controlName;
    const char* picture;
    int x, y;
    MenuCommand command;
};

// Positions are in screen pixels. The right column steps down by 53 (a 48-pixel icon and a 5-pixel
// gap), and the bottom row runs leftwards from Help at the same step.
constexpr IconSpec kIcons[] = {
    {"ImWorld", "Earth48", 837, 5, MenuCommand::WorldTopTen},
    {"ImChat", "GChat048", 837, 58, MenuCommand::Chat},
    {"ImAndroid", "Android", 837, 111, MenuCommand::Download},
    {"ImStat", "Stat48", 837, 164, MenuCommand::Statistics},
    {"ImTour", "WTour48", 837, 217, MenuCommand::WorldTournament},
    {"ImHelp", "Help48", 837, 270, MenuCommand::Help},
    {"ImAccount", "Account48", 784, 270, MenuCommand::Account},
    {"ImStore", "Store48", 731, 270, MenuCommand::Store},
};

}  // namespace

// Builds and drives the menu screen. The constructor creates one FramePlayer per button spec, one
// SideIcon per icon entry and two decorations, and filters events on each so that pointer moves
// over any child reach HoverAt. HoverAt moves each button between AtRest, Rising and Falling by
// playing it towards its raised or fall-stop frame; OnStopped settles Falling into AtRest when the
// animation ends. setTheme and setLanguage reload the pictures, a theme change also re-composes
// the decorations over the new background, and Relabel rewrites every hint.
const QList<MenuButtonSpec>& MenuScreen::ButtonSpecs() {
    // Built once on the first call and shared. The columns are control name, animation, x, y, rest
    // frame, raised frame, fall-stop frame and command. Relabel gives hints by position, so its
    // list must keep this order.
    static const QList<MenuButtonSpec> kSpecs = {
        {"RxGIFAnRose", "GRose", 125, 260, 0, 10, 0, MenuCommand::NetHistory},
        {"RxGIFAnExit", "GExit", 5, 365, 7, 3, 7, MenuCommand::Exit},
        {"RxGIFAnOptions", "GOptions", 75, 467, 5, 2, 5, MenuCommand::Options},
        {"RxGIFAnPopR", "GPopR", 237, 273, 0, 4, 8, MenuCommand::SingleNetGame},
        {"RxGIFAnPopB", "GPopB", 590, 269, 0, 4, 8, MenuCommand::NetTournament},
        {"RxGIFAnPCL", "GPCL", 355, 368, 5, 11, 5, MenuCommand::SingleGamePC},
        {"RxGIFAnPCR", "GPCR", 485, 368, 5, 11, 5, MenuCommand::TournamentPC},
        {"RxGIFAnKubok", "GSafeMSm", 420, 365, 0, 10, 14, MenuCommand::Champions},
        {"RxGIFAnLarezR", "GLarezR", 700, 465, 0, -1, 0, MenuCommand::About},
    };
    return kSpecs;
}

MenuScreen::MenuScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MenuScreen"));
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    // Index 0 is the window and index 1 the fireplace, as decoration() reports.
    const char* const decorations[2] = {"GWindow", "GKamin"};
    const QPoint decorationPlaces[2] = {QPoint(4, 5), QPoint(420, 273)};
    for (int i = 0; i < 2; ++i) {
        m_decorations[i] = new FramePlayer(this);
        m_decorations[i]->setObjectName(QString::fromLatin1(decorations[i]));
        m_decorations[i]->load(QString::fromLatin1(decorations[i]));
        m_decorations[i]->move(decorationPlaces[i]);
        m_decorations[i]->setMouseTracking(true);
        m_decorations[i]->installEventFilter(this);
        // The player's own frames and delays are kept apart, so ComposeDecorations can lay them
        // over each theme's background again.
        for (int f = 0; f < m_decorations[i]->frameCount(); ++f) {
            m_decorationFrames[i].append(m_decorations[i]->frame(f));
            m_decorationDelays[i].append(m_decorations[i]->frameDelay(f));
        }
        // Its frames carry their background (ComposeDecorations): nothing under it is painted again.
        m_decorations[i]->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The screen paints all of itself, so the window under it is not painted for it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only the window decoration's frame changes drive decorationFrame.
    connect(m_decorations[0], &FramePlayer::frameChanged, this, [this] { emit decorationFrame(); });
    for (const MenuButtonSpec& desc : ButtonSpecs()) {
        Button b;
        b.desc = desc;
        b.player = new FramePlayer(this);
        b.player->setObjectName(QString::fromLatin1(desc.controlName));
        b.player->load(QString::fromLatin1(desc.animation));
        b.player->move(desc.x, desc.y);
        b.player->setCurrentFrame(desc.restFrame);
        b.player->setMouseTracking(true);
        b.player->setCursor(Qt::PointingHandCursor);
        b.player->installEventFilter(this);
        m_buttons.append(b);
    }
    // The connections are made in a second pass, once m_buttons is complete, and capture an index
    // rather than a Button reference, because appending to a QList can move its elements.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        FramePlayer* player = m_buttons[i].player;
        const MenuCommand c = m_buttons[i].desc.command;
        // OnStopped gets the stored Button, so its state change is the one HoverAt reads.
        connect(player, &FramePlayer::stopped, this, [this, i] { OnStopped(m_buttons[i]); });
        connect(player, &FramePlayer::clicked, this, [this, c] { emit command(c); });
    }
    for (const IconSpec& desc : kIcons) {
        auto* icon = new SideIcon(QString::fromLatin1(desc.picture), this);
        icon->setObjectName(QString::fromLatin1(desc.controlName));
        icon->move(desc.x, desc.y);
        icon->installEventFilter(this);
        const MenuCommand c = desc.command;
        icon->onClick = [this, c] { emit command(c); };
        m_icons.append({c, icon});
    }
    // setTheme(0) loads the pictures and composes the decorations. ShowClubLamp(1) shows the red
    // lamp and runs Relabel, giving the first hints in the default English.
    setTheme(0);
    ShowClubLamp(1);
}

void MenuScreen::setTheme(int theme) {
    // Any theme other than 1 becomes 0.
    m_theme = theme == 1 ? 1 : 0;
    m_background = QImage(PicturePath(m_theme == 0 ? QStringLiteral("FonB") : QStringLiteral("FonG")));
    m_caption = QImage(PicturePath(CaptionPictureName(LanguageIndex(m_language), m_theme == 1)));
    // The decorations carry the old background inside their frames, so they are composed again for
    // the new one.
    ComposeDecorations();
    update();
}

void MenuScreen::ComposeDecorations() {
    for (int i = 0; i < 2; ++i) {
        FramePlayer* d = m_decorations[i];
        // Skips a decoration that has no player or no frames.
        if (d == nullptr || m_decorationFrames[i].isEmpty()) continue;
        QList<QImage> composed;
        for (const QImage& frame : m_decorationFrames[i]) {
            // What paintEvent puts under it (black, then the background), then the frame.
            QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter p(&image);
            p.drawImage(-d->pos(), m_background);
            p.drawImage(0, 0, frame);
            p.end();
            composed.append(image);
        }
        // The current frame, running state and loop flag are saved before setFrames and put back
        // after it, so after a theme change the animation carries on from the same frame in the
        // same mode.
        const int current = d->currentFrame();
        const bool running = d->isAnimating();
        const bool loop = d->loop();
        d->setFrames(composed, m_decorationDelays[i], d->animationName());
        d->setLoop(loop);
        d->setCurrentFrame(current);
        if (running) d->start();
    }
}

void MenuScreen::setLanguage(Language language) {
    m_language = language;
    // Of the pictures only the caption depends on the language; the hints follow through Relabel.
    m_caption = QImage(PicturePath(CaptionPictureName(LanguageIndex(m_language), m_theme == 1)));
    Relabel();
    update();
}

void MenuScreen::Relabel() {
    // Entry i labels m_buttons[i], so this list follows the order of ButtonSpecs.
    const TLangText* const hints[] = {&kTxtHistoryOfNetworkGames,
                                      &kTxtExit,
                                      &kTxtSetup,
                                      &kTxtSingleNetworkGame,
                                      &kTxtNetworkTournament,
                                      &kTxtSingleGameWithPC,
                                      &kTxtTournamentWithPC,
                                      &kTxtChampions,
                                      &kTxtAbout};
    for (qsizetype i = 0; i < m_buttons.size(); ++i) m_buttons[i].player->setToolTip(LangText(*hints[i], m_language));
    for (const Icon& icon : m_icons) {
        QString hint;
        switch (icon.command) {
            case MenuCommand::WorldTopTen: hint = LangText(kTxtWorldTopTen, m_language); break;
            case MenuCommand::Chat: hint = LangText(kTxtVyxChat, m_language); break;
            case MenuCommand::Download:
                hint =
                    LangText(kTxtDownload, m_language) + QStringLiteral(" \"") + PackageFileName() + QLatin1Char('"');
                break;
            case MenuCommand::Statistics: hint = LangText(kTxtStatistics, m_language); break;
            case MenuCommand::WorldTournament: hint = LangText(kTxtWorldTournament, m_language); break;
            case MenuCommand::Help: hint = LangText(kTxtHelp, m_language); break;
            case MenuCommand::Account:
                // State 3 reads as playing for the rating, 2 as logged in, and anything else as
                // not logged in. A second line explains the lamp colours.
                hint = LangText(m_clubState == 3   ? kTxtGameOnRating
                                : m_clubState == 2 ? kTxtLoggedIn
                                                   : kTxtNotLoggedIn,
                                m_language) +
                       QLatin1Char('\n') + LangText(kTxtClubLampKey, m_language);
                break;
            // Store is the only icon command left for the default branch.
            default: hint = LangText(kTxtMobileStore, m_language); break;
        }
        icon.widget->setToolTip(hint);
    }
}

void MenuScreen::ShowClubLamp(int state) {
    // States 2 and 3 are kept and anything else becomes 1, so kLamps[m_clubState - 1] is always in
    // range.
    m_clubState = state == 2 || state == 3 ? state : 1;
    static const char* const kLamps[] = {"LampR24", "LampY24", "LampG24"};
    // The cast holds because every widget in m_icons is a SideIcon.
    if (auto* icon = static_cast<SideIcon*>(sideIcon(MenuCommand::Account)))
        icon->setLamp(QImage(PicturePath(QString::fromLatin1(kLamps[m_clubState - 1]))));
    // Relabel runs again because the account hint names the lamp state.
    Relabel();
}

void MenuScreen::ShowScreen(bool on) {
    // Buttons are reset to rest and AtRest whether the screen is shown or hidden, so a hover left
    // unfinished before hiding does not reappear.
    for (Button& b : m_buttons) {
        b.player->stop();
        b.player->setCurrentFrame(b.desc.restFrame);
        b.state = AtRest;
    }
    for (FramePlayer* d : m_decorations) {
        if (on) {
            // The loop flag is set before start so that the decorations keep cycling.
            d->setLoop(true);
            d->start();
        } else {
            d->stop();
        }
    }
    setVisible(on);
    if (on) update();
}

FramePlayer* MenuScreen::button(MenuCommand c) const {
    for (const Button& b : m_buttons)
        if (b.desc.command == c) return b.player;
    return nullptr;
}

MenuScreen::HoverState MenuScreen::hoverState(MenuCommand c) const {
    for (const Button& b : m_buttons)
        if (b.desc.command == c) return b.state;
    return AtRest;
}

QWidget* MenuScreen::sideIcon(MenuCommand c) const {
    for (const Icon& icon : m_icons)
        if (icon.command == c) return icon.widget;
    return nullptr;
}

void MenuScreen::HoverAt(const QPoint& p) {
    for (Button& b : m_buttons) {
        // Both p and the player's geometry are in menu-screen coordinates.
        const bool inside = b.player->geometry().contains(p);
        // Only the About chest has raisedFrame -1.
        if (b.desc.raisedFrame < 0) {
            // The About chest opens and closes while the pointer is over it.
            if (inside && !b.player->isAnimating()) {
                b.player->setLoop(true);
                b.player->start();
            } else if (!inside && b.player->isAnimating()) {
                b.player->stop();
                b.player->setCurrentFrame(b.desc.restFrame);
            }
            continue;
        }
        // A button rises only from AtRest. A pointer that re-enters while the button is falling
        // does nothing until the button is back at rest. Example: Exit plays from 7 to 3 on entry
        // and back to 7 on leaving.
        if (inside && b.state == AtRest) {
            b.state = Rising;
            b.player->playTo(b.desc.raisedFrame);
        } else if (!inside && b.state == Rising) {
            b.state = Falling;
            // A button already stopped at its fall-stop frame becomes AtRest at once rather than
            // waiting for OnStopped.
            if (b.player->currentFrame() == b.desc.fallStopFrame && !b.player->isAnimating()) {
                b.state = AtRest;
            } else {
                b.player->playTo(b.desc.fallStopFrame);
            }
        }
    }
}

void MenuScreen::OnStopped(Button& b) {
    // A stop at the end of Rising leaves the state Rising, so the button stays raised until the
    // pointer leaves.
    if (b.state == Falling) b.state = AtRest;
}

void MenuScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Black goes first because the widget paints all of itself: any area the background picture
    // does not cover, or the whole screen if it failed to load, shows black.
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, m_background);
    if (!m_caption.isNull()) {
        // The caption is centred in this box: a 400 x 40 picture lands at (250, 15).
        const QRect area(150, 5, 600, 60);
        p.drawImage(
            area.topLeft() + QPoint((area.width() - m_caption.width()) / 2, (area.height() - m_caption.height()) / 2),
            m_caption);
    }
}

void MenuScreen::mouseMoveEvent(QMouseEvent* event) { HoverAt(event->position().toPoint()); }

bool MenuScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        auto* w = static_cast<QWidget*>(watched);
        const auto* e = static_cast<QMouseEvent*>(event);
        // Children report positions in their own coordinates; mapTo converts them to the screen's
        // before HoverAt.
        HoverAt(w->mapTo(this, e->position().toPoint()));
    }
    // The base result is returned, so the watched child still receives the event.
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvel
