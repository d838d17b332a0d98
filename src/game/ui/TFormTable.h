#pragma once
// The club members window: before a tournament game against the computer the player picks one of the
// five local members (his password is asked in the connection window), a new player (name and password
// there), or looks at a member's score through the "?" beside him. All twelve buttons act only when armed.
// It stores nothing itself: the game it chose is `chosen()` (the slot, the member's name and, when the
// connection window confirmed the start, `StartConfirmed`); the main window then starts the game from it.
//
// While the player is logged in to the club, slot 5 is the club account: its button opens the account
// window, where the player may choose to play for the club's rating; the rated game then starts only
// once the server has recorded it (until the answer the window is busy but keeps painting). Its "?"
// shows the account's record read from the server. Logged out, slot 5 is the fifth local member again.

#include <QDialog>

#include <functional>
#include <string>

#include "game/GameSetup.h"

namespace korvel {

class ArmedButton;
class ClubSession;
class FramePlayer;
class LocalTournament;

class TFormTable : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 310;
    static constexpr int kClientHeight = 291;

    TFormTable(LocalTournament& tournament, std::string& playerName, int theme, QWidget* parent = nullptr);

    // The game chosen when the window has closed; `StartConfirmed` is off when none was.
    const GameSetup& chosen() const { return m_s; }

    ArmedButton* slotButton(int k) const { return m_slot[k - 1]; }
    ArmedButton* infoButton(int k) const { return m_info[k - 1]; }
    ArmedButton* newPlayerButton() const { return m_new; }
    ArmedButton* cancelButton() const { return m_cancel; }

    // The captions and enabling from the members, as on showing.
    void Refresh();

    // The club of this run (none: slot 5 is always the fifth member), how the account window is opened
    // (where "Play global rating" may be ticked) and how a message is shown.
    void setClub(ClubSession* club, std::function<void()> openAccount, std::function<void(const QString&)> attention);
    // Slot 5 plays for the club account now.
    bool clubAccountShown() const;
    // A request of the club account is under way.
    bool busy() const { return m_busy; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void SlotClick(int k);
    void InfoClick(int k);
    void NewPlayerClick();
    void AskMember(int slot);
    void ClubAccountClick();
    void ClubAccountInfo();
    void SetBusy(bool busy);

    GameSetup m_s;
    LocalTournament& m_tournament;
    std::string& m_playerName;
    int m_theme;
    ArmedButton* m_slot[5] = {};
    ArmedButton* m_info[5] = {};
    ArmedButton* m_new = nullptr;
    ArmedButton* m_cancel = nullptr;
    FramePlayer* m_welcome = nullptr;
    ClubSession* m_club = nullptr;
    std::function<void()> m_openAccount;
    std::function<void(const QString&)> m_attention;
    bool m_busy = false;
};

}  // namespace korvel
