#pragma once
// The main window, the shell around the game screen: the Game, Club and Help menus, the start-up with the
// title and menu screens and their side icons, the windows that choose the next game and which of them is
// open, the end of a game with the club, and the program's settings. The running game is the `Match`; the
// `GameScreen` draws it and takes the mouse. The window owns the settings and hands the game screen and the
// other windows their language and theme as values.

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "game/Game.h"
#include "game/match/Match.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MainMenus.h"
#include "game/ui/SoundSink.h"
#include "storage/Settings.h"

class QAction;
class QDialog;
class QUrl;

namespace korvel {

enum class MenuCommand;
enum class OptionKind;
class MenuScreen;
class TFormOpt;
class ProgramFiles;
class TitleScreen;
struct LocalClub;
struct NetHistory;
struct StartupParts;

class ClubSession;
class TFAcc1;
struct TournamentFinish;
struct WorldSubmission;
class LocalTournament;
class PeerLink;
class TFormPw;
class TFTour;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kClientWidth = GameScreen::kWidth;
    static constexpr int kClientHeight = GameScreen::kHeight;

    // The program's window over the program folder's files, whose settings the program's start has read.
    explicit TForm1(ProgramFiles& files, QWidget* parent = nullptr);
    // A window with files of its own in the program's folder (`setProgramFolder` moves them), nothing read,
    // and `settings`.
    explicit TForm1(const Settings& settings = DefaultSettings(), QWidget* parent = nullptr);
    ~TForm1() override;

    Game& game() { return m_match->game(); }
    Match& match() { return *m_match; }
    // The program's settings: the program's start reads them, the options change them, closing writes them.
    const Settings& settings() const { return m_settings; }
    // Board style and piece set; the game screen is laid out and drawn again.
    void setBoardStyle(int style);
    void setPieceSet(int set);
    void setTheme(int theme);

    // --- Seams for the surroundings and for tests ---
    void setTurnInterval(int ms);
    // Asks a question of `TFormQuest` (state, detail) and returns `QuestionAnswer`.
    void setQuestionHandler(std::function<int(QuestionState, const QString&)> handler) { m_ask = std::move(handler); }
    // Chooses a file: (save?, filter, proposed name, folder) -> path, empty when cancelled.
    void setFileChooser(std::function<QString(bool, const QString&, const QString&, const QString&)> chooser) {
        m_chooseFile = std::move(chooser);
    }
    void setMessageHandler(std::function<void(const QString&)> handler) { m_showMessage = std::move(handler); }
    // Shows the attention window's lines (up to two lines and a link line).
    void setAttentionHandler(std::function<void(const QStringList&)> handler) { m_attention = std::move(handler); }
    void setSoundSink(SoundSink* sink);
    // The folder the board bundle is looked for in (and in its parent), and the file dialogs start in.
    void setProgramFolder(const QString& folder);

    GameScreen* gameScreen() const { return m_screen; }

    // The attention window `TFormLink` with up to two lines and a link line (or the attention handler).
    void ShowAttention(const QString& line1, const QString& line2 = QString(), const QString& link = QString());

    // The client area: the menu screen, and the game screen over it while a game is on.
    QWidget* canvas() const;
    bool searchRunning() const;

    // Draws the whole game screen again from the game state (after the state was changed from outside).
    void RefreshScreen();

    // --- The tournament against the computer and the local club ---
    // The members file beside the program, read when first needed (or earlier by the start-up); the
    // program folder's files keep it.
    LocalTournament& tournament();
    // Opens the world top-ten submission of a finished series instead of its window (tests).
    void setWorldSubmissionOpener(std::function<void(const WorldSubmission&)> open) {
        m_openWorldSubmission = std::move(open);
    }
    void MGamePCTClick();  // tournament against the computer: the club members window, then the game
    void ScoreClick();     // the Score button and command: the current player's score
    void MChampClick();    // the champions: the local top ten
    void MNetClick();      // the history of network games

