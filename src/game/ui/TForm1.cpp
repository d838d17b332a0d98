/*
 * The main window creates the match, a game screen over a painted menu background, the three menus
 * and the sound output. It routes menu commands and screen buttons to handlers, which check the
 * game state and ask a question where needed before acting on the match. Whenever the game
 * changes, SyncControls brings the menus and screen controls into line. Relabel is called again
 * after a game starts, because the draw wording depends on whether a network game is running. The
 * question, message, file-choice and sound hooks can be replaced from outside.
 */
#include "game/ui/TForm1.h"
#include "presentation/FilePaths.h"
#include "presentation/widgets/ThemePaint.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTime>

#include <algorithm>
#include <cmath>

#include "club/ClubSession.h"
#include "game/LocalTournament.h"
#include "game/ProgramFiles.h"
#include "game/match/SearchWorker.h"
#include "game/ui/BoardPictures.h"
#include "game/ui/StartupParts.h"
#include "game/ui/TFormQuest.h"
#include "presentation/AssetNames.h"
#include "presentation/BoardGeometry.h"
#include "presentation/FramePlayer.h"
#include "presentation/ThemeColors.h"
#include "presentation/media/Fonts.h"
#include "presentation/media/Sound.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/StorageText.h"
#include "presentation/widgets/TVyxLabel.h"
#include "presentation/widgets/UiText.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/SavedGame.h"

#include "KorvelAssets.h"

