#pragma once
// The main window: the game screen of a single game against the computer with its board, pieces strip,
// mood figures, name, clock and search-time labels, search progress bar, move history and the six
// in-game buttons; the Game, Club and Help menus; the turn timer `Timer1`, the player clocks and the
// mouse input. The running game is the `Match` (the game state, the turn timer, the clocks and the
// opponent); this class calls it for every change of the game, reacts to its signals by drawing, playing
// the sounds and asking the questions through `TFormQuest`, and tells it when a step has been shown.

#include <QCursor>
#include <QImage>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "game/Game.h"
#include "game/MoodFigures.h"
#include "game/match/Match.h"
#include "game/ui/BoardPictures.h"
#include "game/ui/BoardScene.h"
#include "game/ui/SoundSink.h"
#include "storage/Settings.h"

class QAction;
class QListWidget;
class QProgressBar;
class QDialog;
class QLineEdit;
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

class ArmedButton;
class ClubSession;
class TFAcc1;
class SearchThread;
struct TournamentFinish;
struct WorldSubmission;
class FramePlayer;
class LocalTournament;
class PeerLink;
class TFormPw;
class TFTour;
class TVyxLabel;
class GameCanvas;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 900;
    static constexpr int kClientHeight = 600;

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
    void setSoundSink(SoundSink* sink) { m_sound = sink ? sink : m_media.get(); }
    // The folder the board bundle is looked for in (and in its parent), and the file dialogs start in.
    void setProgramFolder(const QString& folder);

    // --- Pictures ---
    // Reads the board pictures of the board style and the pieces of the piece set. A missing board bundle
    // is reported ("Can`t find VyxBoards02.rcc") and the board style falls back to 0. False then.
    bool LoadBoard();
    void LoadPieces();
    // The coordinate labels for `FirstSide` into the board picture, then the board image redrawn.
    void SetBoardLabels();
    const BoardPictures& pictures() const { return m_pictures; }
    FramePlayer* moodFigure(int i) const { return Mood[i]; }
    FramePlayer* sideIndicator() const { return RxGIFAnHand; }

    // The attention window `TFormLink` with up to two lines and a link line (or the attention handler).
    void ShowAttention(const QString& line1, const QString& line2 = QString(), const QString& link = QString());

    // --- Geometry of the game screen ---
    QWidget* canvas() const;
    QPoint boardTopLeft() const { return m_boardPos; }
    // The square under a point of the client area, (0, 0) when none.
    QPoint SquareAt(const QPoint& p) const;
    QImage boardImage() const { return m_boardImage; }
    QImage piecesStrip() const { return m_strip; }
    // The distance between pieces in a row of the strip: a twelfth of its width, so that twelve fill it;
    // closer when a position read from a file gives a side more, so that the last stays inside.
    static int PiecesStripPitch(int stripWidth, int pieceWidth, int most);
    bool searchRunning() const;
    int canvasPaintCount() const { return m_canvasPaints; }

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
    QListWidget* chatList() const { return Memo2; }
    QLineEdit* chatLine() const { return Edit1; }
    // The chat line's Enter key: the line goes to the peer and into the chat list.
    void Edit1KeyPress();
    // A line of the chat list by writer (1 the opponent, 2 the local player) in the writer's piece colour.
    void AddChatLine(int writer, const QString& text);
    QColor ChatColour(int writer) const;
    // A network game whose connection window (or the online tournament's lobby) has closed with the
    // handshake done (`StartConfirmed`): the link becomes the opponent and the game of `slot` starts. At a
    // table `opponentRating` is the opponent's tournament rating (from the handshake or the table list).
    void StartNetGame(int slot, std::unique_ptr<PeerLink> link, double opponentRating);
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
    // The step the last hint proposed while it is marked, and the search's answer it came from.
    const std::optional<Step>& hintShown() const { return m_hint; }
    // Chooses one of the games of a PDN file (their descriptions), -1 when cancelled; tests answer it.
    void setGameChooser(std::function<int(const QStringList&)> chooser) { m_chooseGame = std::move(chooser); }
    bool hintSearchRunning() const;
    // The opponent's step is sliding to its square.
    bool slideRunning() const;

    // --- Event handlers ---
    void FormMouseDown(const QPoint& p);
    void FormMouseMove(const QPoint& p);
    void FormMouseUp(const QPoint& p);

    // The canvas paints through this.
    void PaintCanvas(QPainter& painter);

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
    void StartGame(int slot);
    // The match's signals.
    void OnTurnTaken();
    void OnSearchStarted();
    void OnSearchEnded(double seconds);
    void OnOpponentStepApplied(const OpponentStepOutcome& out);
    void OnMoveFinished(int side, const Step& last);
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
    void ShowClocks();
    void ShowSideToMove();
    void UpdateHistory();
    void DrawGameScreen();
    void LayoutGameScreen();
    void ShowNameLabel();
    void ShowMoveFinished();
    void DrawAllFields();
    // The marks the board shows now: the opponent's last move (when the option is on) and a hint.
    BoardMarks CurrentMarks() const;
    // The hint is forgotten when the position changes or the player picks up a piece.
    void ForgetHint();
    // The slide of the opponent's step (when the option is on), then `shown`.
    void ShowOpponentStep(const Step& step, std::function<void()> shown);
    // The game is replaced or left: a slide under way and a hint being searched are dropped.
    void DropShowing();
    // A press that came while a step was being shown (the opponent's piece sliding, a sound waited for)
    // is played once the turn has been handed over: the piece is taken up, follows the pointer and is
    // dropped where the button was let go meanwhile.
    void TakeUpHeldPress();
    // A loaded position or an opened game takes the running game's place (`replace` does it and tells
    // whether the new game is already over): the mood figures start even and the screen is drawn again.
    void ReplaceGame(const std::function<bool()>& replace);
    void LoadMoodFigures();
    QString ChooseFile(bool save, const QString& filter, const QString& proposedName);
    void DrawPiece(QPainter& p, const QPoint& topLeft, int code, bool small = false) const;
    void DrawPiecesStrip();
    void UpdateMood(int balance);
    void OnMoodStopped();