    // --- Network play (TForm1Net.cpp) ---
    void MGameNet1Click();  // single network game: the connection window, then the game
    void MGameNetTClick();  // network tournament game
    // The connection window while it is open (it is window-modal and reports when it closes).
    TFormPw* connectionWindow() const { return m_connection; }
    // --- The online tournament (TForm1Lobby.cpp) ---
    // The lobby (window-modal; a game at a table starts when it closes on a handshake).
    void OpenTournamentLobby();
    TFTour* lobbyWindow() const { return m_lobby; }
    // A network game whose connection window (or the online tournament's lobby) has closed with the
    // handshake done (`StartConfirmed`): the link becomes the opponent and the game `setup` chose starts. At
    // a table its `OpponentRating` is the opponent's tournament rating (from the handshake or the table list).
    void StartNetGame(const GameSetup& setup, std::unique_ptr<PeerLink> link);
    // The network tournament's result into the network history, in memory and in the file.
    void RecordNetGameResult(const GameState& s, int gameResult);

    // --- Commands ---
    void MGamePC1Click();  // single game against the computer
    void LeaveToMenu();
    void SurrenderClick();
    void DrawClick();
    void SaveClick();
    void LoadClick();
    void SaveHistoryClick();

    // --- The game's record: PDN, take back, hint (TForm1Record.cpp) ---
    void SavePdnClick();
    void OpenPdnClick();
    void TakeBackClick();
    void HintClick();
    // Chooses one of the games of a PDN file (their descriptions), -1 when cancelled; tests answer it.
    void setGameChooser(std::function<int(const QStringList&)> chooser) { m_chooseGame = std::move(chooser); }