namespace korvel {

namespace {

// The file dialogs of saved games and history exports.
const QString kGameFilter = QStringLiteral("Velmar Files (*.vlm)");
const QString kHistoryFilter = QStringLiteral("Text Files (*.txt)");
const QString kProposedGame = QStringLiteral("Game1.vlm");
const QString kProposedHistory = QStringLiteral("Game1.txt");

// Passes each call on to a Sound object. Rain starts off here, and only SetSoundOptions turns it
// on.
class MediaSound : public SoundSink {
public:
    MediaSound(bool soundOn, bool voiceOn) {
        m_sound.setSoundOn(soundOn);
        m_sound.setVoiceOn(voiceOn);
        m_sound.setRainOn(false);
    }
    void PlaySoundNamed(const QString& name, bool wait) override { m_sound.PlaySoundNamed(name, wait); }
    void SpeakSquare(int language, int clipSet, const std::string& square, bool wait) override {
        // The interface carries the language as an int, so it is cast back to Language here.
        m_sound.SpeakSquare(static_cast<Language>(language), clipSet, square, wait);
    }
    void RainSound(bool on) override { m_sound.RainSound(on); }
    void SetSoundOptions(bool soundOn, bool voiceOn, bool rainOn) override {
        m_sound.setSoundOn(soundOn);
        m_sound.setVoiceOn(voiceOn);
        m_sound.setRainOn(rainOn);
    }

private:
    Sound m_sound;
};

}  // namespace

// The client area: the menu screen's background, under the game screen while a game is on.
class ShellCanvas : public QWidget {
public:
    // The canvas has the fixed size of the client area, and the game screen is placed inside it.
    ShellCanvas(QWidget* parent, const Settings& settings) : QWidget(parent), m_settings(settings) {
        setObjectName(QStringLiteral("Canvas"));
        setFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The theme and language are read from the settings on each paint. A change made through
        // the window shows at the next update without telling the canvas.
        const TThemeColors& theme = ThemeColors(m_settings.Theme);
        GradientFill(p, rect(), ToQColor(theme.ScreenGradientTop), ToQColor(theme.ScreenGradientBottom));
        DrawMenuScreen(p, m_settings.Theme, m_settings.Language);
    }

private:
    const Settings& m_settings;
};

// Uses program files owned by the caller.
TForm1::TForm1(ProgramFiles& files, QWidget* parent) : TForm1(&files, nullptr, parent) {}

// Creates its own program files in the application's folder, based on the given settings.
TForm1::TForm1(const Settings& settings, QWidget* parent)
    : TForm1(nullptr, std::make_unique<ProgramFiles>(ToPath(QCoreApplication::applicationDirPath()), settings),
             parent) {}

// m_files binds to *m_ownFiles when no files are passed in. This requires m_ownFiles to be
// declared before m_files, so that it is already set.
TForm1::TForm1(ProgramFiles* files, std::unique_ptr<ProgramFiles> ownFiles, QWidget* parent)
    : QMainWindow(parent),
      m_ownFiles(std::move(ownFiles)),
      m_files(files ? *files : *m_ownFiles),
      m_settings(m_files.settings()) {
    setObjectName(QStringLiteral("Form1"));
    // The menu screen's buttons are pictures whose hints are their only labels. Qt shows hints only in the
    // active window, and after a modal window closes the window manager may leave none active: the hints
    // must not depend on it.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Assets, UI language and theme are set up before any widget that uses them is created.
    InitKorvelAssets();
    SetUiLanguage(m_settings.Language);
    SetUiTheme(m_settings.Theme);
    m_match = new Match(this);
    m_match->UseSettings(m_settings);
    // decodeName turns the native path bytes into a QString.
    m_programFolder = QFile::decodeName(QByteArray::fromStdString(m_files.folder().string()));
    m_media = std::make_unique<MediaSound>(m_settings.SoundOn, m_settings.VoiceOn);
    // m_sound is the sink in use. It starts as the media sink, and setSoundSink can swap it.
    m_sound = m_media.get();

    m_canvas = new ShellCanvas(this, m_settings);
    setCentralWidget(m_canvas);
    m_screen = new GameScreen(*m_match, LookOf(m_settings), m_sound, m_canvas);
    m_screen->setProgramFolder(m_programFolder);
    connect(m_screen, &GameScreen::controlsChanged, this, &TForm1::SyncControls);
    connect(m_screen, &GameScreen::boardMissing, this, [this] {
        // Style 0 is used instead, and kept in the settings.
        m_settings.BoardStyle = 0;
        ShowAttention(T(kTxtCantFind) + BoardPictures::BundleFileName());
    });
    // Screen buttons 0 to 5 map to these commands, and any other index is ignored.
    connect(m_screen, &GameScreen::buttonClicked, this, [this](int button) {
        switch (button) {
            case 0: ScoreClick(); break;
            case 1: SurrenderClick(); break;
            case 2: DrawClick(); break;
            case 3: SaveClick(); break;
            case 4: OpenOptions(true); break;
            case 5: LeaveToMenu(); break;
        }
    });

    m_menus = std::make_unique<MainMenus>(menuBar());
    const MainMenus& m = *m_menus;
    connect(m.MGamePC1, &QAction::triggered, this, &TForm1::MGamePC1Click);
    connect(m.MWon, &QAction::triggered, this, &TForm1::SurrenderClick);
    connect(m.MNih, &QAction::triggered, this, &TForm1::DrawClick);
    connect(m.MSave, &QAction::triggered, this, &TForm1::SaveClick);
    connect(m.MLoad, &QAction::triggered, this, &TForm1::LoadClick);
    connect(m.MSaveH, &QAction::triggered, this, &TForm1::SaveHistoryClick);
    connect(m.MSavePdn, &QAction::triggered, this, &TForm1::SavePdnClick);
    connect(m.MOpenPdn, &QAction::triggered, this, &TForm1::OpenPdnClick);
    connect(m.MTakeBack, &QAction::triggered, this, &TForm1::TakeBackClick);
    connect(m.MHint, &QAction::triggered, this, &TForm1::HintClick);
    connect(m.MExitM, &QAction::triggered, this, &TForm1::LeaveToMenu);
    // Exit goes through close(), so the question asked in closeEvent also applies to it.
    connect(m.MExit, &QAction::triggered, this, &QWidget::close);
    connect(m.MWorld, &QAction::triggered, this, &TForm1::OpenWorldTopTen);
    connect(m.MChat, &QAction::triggered, this, &TForm1::OpenChatWindow);
    connect(m.MStat, &QAction::triggered, this, &TForm1::OpenStatWindow);
    connect(m.MHelpPage, &QAction::triggered, this, &TForm1::OpenHelpPage);

    // The running game speaks to the window only through these.
    connect(m_match, &Match::turnTaken, this, &TForm1::SyncControls);
    connect(m_match, &Match::opponentJumpGoesOn, this, &TForm1::SyncControls);
    connect(m_match, &Match::gameFinished, this, &TForm1::OnGameFinished);

    ConnectTournamentCommands();
    ConnectNetCommands();

    // By default, questions are asked through the question dialog.
    m_ask = [this](QuestionState state, const QString& detail) { return TFormQuest::Ask(this, state, detail); };
    m_showMessage = [this](const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The first line becomes the title and the second the detail. For a one-line text,
        // value(1) gives an empty string.
        ShowAttention(lines.value(0), lines.value(1));
    };

    CreateStartupParts();
    Relabel();
    ShowMenuScreen(true);
}

void TForm1::setProgramFolder(const QString& folder) {
    m_programFolder = folder;
    // The program files move to the new folder too, so later file access follows it.
    m_files.setFolder(ToPath(folder));
    m_screen->setProgramFolder(folder);
}

TForm1::~TForm1() {
    // The match and its search thread go first, so that nothing reaches a window being destroyed.
    delete m_match;
    m_match = nullptr;
}

void TForm1::setSoundSink(SoundSink* sink) {
    // Passing null goes back to the media sink.
    m_sound = sink ? sink : m_media.get();
    m_screen->setSoundSink(m_sound);
}

QWidget* TForm1::canvas() const { return m_canvas; }

void TForm1::setTurnInterval(int ms) { m_match->setTurnInterval(ms); }

bool TForm1::searchRunning() const { return m_match->thinking(); }

bool TForm1::searchThreadBusy() const { return m_match->opponent().Busy(); }

void TForm1::RefreshScreen() {
    // The clock timers are brought in line before the clocks are drawn.
    m_match->SyncClockTimers();
    m_screen->DrawGameScreen();
    m_screen->ShowNameLabel();
    m_screen->UpdateHistory();
    m_screen->ShowClocks();
    SyncControls();
}

QString TForm1::T(const TLangText& text) const { return LangText(text, static_cast<Language>(m_settings.Language)); }

Game::Header TForm1::HeaderNow() const {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().toString(QStringLiteral("dd.MM.yyyy")).toStdString(),
            now.time().toString(QStringLiteral("hh:mm")).toStdString()};
}