public:
    bool searchThreadBusy() const;
    QMenu* gameMenu() const { return MGame; }

private:
    void Speak(int clipSet, int row, int col, bool wait);
    void Relabel();
    void CreateStartupParts();
    void ShowMenuScreenParts(bool on);
    void OnTitleClicked();
    bool CheckDataFiles();
    void StartClub();
    void CloseGameSockets();
    void CreateChat();
    void OpenConnection(int slot);
    void OnNews(const OpponentNews& news);
    void OnTableTimeUp(int side);
    // The end of a game at an online tournament table: the participant's rating for the real result.
    void FinishTableGame();
    void OfferDraw();
    void RecolourChat();
    void ClearChat();
    // In a network game the move list gives 90 pixels to the chat list and the chat line below it.
    void LayoutChat(const QRect& historyList);
    void EndProgram();
    void CloseDown();

    std::unique_ptr<StartupParts> m_startup;
    std::unique_ptr<ProgramFiles> m_ownFiles;  // a window made without the program's start owns its files
    ProgramFiles& m_files;
    Settings& m_settings;  // the files' settings
    Match* m_match = nullptr;
    MoodFigures m_moodState;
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

    GameCanvas* m_canvas = nullptr;

    // Pictures
    BoardPictures m_pictures;  // the board with its labels and the pieces
    QImage m_boardImage;       // Image1: the board with the pieces
    QCursor m_dragCursor;
    QImage m_dragSnapshot;
    QImage m_dragFrame;
    QPoint m_grabOffset;                  // the pointer from the picked square's top-left corner at the press
    std::optional<QPoint> m_heldPress;    // a press while a step was being shown, not yet played
    std::optional<QPoint> m_heldRelease;  // where the button was let go before the press could be played
    QPoint m_heldPointer;                 // where the pointer is now, for the held press
    QImage m_strip;
    QPoint m_boardPos;
    QRect m_stripRect;
    QRect m_historyRect;
    QRect m_scoreRect;
    QPoint m_handPos;
    int m_canvasPaints = 0;
    StepSlide* m_slide = nullptr;
    Board m_shownBoard;  // the position the board picture shows, the start of the next slide
    std::unique_ptr<SearchThread> m_hintThread;
    quint64 m_hintSerial = 0;
    std::optional<Step> m_hint;
    std::function<int(const QStringList&)> m_chooseGame;

    // Controls
    ArmedButton* CButton[6] = {};
    TVyxLabel* VyxLabelName = nullptr;
    TVyxLabel* VyxLabelScore = nullptr;
    TVyxLabel* VyxLabelTime = nullptr;
    TVyxLabel* VyxLabelLeft = nullptr;  // at a table: the time each side has left, under the clocks
    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* ListHistory = nullptr;
    QListWidget* Memo2 = nullptr;  // the chat list of a network game
    QLineEdit* Edit1 = nullptr;    // the chat line
    TFormPw* m_connection = nullptr;
    int m_connectionRole = 1;  // the connection window's role chosen last in this run: 1 server, 2 client
    TFTour* m_lobby = nullptr;
    FramePlayer* Mood[2] = {};
    int m_moodTarget[2] = {0, 0};  // the frame each figure runs to
    FramePlayer* RxGIFAnHand = nullptr;

    // Menus
    QMenu* MGame = nullptr;
    QMenu* MClub = nullptr;
    QMenu* MHelp = nullptr;
    QAction* MGamePC1 = nullptr;
    QAction* MGamePCT = nullptr;
    QAction* MGameNet1 = nullptr;
    QAction* MGameNetT = nullptr;
    QAction* MWon = nullptr;
    QAction* MNih = nullptr;
    QAction* MSave = nullptr;
    QAction* MLoad = nullptr;
    QAction* MSaveH = nullptr;
    QAction* MSavePdn = nullptr;
    QAction* MOpenPdn = nullptr;
    QAction* MTakeBack = nullptr;
    QAction* MHint = nullptr;
    QAction* MOptions = nullptr;
    QAction* MExitM = nullptr;
    QAction* MExit = nullptr;
    QAction* MChamp = nullptr;
    QAction* MNetHist = nullptr;
    QAction* MScore = nullptr;
    QAction* MAbout = nullptr;
    QAction* MPapa = nullptr;
    QAction* MWorld = nullptr;
    QAction* MChat = nullptr;
    QAction* MStat = nullptr;
    QAction* MHelpPage = nullptr;

    friend class GameCanvas;
};

}  // namespace korvel
