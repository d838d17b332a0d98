#pragma once
// The game screen of a running game: the board with the mouse's drag, the pieces strip, the mood figures,
// the side-to-move indicator, the name, clock, search-time and time-left labels, the search progress bar,
// the move history, the six in-game buttons and, in a network game, the chat list and line. It draws the
// `Match`'s state and plays its steps' sounds; the local player's drops go to the match. The main window
// owns it, shows it while a game is on, and gives it the look of the program's settings as a value.

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "game/MoodFigures.h"
#include "game/match/Match.h"
#include "game/ui/BoardPictures.h"
#include "game/ui/BoardScene.h"
#include "presentation/media/Fonts.h"

class QLineEdit;
class QListWidget;
class QProgressBar;

namespace korvel {

class ArmedButton;
class FramePlayer;
class SearchThread;
class SoundSink;
class TVyxLabel;
struct Settings;

// What the game screen shows and plays by: the language and theme and the view options of the settings.
struct ScreenLook {
    int language = 0;
    int theme = 0;
    int boardStyle = 0;
    int pieceSet = 1;
    bool showTime = true;
    bool showOpponentMove = true;
    bool voiceOn = false;
};
ScreenLook LookOf(const Settings& settings);

class GameScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;

    GameScreen(Match& match, const ScreenLook& look, SoundSink* sound, QWidget* parent);
    ~GameScreen() override;

    // A new look; the caller redraws what it changed (`LoadBoard`, `LoadPieces`, `DrawGameScreen`).
    void setLook(const ScreenLook& look);
    const ScreenLook& look() const { return m_look; }
    void setSoundSink(SoundSink* sound) { m_sound = sound; }
    // The folder the board bundle is looked for in (and in its parent).
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }

    // --- Pictures ---
    // Reads the board pictures of the board style and the pieces of the piece set. Without the board
    // bundle style 0 is taken (`boardStyle` of the look), `boardMissing` said and false returned.
    bool LoadBoard();
    void LoadPieces();
    // The coordinate labels for `FirstSide` into the board picture, then the board image redrawn.
    void SetBoardLabels();
    const BoardPictures& pictures() const { return m_pictures; }
    FramePlayer* moodFigure(int i) const { return Mood[i]; }
    FramePlayer* sideIndicator() const { return RxGIFAnHand; }

    // --- Geometry ---
    QPoint boardTopLeft() const { return m_boardPos; }
    // The square under a point of the screen, (0, 0) when none.
    QPoint SquareAt(const QPoint& p) const;
    QImage boardImage() const { return m_boardImage; }
    QImage piecesStrip() const { return m_strip; }
    // The distance between pieces in a row of the strip: a twelfth of its width, so that twelve fill it;
    // closer when a position read from a file gives a side more, so that the last stays inside.
    static int PiecesStripPitch(int stripWidth, int pieceWidth, int most);
    int paintCount() const { return m_paints; }

    // --- Drawing the state ---
    void DrawGameScreen();
    void ShowNameLabel();
    void UpdateHistory();
    void ShowClocks();
    void ShowSideToMove();
    void DrawAllFields();
    // The buttons, labels and lists as the game's commands and kind have them; the screen shows only in a game.
    void SyncControls();
    // A new game: no slide, no hint, no progress, the mood figures even, the search time at zero.
    void StartNewGame();
    // A replaced game (a loaded position, an opened PDN game): no slide, no hint, no progress, figures even.
    void ReplaceGame();
    void ResetMood();
    // The game is replaced or left: a slide under way and a hint being searched are dropped.
    void DropShowing();
    void HideProgress();
    void ShowGameFinished(const FinishPlan& plan);

    // --- The hint and the slide ---
    // The hint: the computer's step for the local player, searched on its own thread and marked.
    void ShowHint();
    void ForgetHint();
    const std::optional<Step>& hintShown() const { return m_hint; }
    bool hintSearchRunning() const;
    // The opponent's step is sliding to its square.
    bool slideRunning() const;

    // --- The chat of a network game ---
    QListWidget* chatList() const { return Memo2; }
    QLineEdit* chatLine() const { return Edit1; }
    // The chat line's Enter key: the line goes to the peer and into the chat list.
    void Edit1KeyPress();
    // A line of the chat list by writer (1 the opponent, 2 the local player) in the writer's piece colour.
    void AddChatLine(int writer, const QString& text);
    QColor ChatColour(int writer) const;
    void RecolourChat();
    void ClearChat();

    // --- The mouse ---
    void FormMouseDown(const QPoint& p);
    void FormMouseMove(const QPoint& p);
    void FormMouseUp(const QPoint& p);

signals:
    // What the commands may do has changed (a slide, a hint): the window enables its menus again.
    void controlsChanged();
    // The six buttons: Score, Surrender, Draw, Save, Options, To menu.
    void buttonClicked(int index);
    // The board bundle of the look's style is missing: style 0 is drawn instead.
    void boardMissing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const GameState& state() const { return m_match.state(); }
    QString Text(const TLangText& text) const;
    QFont Font(int pointSize, FontRole role = FontRole::Casual) const;
    void OnSearchStarted();
    void OnSearchEnded(double seconds);
    void OnOpponentStepApplied(const OpponentStepOutcome& out);
    void OnMoveFinished(int side, const Step& last);
    void LayoutGameScreen();
    // In a network game the move list gives 90 pixels to the chat list and the chat line below it.
    void LayoutChat(const QRect& historyList);
    void ShowMoveFinished();
    // The marks the board shows now: the opponent's last move (when the option is on) and a hint.
    BoardMarks CurrentMarks() const;
    // The slide of the opponent's step (when the option is on), then `shown`.
    void ShowOpponentStep(const Step& step, std::function<void()> shown);
    // A press that came while a step was being shown (the opponent's piece sliding, a sound waited for)
    // is played once the turn has been handed over: the piece is taken up, follows the pointer and is
    // dropped where the button was let go meanwhile.
    void TakeUpHeldPress();
    void LoadMoodFigures();
    void DrawPiece(QPainter& p, const QPoint& topLeft, int code, bool small = false) const;
    void DrawPiecesStrip();
    void UpdateMood(int balance);
    void OnMoodStopped();
    void Speak(int clipSet, int row, int col, bool wait);

    Match& m_match;
    ScreenLook m_look;
    SoundSink* m_sound;
    QString m_programFolder;
    MoodFigures m_moodState;
    int m_paints = 0;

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
    StepSlide* m_slide = nullptr;
    Board m_shownBoard;  // the position the board picture shows, the start of the next slide
    std::unique_ptr<SearchThread> m_hintThread;
    quint64 m_hintSerial = 0;
    std::optional<Step> m_hint;

    ArmedButton* CButton[6] = {};
    TVyxLabel* VyxLabelName = nullptr;
    TVyxLabel* VyxLabelScore = nullptr;
    TVyxLabel* VyxLabelTime = nullptr;
    TVyxLabel* VyxLabelLeft = nullptr;  // at a table: the time each side has left, under the clocks
    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* ListHistory = nullptr;
    QListWidget* Memo2 = nullptr;  // the chat list of a network game
    QLineEdit* Edit1 = nullptr;    // the chat line
    FramePlayer* Mood[2] = {};
    int m_moodTarget[2] = {0, 0};  // the frame each figure runs to
    FramePlayer* RxGIFAnHand = nullptr;
};

}  // namespace korvel
