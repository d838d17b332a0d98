#pragma once
// The connection window in its local-member role: before a tournament game against the computer a club
// member types his password (his name is given), or a new member types a name and the password twice.
// The checks are `LocalTournament::ConfirmMember`; a refused entry keeps the window open with the message
// in `Label4`. Confirmed by the Enter key in any box or an armed click on "Ok": `StartConfirmed` is set and
// the window closes. "Cancel" (armed) and Escape close it without a start.
//
// The window's network role (server or client, address, port, the handshake) arrives with network play;
// its controls are laid out here so that the class is the one the network game extends.

#include <QDialog>

#include "game/GameState.h"

class QLabel;
class QLineEdit;

namespace korvel {

class ArmedButton;
class FramePlayer;
class LocalTournament;

class TFormPw : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 512;
    static constexpr int kLocalClientHeight = 175;

    // `playerName` is the name last confirmed in this window (the configuration's "<Player>").
    TFormPw(GameState& s, LocalTournament& tournament, std::string& playerName, int theme, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return Edit1; }
    QLineEdit* passwordEdit() const { return Edit2; }
    QLineEdit* againEdit() const { return Edit3; }
    QLabel* messageLabel() const { return Label4; }
    ArmedButton* okButton() const { return CButton1; }
    ArmedButton* cancelButton() const { return CButton2; }

    // Confirming: the Enter key in a box or an armed click on "Ok".
    void Confirm();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void ShowMessage(const QString& text, QLineEdit* focus);
    void FitLabels();

    GameState& m_s;
    LocalTournament& m_tournament;
    std::string& m_playerName;
    int m_theme;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    ArmedButton* CButton1 = nullptr;
    ArmedButton* CButton2 = nullptr;
    FramePlayer* RxGIFAn1 = nullptr;
};

}  // namespace korvel