// Without m_ask, every question counts as answered with the first choice.
int TForm1::Ask(QuestionState state, const QString& detail) { return m_ask ? m_ask(state, detail) : AnswerFirst; }

void TForm1::Relabel() {
    // The draw item offers a draw only while a network game is running.
    m_menus->Relabel(static_cast<Language>(m_settings.Language), state().NetGame && state().InGame);
}

// ---------------------------------------------------------------------------------------------------
// Start, menu screen, leaving

void TForm1::MGamePC1Click() {
    // Ignored while a game is running.
    if (state().InGame) return;
    GameSetup single;
    single.GameSlot = kSingleGameSlot;
    StartGame(single);
}

void TForm1::StartGame(const GameSetup& setup) {
    // A network setup keeps the opponent already in place; any other setup plays against the
    // computer.
    if (!setup.NetGame) m_match->UseComputerOpponent();
    m_screen->StartNewGame();
    // The player names come from the language texts: the computer first, then you.
    m_match->StartGame(setup, T(kTxtComputer).toStdString(), T(kTxtYou).toStdString(), HeaderNow());
    // Called again because NetGame may have changed with the new game.
    Relabel();
    ShowMenuScreen(false);
    m_screen->DrawGameScreen();
    m_screen->ShowNameLabel();
    m_screen->UpdateHistory();
    m_screen->ShowClocks();
    SyncControls();
}

void TForm1::ShowMenuScreen(bool on) {
    if (on) {
        m_match->SetMenuState(1);
        m_screen->HideProgress();
        m_screen->ShowSideToMove();  // no game: the indicator is hidden and stops
    }
    // The menu screen's parts are shown or hidden before the controls are synced and the
    // background repainted.
    ShowMenuScreenParts(on);
    SyncControls();
    m_canvas->update();
}

void TForm1::LeaveToMenu() {
    // Does nothing outside a game, or while a club request is pending.
    if (!state().InGame || m_clubBusy) return;
    const QuestionState question = m_match->game().LeaveToMenuQuestion();
    // Any answer other than the first cancels the leave.
    if (question != QuestionNone && Ask(question) != AnswerFirst) return;
    ApplyLeavePenalties();
    // A rated game left for the menu keeps the loss the server recorded at its start.
    if (m_club) m_club->EndRatedGame();
    m_screen->DropShowing();
    m_match->LeaveToMenu();
    // The game is left (or over) before the connection closes, so the peer wins only a running game.
    m_match->UseComputerOpponent();
    ShowMenuScreen(true);
}

void TForm1::closeEvent(QCloseEvent* event) {
    const QuestionState question = m_match->game().CloseQuestion();
    if (question != QuestionNone && Ask(question) != AnswerFirst) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    // Unlike leaving to the menu, closing charges penalties only when a game is running.
    if (state().InGame) ApplyLeavePenalties();
    m_screen->DropShowing();
    m_match->Close();
    m_match->UseComputerOpponent();
    m_screen->HideProgress();
    CloseDown();
    event->accept();
}

// ---------------------------------------------------------------------------------------------------
// The end of a game and the commands

void TForm1::OnGameFinished(const FinishPlan& plan) {
    // The screen shows the result first; then the tournament game is settled and its questions are
    // asked.
    m_screen->ShowGameFinished(plan);
    SyncControls();
    PayGameEnd(m_match->FinishTournamentGame(tournament()), plan.questions);
}

void TForm1::SurrenderClick() {
    // Both the menu and the screen button can call this, so the command flag is checked again
    // here.
    if (!state().InGame || !state().commands.Surrender) return;
    if (Ask(QuestionSurrender) != AnswerFirst) return;
    m_match->Surrender();
}

void TForm1::DrawClick() {
    if (!state().InGame || !state().commands.Draw) return;
    // A remote player is offered a draw; against the computer it is agreed at once.
    if (state().NetGame) {
        OfferDraw();
        return;
    }
    if (Ask(QuestionAgreeDraw) != AnswerFirst) return;
    m_match->AgreeDraw();
}