    // --- Start-up, title and menu screens, options, configuration (TForm1Startup.cpp) ---
    // The program's start-up: the first paint takes the settings the program's start has read, loads the
    // bundles and has the data files checked; the title screen stays until the first click. Without it the
    // window starts on the menu screen with the settings it was made with.
    void EnableStartup();
    void RunStartup();  // the first paint's steps; runs once
    bool startupDone() const;
    bool introShown() const;
    bool speechAvailable() const;
    TitleScreen* titleScreen() const;
    MenuScreen* menuScreen() const;
    const Configuration& configuration() const;
    LocalClub& localClub();
    NetHistory& netHistory();
    // Runs the options window instead of showing it modally (tests).
    void setOptionsRunner(std::function<void(TFormOpt&)> runner);
    void setEndProgramHandler(std::function<void()> handler);
    void OpenOptions(bool inGame);
    void ApplyOption(OptionKind kind, int value);
    void RelabelMain();
    void RainSound(bool on);
    // The club of this run on the window's network manager; its start-up steps (endpoint directory,
    // launch notice, login from the user file) run after the first paint without holding anything up.
    ClubSession& club();
    bool clubStartupDone() const;
    // The account window, from the account icon (no rated choice) or the club members window.
    void OpenAccountWindow(bool ratedChoiceAllowed);
    // The world top ten from the world icon (its text while the club's world lists are paused), the
    // passport window, and the world submission of a club member's finished series.
    void OpenWorldTopTen();
    void OpenPassportWindow();
    void OpenWorldSubmission(int seriesScore);
    // Runs the account window instead of showing it modally (tests).
    void setAccountRunner(std::function<void(TFAcc1&)> runner) { m_accountRunner = std::move(runner); }
    // The side icons' other services: the chat (unless paused at start-up), the statistics window and the
    // help page in the browser.
    void OpenChatWindow();
    void OpenStatWindow();
    void OpenHelpPage();
    // Writes the configuration of this run now; false when it could not be written.
    bool WriteConfigurationNow();
    // Runs the chat and statistics windows instead of showing them modally (tests).
    void setClubWindowRunner(std::function<void(QDialog&)> runner) { m_clubWindowRunner = std::move(runner); }
    // Opens a web address instead of the browser (tests).
    void setLinkOpener(std::function<void(const QUrl&)> opener) { m_linkOpener = std::move(opener); }
    void OnMenuCommand(MenuCommand command);
    // The window waits for the club server (input off, wait cursor, painting goes on).
    bool clubBusy() const { return m_clubBusy; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TForm1(ProgramFiles* files, std::unique_ptr<ProgramFiles> ownFiles, QWidget* parent);
    // The match's game state, read to draw.
    const GameState& state() const { return m_match->state(); }
    Game::Header HeaderNow() const;
    int Ask(QuestionState state, const QString& detail = QString());
    void StartGame(const GameSetup& setup);
    void OnGameFinished(const FinishPlan& plan);
    // The end of a game: the members file, then what the end owes, paid in one chain in order while the
    // window waits for the club (painting, clocks and sockets go on): the table's rating, the game
    // counters, the network history, the club account's rated result, the result window's `questions`,
    // the local top ten, the world submission, the club account's series in the club's list; then the
    // match goes on after the result windows.
    void PayGameEnd(const TournamentFinish& owes, const std::vector<QuestionState>& questions);
    // The local top ten's answer of a finished series (after the result window).
    void ShowLocalTopTen(const TournamentFinish& owes);
    // The penalty of leaving a running tournament game.
    void ApplyLeavePenalties();
    // The club's part of the end of a game, each a chain of requests: the rated result of the club
    // account, its finished series in the club's list. `then` goes on with the end of the game.
    void SaveClubResult(int ratedSlot, std::function<void()> then);
    void EnterClubSeries(std::optional<int> seriesScore, std::function<void()> then);
    void SetClubBusy(bool busy);
    void ConnectTournamentCommands();
    bool EnsureClubLoaded();
    void ShowMenuScreen(bool on);
    void SyncControls();
    // A loaded position or an opened game takes the running game's place (`replace` does it and tells
    // whether the new game is already over): the mood figures start even and the screen is drawn again.
    void ReplaceGame(const std::function<bool()>& replace);
    QString ChooseFile(bool save, const QString& filter, const QString& proposedName);
    // A text of the table in the window's language.
    QString T(const TLangText& text) const;
    // The game screen's view of the settings changed: it is drawn again.
    void LookChanged();
    // The board pictures of the settings' style; a missing board bundle is said and style 0 kept instead.
    bool LoadBoard();

public:
    bool searchThreadBusy() const;
    QMenu* gameMenu() const { return m_menus->MGame; }

private:
    void Relabel();
    void CreateStartupParts();
    void ShowMenuScreenParts(bool on);
    void OnTitleClicked();
    bool CheckDataFiles();
    void StartClub();
    void CloseGameSockets();
    void ConnectNetCommands();
    void OpenConnection(int slot);
    void OnNews(const OpponentNews& news);
    void OnTableTimeUp(int side);
    // The end of a game at an online tournament table: the participant's rating for the real result.
    void FinishTableGame();
    void OfferDraw();
    void EndProgram();
    void CloseDown();

    std::unique_ptr<StartupParts> m_startup;
    std::unique_ptr<ProgramFiles> m_ownFiles;  // a window made without the program's start owns its files
    ProgramFiles& m_files;
    Settings& m_settings;  // the files' settings
    Match* m_match = nullptr;
    std::unique_ptr<SoundSink> m_media;  // the program's sounds through the media layer
    SoundSink* m_sound = nullptr;
    std::function<int(QuestionState, const QString&)> m_ask;
    std::function<QString(bool, const QString&, const QString&, const QString&)> m_chooseFile;
    std::function<void(const QString&)> m_showMessage;
    std::function<void(const QStringList&)> m_attention;
    QString m_programFolder;
    ClubSession* m_club = nullptr;
    std::function<void(TFAcc1&)> m_accountRunner;
    std::function<void(QDialog&)> m_clubWindowRunner;
    std::function<void(const QUrl&)> m_linkOpener;
    void RunClubWindow(QDialog& window);
    std::function<void(const WorldSubmission&)> m_openWorldSubmission;
    bool m_clubBusy = false;

    QWidget* m_canvas = nullptr;
    GameScreen* m_screen = nullptr;
    std::unique_ptr<MainMenus> m_menus;
    std::function<int(const QStringList&)> m_chooseGame;

    TFormPw* m_connection = nullptr;
    int m_connectionRole = 1;  // the connection window's role chosen last in this run: 1 server, 2 client
    TFTour* m_lobby = nullptr;
};

}  // namespace korvel
