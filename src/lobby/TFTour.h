#pragma once
// The online tournament's lobby: up to ten open tables of the club server, each a button to sit down at;
// "Create table" opens one on this computer (the port is listened on first, then the table registered)
// and waits for a contender; the player's own tournament record; this machine's addresses, of which the
// chosen one goes with a new table; the account window and the tournament's top ten.
//
// The table itself, from either side, is a `TourTable`: the lobby asks it to open, sit down or cancel and
// shows what it reports. Once a contender has connected (own table) or the table's owner has answered
// (sitting down), the handshake closes the lobby (the table has charged the game as lost by then) and the
// window hands its connection to the caller (`TakeLink`). The lobby cannot be closed while a connection
// waits. Every club request runs in the background; while one is under way the window keeps painting but
// takes no clicks.

#include <QDialog>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "club/ClubRecords.h"
#include "game/GameSetup.h"
#include "texts/Texts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel {

class ClubSession;
class OwnRecordGrid;
class PeerLink;
class PublicAddressFetch;
class TFAcCreate;
class TFormTourTop10;
class TourTable;
enum class TourTableFailure;
enum class TourTableState;

// What the lobby reads and keeps beside the club session.
struct TourLobbySetup {
    std::string programFolder;
    std::string* serverPort = nullptr;  // the configuration's "<Port>"
    std::string* playerName = nullptr;  // the configuration's "<Player>"
    QUrl publicAddressEndpoint;
    QString clubSite;  // the hint of the public address box
    QUrl routerHelp;   // the help picture's page
    // This machine's addresses without loopback (the system's list unless a test gives its own).
    std::function<QStringList()> ownAddresses;
};

class TFTour : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 900;
    static constexpr int kClientHeight = 517;
    static constexpr int kTables = 10;

    TFTour(ClubSession& club, TourLobbySetup setup, Language language, int theme, QWidget* parent = nullptr);
    ~TFTour() override;

    // Shows the window (window-modal, no nested loop) and runs the steps of opening: the account check
    // (the lobby closes when the server does not answer), the own record, the tables, the addresses.
    void Open();

    // Replaceable for the tests: the messages, the modal account and top-ten windows, the help page.
    void setAttention(std::function<void(const QString&)> attention) { m_attention = std::move(attention); }
    void setAccountRunner(std::function<void(TFAcCreate&)> runner) { m_accountRunner = std::move(runner); }
    void setTopTenRunner(std::function<void(TFormTourTop10&)> runner) { m_topTenRunner = std::move(runner); }
    void setHelpOpener(std::function<void(const QUrl&)> opener) { m_helpOpener = std::move(opener); }

    void RefreshTables(bool joiningAllowed);
    void ShowOwnTourRecord();
    void ShowOwnAddresses();
    void SitAtTable(int table);  // 1..10
    void ToggleOwnTable();
    void RefreshClick();
    void AccountClick();
    void TopClick();
    void HelpClick();
    void SelectAddress(int box);  // 1..6, a click on a box that holds text
    // Closing (Escape, the close box, the close button): refused while a connection waits or a request runs.
    void reject() override;

    // A table is open here or a connection to one is being made, and no handshake has come yet.
    bool ConnectPending() const;
    // The connection of the game, once the handshake has closed the lobby.
    std::unique_ptr<PeerLink> TakeLink();
    double opponentRating() const;
    // The game at the table once the lobby has closed on a handshake (`StartConfirmed`), with the role and
    // names.
    const GameSetup& chosenGame() const { return m_s; }
    quint16 listeningPort() const;
    const TourTable& table() const { return *m_table; }

    bool busy() const { return m_busy > 0; }
    bool opened() const { return m_opened; }  // the account check has answered
    int selectedAddress() const { return m_selectedAddress; }
    const std::array<TVyxTable, kTables>& tables() const { return m_tables; }
    const TVyxTable& ownTable() const;
    QPushButton* tableButton(int table) const { return m_tableButtons[table - 1]; }
    QPushButton* newButton() const { return ButtonNew; }
    QPushButton* refreshButton() const { return ButtonUp; }
    QPushButton* closeButton() const { return ButtonOk; }
    QPushButton* accountButton() const { return ButtonAc; }
    QPushButton* topButton() const { return ButtonTop; }
    QLineEdit* portEdit() const { return EditPort; }
    QLineEdit* addressBox(int box) const { return m_addressBoxes[box - 1]; }  // 1..6
    QLabel* statusLabel() const { return LabelInf; }
    QString gridText(int row, int column) const;  // the own record grid, rows 0..5, columns 0..1

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void AccountChecked(int code, const TVyxTour& record);
    void EnableBrowsing(bool on);
    void MarkAddressBoxes();
    void Say(const QString& text);
    void BeginBusy();
    void EndBusy();
    void OpenTable();
    void TableStateChanged(TourTableState state);
    void TableOpened();
    void TableJoining();
    void TableFailed(TourTableFailure failure);
    void TableStarted(const QString& opponent);

    ClubSession& m_club;
    GameSetup m_s;
    TourLobbySetup m_setup;
    Language m_language;
    int m_theme;
    int m_busy = 0;
    bool m_tableBusy = false;  // the table waits for the club (registering, reading the list)
    bool m_opened = false;
    bool m_gameStarts = false;
    int m_selectedAddress = 1;
    std::array<TVyxTable, kTables> m_tables{};
    std::unique_ptr<TourTable> m_table;
    PublicAddressFetch* m_fetch = nullptr;
    std::function<void(const QString&)> m_attention;
    std::function<void(TFAcCreate&)> m_accountRunner;
    std::function<void(TFormTourTop10&)> m_topTenRunner;
    std::function<void(const QUrl&)> m_helpOpener;

    QLabel* Image2 = nullptr;
    QLabel* LabelTa = nullptr;
    std::array<QPushButton*, kTables> m_tableButtons{};
    QLabel* LabelWe = nullptr;
    QLabel* LabelPort = nullptr;
    QLineEdit* EditPort = nullptr;
    QLabel* LabelIP = nullptr;
    std::array<QLineEdit*, 6> m_addressBoxes{};
    QLabel* LabelInf = nullptr;
    QLabel* LabelPl = nullptr;
    OwnRecordGrid* SG = nullptr;
    QPushButton* ButtonNew = nullptr;
    QPushButton* ButtonUp = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAc = nullptr;
    QPushButton* ButtonTop = nullptr;
    QLabel* Image3 = nullptr;
    QWidget* Panel1 = nullptr;
};

}  // namespace korvel