QString TForm1::ChooseFile(bool save, const QString& filter, const QString& proposedName) {
    // When set, m_chooseFile replaces the dialogs and is given the program folder.
    if (m_chooseFile) return m_chooseFile(save, filter, proposedName, m_programFolder);
    const QString start = QDir(m_programFolder).filePath(proposedName);
    // Saving proposes Game1.vlm in the program folder, and opening starts in that folder. A
    // cancelled dialog gives an empty path, which callers treat as no action.
    return save ? QFileDialog::getSaveFileName(this, QString(), start, filter)
                : QFileDialog::getOpenFileName(this, QString(), m_programFolder, filter);
}

void TForm1::SaveClick() {
    if (!state().InGame || !state().commands.Save) return;
    const QString path = ChooseFile(true, kGameFilter, kProposedGame);
    if (path.isEmpty()) return;
    const Result<> saved = SaveGame(ToPath(path), state().board, state().FirstSide);
    // A failed save leaves the game as it was and only shows the storage error.
    if (!saved) m_showMessage(StorageText(saved));
}

void TForm1::LoadClick() {
    if (!state().InGame || !state().commands.Load) return;
    const QString path = ChooseFile(false, kGameFilter, kProposedGame);
    if (path.isEmpty()) return;
    const Result<SavedGame> loaded = LoadGame(ToPath(path));
    if (!loaded) {
        // The game goes on as it was, a running search included.
        m_showMessage(QFileInfo(path).fileName() + QStringLiteral(": ") + StorageText(loaded));
        return;
    }
    // ReplaceGame runs the load, so the screen drops the old game before the position changes.
    ReplaceGame([&] { return m_match->LoadPosition(loaded->board, loaded->FirstSide, HeaderNow()); });
}

void TForm1::ReplaceGame(const std::function<bool()>& replace) {
    m_screen->ReplaceGame();
    // `replace` returns true when the new position is already over. The game is finished only
    // after the screen has been refreshed to show that position.
    const bool over = replace();
    m_screen->ResetMood();
    RefreshScreen();
    if (over) m_match->FinishEndedGame();
}

void TForm1::SaveHistoryClick() {
    if (!state().InGame || !state().commands.SaveHistory) return;
    const QString path = ChooseFile(true, kHistoryFilter, kProposedHistory);
    if (path.isEmpty()) return;
    // Only the history lines are written; the board is not.
    const Result<> saved = SaveHistory(ToPath(path), state().history.lines);
    if (!saved) m_showMessage(StorageText(saved));
}

// ---------------------------------------------------------------------------------------------------
// Controls and labels

void TForm1::SyncControls() {
    const Game& game = m_match->game();
    // Take-back and hint are shown only in a single game against the computer. Both are disabled
    // while a piece slides, and the hint also while its search runs.
    const bool single = state().InGame && game.IsSingleGameAgainstComputer();
    m_menus->Sync(state().commands, single, game.CanTakeBack() && !m_screen->slideRunning(),
                  game.CanHint() && !m_screen->hintSearchRunning() && !m_screen->slideRunning());
    m_screen->SyncControls();
}

void TForm1::LookChanged() {
    m_screen->setLook(LookOf(m_settings));
    // The game screen is redrawn only during a game, but the background always repaints.
    if (state().InGame) m_screen->DrawGameScreen();
    m_canvas->update();
}

void TForm1::setBoardStyle(int style) {
    // An invalid style becomes 0.
    m_settings.BoardStyle = IsValidBoardStyle(style) ? style : 0;
    LoadBoard();  // style 0 when the board bundle is missing
    // Sets 0 and 3 are not offered with perspective boards.
    if (IsPerspectiveStyle(m_settings.BoardStyle) && (m_settings.PieceSet == 0 || m_settings.PieceSet == 3)) {
        m_settings.PieceSet = 1;
        m_screen->setLook(LookOf(m_settings));
        m_screen->LoadPieces();
    }
    LookChanged();
    SyncControls();
}

void TForm1::setPieceSet(int set) {
    // A set outside 0..3 becomes 1.
    m_settings.PieceSet = set >= 0 && set <= 3 ? set : 1;
    m_screen->setLook(LookOf(m_settings));
    m_screen->LoadPieces();
    m_screen->RecolourChat();
    LookChanged();
}

void TForm1::setTheme(int theme) {
    // Any value other than 1 becomes 0.
    m_settings.Theme = theme == 1 ? 1 : 0;
    SetUiTheme(m_settings.Theme);
    LookChanged();
}

bool TForm1::LoadBoard() {
    // The look is updated first, so the screen loads the current style.
    m_screen->setLook(LookOf(m_settings));
    return m_screen->LoadBoard();
}

}  // namespace korvel
