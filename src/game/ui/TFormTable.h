#pragma once
// The club members window: before a tournament game against the computer the player picks one of the
// five local members (his password is asked in the connection window), a new player (name and password
// there), or looks at a member's score through the "?" beside him. All twelve buttons act only when armed.
// It stores nothing itself: it sets `GameSlot` and, when the connection window confirmed the start,
// `StartConfirmed`, and closes; the main window then starts the game.
//
// While the player is logged in to the club, slot 5 becomes the club account; that role arrives with the
// club, and until then slot 5 is the fifth local member.

#include <QDialog>

#include <functional>
#include <string>

#include "game/GameState.h"

namespace korvel {

class ArmedButton;
class FramePlayer;
class LocalTournament;

class TFormTable : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 310;
    static constexpr int kClientHeight = 291;

    TFormTable(GameState& s, LocalTournament& tournament, std::string& playerName, int theme,
               QWidget* parent = nullptr);

    ArmedButton* slotButton(int k) const { return m_slot[k - 1]; }
    ArmedButton* infoButton(int k) const { return m_info[k - 1]; }
    ArmedButton* newPlayerButton() const { return m_new; }
    ArmedButton* cancelButton() const { return m_cancel; }

    // The captions and enabling from the members, as on showing.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void SlotClick(int k);
    void InfoClick(int k);
    void NewPlayerClick();
    void AskMember(int slot);

    GameState& m_s;
    LocalTournament& m_tournament;
    std::string& m_playerName;
    int m_theme;
    ArmedButton* m_slot[5] = {};
    ArmedButton* m_info[5] = {};
    ArmedButton* m_new = nullptr;
    ArmedButton* m_cancel = nullptr;
    FramePlayer* m_welcome = nullptr;
};

}  // namespace korvel
