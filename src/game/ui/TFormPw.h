#pragma once
// The connection window in its local-member role: before a tournament game against the computer a club
// member types his password (his name is given), or a new member types a name and the password twice.
// The checks are `LocalTournament::ConfirmMember`; a refused entry keeps the window open with the message
// in `Label4`. Confirmed by the Enter key in any box or an armed click on "Ok": `StartConfirmed` is set in
// the game it returns (`chosen()`) and the window closes. "Cancel" (armed) and Escape close it without a start.
//
// In its network role (a single network game or a network tournament game) the player types a name,
// chooses whether this copy creates the game (server) or joins one (client), gives the server's address
// (client) and the port, and waits until the other copy has connected and the handshake has succeeded;
// the window then closes with `StartConfirmed` set and hands its connection to the caller (`TakeLink`).
// Cancel stops a waiting attempt and keeps the window; a second Cancel, or Escape, closes it. A join that
// finds no game says so and leaves the window as it was, Ok enabled, the role and the address kept. "My
// IP-addresses" shows this machine's addresses, the public one as the club server sees it, and 127.0.0.1.

#include <QDialog>
#include <QUrl>
#include <functional>
#include <memory>

#include "game/GameSetup.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QGroupBox;
class QTimer;

namespace korvel {

class ArmedButton;
class FramePlayer;
class LocalTournament;
class PeerLink;
class PublicAddressFetch;

// What the network role reads and keeps: the configuration's "<IP-address>", "<Port>" and "<Player>",
// where the public address is asked for, and the loading of the network history on a start.
struct NetConnectionSetup {
    std::string* serverAddress = nullptr;
    std::string* serverPort = nullptr;
    std::string* playerName = nullptr;
    // The role chosen last in this run (1 server, 2 client), which the window starts with; the server
    // when not given.
    int* role = nullptr;
    QUrl publicAddressEndpoint;
    QString clubSite;  // the hint of the public address box
    std::function<void()> loadNetHistory;
};

// The client's address check: four groups of one to three digits separated by three points.
bool IsAddressText(const QString& text);

class TFormPw : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 512;
    static constexpr int kLocalClientHeight = 175;

    static constexpr int kNetClientHeight = 240;
    // The height with the address boxes shown.
    static constexpr int kNetAddressesHeight = 356;

    // Local-member role for the game of `setup` (its slot). `playerName` is the name last confirmed in this
    // window (the configuration's "<Player>").
    TFormPw(GameSetup setup, LocalTournament& tournament, std::string& playerName, int theme,
            QWidget* parent = nullptr);
    // Network role, for `setup.GameSlot` 7 or 6 with `NetGame` on; `tournament` gives the slot's name when
    // there is one.
    TFormPw(GameSetup setup, LocalTournament* tournament, NetConnectionSetup net, int theme, QWidget* parent = nullptr);

    // The game as the window has it: the slot, the role, the names and whether the start was confirmed.
    const GameSetup& chosen() const { return m_s; }
    ~TFormPw() override;

    QLineEdit* nameEdit() const { return Edit1; }
    QLineEdit* passwordEdit() const { return Edit2; }
    QLineEdit* againEdit() const { return Edit3; }
    QLabel* messageLabel() const { return Label4; }
    ArmedButton* okButton() const { return CButton1; }
    ArmedButton* cancelButton() const { return CButton2; }

    QRadioButton* serverItem() const { return m_serverItem; }
    QRadioButton* clientItem() const { return m_clientItem; }
    ArmedButton* addressesButton() const { return CButton3; }
    QLineEdit* addressBox(int i) const { return m_addressBoxes[i]; }  // 0..5: EditIP1..EditIP6
    QLabel* addressLabel(int i) const { return m_addressLabels[i]; }  // the caption above box i

    // Confirming: the Enter key in a box or an armed click on "Ok".
    void Confirm();
    // An armed click on "Cancel": stops a waiting attempt, or closes the window.
    void Cancel();
    void ShowOwnAddresses();

    // Network role: a connection attempt is open and the handshake has not come yet.
    bool ConnectPending() const;
    // The connection of the game once the handshake has succeeded (the window has then closed).
    std::unique_ptr<PeerLink> TakeLink();
    // The port listened on while waiting as the server (0 when not listening).
    quint16 listeningPort() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void ShowMessage(const QString& text, QLineEdit* focus);
    void FitLabels();
    void ConfirmNetwork(const QString& name);
    void ChooseRole(int role);
    void StopAttempt();
    void HandshakeDone(const QString& opponent, bool hasRating, double rating);
    void Timer1Timer();
    // The client's connection could not be made: the player may try again at once.
    void JoinFailed();

    GameSetup m_s;
    LocalTournament* m_tournament;
    std::string& m_playerName;
    int m_theme;
    bool m_net = false;
    NetConnectionSetup m_netSetup;
    std::unique_ptr<PeerLink> m_link;
    PublicAddressFetch* m_fetch = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    ArmedButton* CButton1 = nullptr;
    ArmedButton* CButton2 = nullptr;
    ArmedButton* CButton3 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* m_serverItem = nullptr;
    QRadioButton* m_clientItem = nullptr;
    QLineEdit* m_addressBoxes[6] = {};
    QLabel* m_addressLabels[6] = {};
    QTimer* Timer1 = nullptr;
    FramePlayer* RxGIFAn1 = nullptr;
};

}  // namespace korvel
