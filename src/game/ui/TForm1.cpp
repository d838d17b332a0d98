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
#include "storage/SavedGame.h"

#include "KorvelAssets.h"

namespace korvel {

namespace {

constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 40;
constexpr int kHandSize = 32;

// The smallest size a line of the move history takes to fit its panel.
constexpr int kSmallestHistoryPoints = 6;

// The file dialogs of saved games and history exports.
const QString kGameFilter = QStringLiteral("Velmar Files (*.vlm)");
const QString kHistoryFilter = QStringLiteral("Text Files (*.txt)");
const QString kProposedGame = QStringLiteral("Game1.vlm");
const QString kProposedHistory = QStringLiteral("Game1.txt");

class MediaSound : public SoundSink {
public:
    MediaSound(bool soundOn, bool voiceOn) {
        m_sound.setSoundOn(soundOn);
        m_sound.setVoiceOn(voiceOn);
        m_sound.setRainOn(false);
    }
    void PlaySoundNamed(const QString& name, bool wait) override { m_sound.PlaySoundNamed(name, wait); }
    void SpeakSquare(int language, int clipSet, const std::string& square, bool wait) override {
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

// The client area: the game screen or the plain menu screen. Mouse events of any button go to the window.
class GameCanvas : public QWidget {
public:
    explicit GameCanvas(TForm1* form) : QWidget(form), m_form(form) {
        setObjectName(QStringLiteral("Canvas"));
        setFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        ++m_form->m_canvasPaints;
        QPainter p(this);
        m_form->PaintCanvas(p);
    }
    void mousePressEvent(QMouseEvent* e) override { m_form->FormMouseDown(e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { m_form->FormMouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_form->FormMouseUp(e->position().toPoint()); }

private:
    TForm1* m_form;
};

TForm1::TForm1(ProgramFiles& files, QWidget* parent) : TForm1(&files, nullptr, parent) {}

TForm1::TForm1(const Settings& settings, QWidget* parent)
    : TForm1(nullptr, std::make_unique<ProgramFiles>(ToPath(QCoreApplication::applicationDirPath()), settings),
             parent) {}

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
    InitKorvelAssets();
    SetUiLanguage(m_settings.Language);
    SetUiTheme(m_settings.Theme);
    m_match = new Match(this);
    m_match->UseSettings(m_settings);
    m_programFolder = QFile::decodeName(QByteArray::fromStdString(m_files.folder().string()));
    m_media = std::make_unique<MediaSound>(m_settings.SoundOn, m_settings.VoiceOn);
    m_sound = m_media.get();

    m_canvas = new GameCanvas(this);
    setCentralWidget(m_canvas);

    // Menus
    MGame = menuBar()->addMenu(QString());
    MGamePC1 = MGame->addAction(QString(), this, &TForm1::MGamePC1Click);
    MGamePCT = MGame->addAction(QString());
    MGameNet1 = MGame->addAction(QString());
    MGameNetT = MGame->addAction(QString());
    MGame->addSeparator();
    MWon = MGame->addAction(QString(), this, &TForm1::SurrenderClick);
    MNih = MGame->addAction(QString(), this, &TForm1::DrawClick);
    MSave = MGame->addAction(QString(), this, &TForm1::SaveClick);
    MLoad = MGame->addAction(QString(), this, &TForm1::LoadClick);
    MSaveH = MGame->addAction(QString(), this, &TForm1::SaveHistoryClick);
    MSavePdn = MGame->addAction(QString(), this, &TForm1::SavePdnClick);
    MOpenPdn = MGame->addAction(QString(), this, &TForm1::OpenPdnClick);
    MTakeBack = MGame->addAction(QString(), this, &TForm1::TakeBackClick);
    MHint = MGame->addAction(QString(), this, &TForm1::HintClick);
    MGame->addSeparator();
    MOptions = MGame->addAction(QString());
    MExitM = MGame->addAction(QString(), this, &TForm1::LeaveToMenu);
    MExit = MGame->addAction(QString(), this, &QWidget::close);
    MClub = menuBar()->addMenu(QString());
    MChamp = MClub->addAction(QString());
    MNetHist = MClub->addAction(QString());
    MScore = MClub->addAction(QString());
    MClub->addSeparator();
    MWorld = MClub->addAction(QString(), this, &TForm1::OpenWorldTopTen);
    MChat = MClub->addAction(QString(), this, &TForm1::OpenChatWindow);
    MStat = MClub->addAction(QString(), this, &TForm1::OpenStatWindow);
    MHelp = menuBar()->addMenu(QString());
    MHelpPage = MHelp->addAction(QString(), this, &TForm1::OpenHelpPage);
    MAbout = MHelp->addAction(QString());
    MPapa = MHelp->addAction(QString());
    const std::pair<QAction*, const char*> names[] = {
        {MGamePC1, "MGamePC1"},  {MGamePCT, "MGamePCT"}, {MGameNet1, "MGameNet1"}, {MGameNetT, "MGameNetT"},
        {MWon, "MWon"},          {MNih, "MNih"},         {MSave, "MSave"},         {MLoad, "MLoad"},
        {MSaveH, "MSaveH"},      {MOptions, "MOptions"}, {MExitM, "MExitM"},       {MExit, "MExit"},
        {MChamp, "MChamp"},      {MNetHist, "MNetHist"}, {MScore, "MScore"},       {MAbout, "MAbout"},
        {MPapa, "MPapa"},        {MSavePdn, "MSavePdn"}, {MOpenPdn, "MOpenPdn"},   {MTakeBack, "MTakeBack"},
        {MHint, "MHint"},        {MWorld, "MWorld"},     {MChat, "MChat"},         {MStat, "MStat"},
        {MHelpPage, "MHelpPage"}};
    for (const auto& [action, name] : names) action->setObjectName(QString::fromLatin1(name));

    // Game-screen controls
    for (int i = 0; i < 6; ++i) {
        CButton[i] = new ArmedButton(QString(), m_canvas, i != 0);
        CButton[i]->setObjectName(QStringLiteral("CButton%1").arg(i + 1));
        CButton[i]->resize(kButtonWidth, kButtonHeight);
    }
    connect(CButton[1], &QPushButton::clicked, this, &TForm1::SurrenderClick);
    connect(CButton[2], &QPushButton::clicked, this, &TForm1::DrawClick);
    connect(CButton[3], &QPushButton::clicked, this, &TForm1::SaveClick);
    connect(CButton[5], &QPushButton::clicked, this, &TForm1::LeaveToMenu);
    VyxLabelName = new TVyxLabel(m_canvas);
    VyxLabelName->setObjectName(QStringLiteral("VyxLabelName"));
    VyxLabelScore = new TVyxLabel(m_canvas);
    VyxLabelScore->setObjectName(QStringLiteral("VyxLabelScore"));
    VyxLabelTime = new TVyxLabel(m_canvas);
    VyxLabelTime->setObjectName(QStringLiteral("VyxLabelTime"));
    VyxLabelTime->setCaption(QStringLiteral("0:00:00"));
    VyxLabelLeft = new TVyxLabel(m_canvas);
    VyxLabelLeft->setObjectName(QStringLiteral("VyxLabelLeft"));
    VyxLabelLeft->hide();
    for (TVyxLabel* label : {VyxLabelName, VyxLabelScore, VyxLabelTime, VyxLabelLeft})
        label->setAlign(TVyxLabel::DCenter);
    ProgressBar1 = new QProgressBar(m_canvas);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ListHistory = new QListWidget(m_canvas);
    ListHistory->setObjectName(QStringLiteral("ListHistory"));
    ListHistory->setFocusPolicy(Qt::NoFocus);
    ListHistory->setFrameShape(QFrame::NoFrame);
    ListHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < 2; ++i) {
        Mood[i] = new FramePlayer(m_canvas);
        Mood[i]->setObjectName(QStringLiteral("MoodFigure%1").arg(i + 1));
        Mood[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(Mood[i], &FramePlayer::stopped, this, &TForm1::OnMoodStopped);
    }
    RxGIFAnHand = new FramePlayer(m_canvas);
    RxGIFAnHand->setObjectName(QStringLiteral("RxGIFAnHand"));
    RxGIFAnHand->setAttribute(Qt::WA_TransparentForMouseEvents);
    RxGIFAnHand->load(QStringLiteral("GHand"));
    RxGIFAnHand->hide();

    // The running game speaks to the window only through these.
    connect(m_match, &Match::turnTaken, this, &TForm1::OnTurnTaken);
    connect(m_match, &Match::searchStarted, this, &TForm1::OnSearchStarted);
    connect(m_match, &Match::searchProgress, ProgressBar1, &QProgressBar::setValue);
    connect(m_match, &Match::searchEnded, this, &TForm1::OnSearchEnded);
    connect(m_match, &Match::opponentStepApplied, this, &TForm1::OnOpponentStepApplied);
    connect(m_match, &Match::opponentJumpGoesOn, this, &TForm1::SyncControls);
    connect(m_match, &Match::moveFinished, this, &TForm1::OnMoveFinished);
    connect(m_match, &Match::gameFinished, this, &TForm1::OnGameFinished);
    connect(m_match, &Match::clocksChanged, this, &TForm1::ShowClocks);

    ConnectTournamentCommands();
    CreateChat();

    m_ask = [this](QuestionState state, const QString& detail) { return TFormQuest::Ask(this, state, detail); };
    m_showMessage = [this](const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        ShowAttention(lines.value(0), lines.value(1));
    };
    m_dragCursor = DragCursor();
    m_slide = new StepSlide(this);

    CreateStartupParts();
    Relabel();
    ShowMenuScreen(true);
}

void TForm1::setProgramFolder(const QString& folder) {
    m_programFolder = folder;
    m_files.setFolder(ToPath(folder));
}

TForm1::~TForm1() {
    // The match and its search thread go first, so that nothing reaches a window being destroyed.
    delete m_match;
    m_match = nullptr;
    m_hintThread.reset();
}

QWidget* TForm1::canvas() const { return m_canvas; }

void TForm1::setTurnInterval(int ms) { m_match->setTurnInterval(ms); }

bool TForm1::searchRunning() const { return m_match->thinking(); }

bool TForm1::searchThreadBusy() const { return m_match->opponent().Busy(); }

void TForm1::RefreshScreen() {
    m_match->SyncClockTimers();
    DrawGameScreen();
    ShowNameLabel();
    UpdateHistory();
    ShowClocks();
    SyncControls();
}

Game::Header TForm1::HeaderNow() const {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().toString(QStringLiteral("dd.MM.yyyy")).toStdString(),
            now.time().toString(QStringLiteral("hh:mm")).toStdString()};
}

int TForm1::Ask(QuestionState state, const QString& detail) { return m_ask ? m_ask(state, detail) : AnswerFirst; }

void TForm1::Relabel() {
    MGame->setTitle(Tx(kTxtGame));
    MGamePC1->setText(Tx(kTxtSingleGameWithPC));
    MGamePCT->setText(Tx(kTxtTournamentWithPC));
    MGameNet1->setText(Tx(kTxtSingleNetworkGame));
    MGameNetT->setText(Tx(kTxtNetworkTournament));
    MWon->setText(Tx(kTxtToSurrender));
    MNih->setText(state().NetGame && state().InGame ? Tx(kTxtToOfferDrawnGame) : Tx(kTxtToAgreeOnDrawnGame));
    MSave->setText(Tx(kTxtSave));
    MLoad->setText(Tx(kTxtLoad));
    MSaveH->setText(Tx(kTxtSaveHistory));
    MSavePdn->setText(Tx(kTxtSaveAsPdn));
    MOpenPdn->setText(Tx(kTxtOpenPdn));
    MTakeBack->setText(Tx(kTxtTakeBack));
    MHint->setText(Tx(kTxtHint));
    MOptions->setText(Tx(kTxtSetup));
    MExitM->setText(Tx(kTxtExitToMenu));
    MExit->setText(Tx(kTxtExit));
    MClub->setTitle(Tx(kTxtClub));
    MChamp->setText(Tx(kTxtChampions));
    MNetHist->setText(Tx(kTxtHistoryOfNetworkGames));
    MScore->setText(Tx(kTxtScore));
    MHelp->setTitle(Tx(kTxtHelp));
    MWorld->setText(Tx(kTxtWorldTopTen));
    MChat->setText(Tx(kTxtVyxChat));
    MStat->setText(Tx(kTxtStatistics));
    MHelpPage->setText(Tx(kTxtHelp));
    MAbout->setText(Tx(kTxtAbout));
    MPapa->setText(Tx(kTxtDedication));
    static const TLangText* const kButtons[6] = {&kTxtScore, &kTxtToSurrender, &kTxtDrawnGame,
                                                 &kTxtSave,  &kTxtSetup,       &kTxtToMenu};
    const bool german = m_settings.Language == 2;
    for (int i = 0; i < 6; ++i) {
        CButton[i]->setText(Tx(*kButtons[i]));
        // The language's character set (204 Russian, 238 otherwise) for the normal and the hot-track font.
        const int charset = UiCharset();
        CButton[i]->setFonts(CharsetFont(FontRole::Casual, german ? 10 : 12, charset),
                             CharsetFont(FontRole::Casual, german ? 10 : 14, charset));
    }
    ListHistory->setFont(UiFont(10, FontRole::Monospace));
}

// ---------------------------------------------------------------------------------------------------
// Start, menu screen, leaving

void TForm1::MGamePC1Click() {
    if (state().InGame) return;
    m_match->SetKind(false, 0);
    StartGame(kSingleGameSlot);
}

void TForm1::StartGame(int slot) {
    DropShowing();
    if (!state().NetGame) m_match->UseComputerOpponent();
    ProgressBar1->hide();
    m_moodState.Reset();
    for (int i = 0; i < 2; ++i) {
        Mood[i]->stop();
        Mood[i]->setCurrentFrame(0);
        m_moodTarget[i] = 0;
    }
    m_match->StartGame(slot, Tx(kTxtComputer).toStdString(), Tx(kTxtYou).toStdString(), HeaderNow());
    ClearChat();
    Relabel();
    VyxLabelTime->setCaption(QStringLiteral("0:00:00"));
    ShowMenuScreen(false);
    DrawGameScreen();
    ShowNameLabel();
    UpdateHistory();
    ShowClocks();
    SyncControls();
}

void TForm1::ShowMenuScreen(bool on) {
    if (on) {
        m_match->SetMenuState(1);
        ProgressBar1->hide();
        ShowSideToMove();  // no game: the indicator is hidden and stops
    }
    ShowMenuScreenParts(on);
    SyncControls();
    m_canvas->update();
}

void TForm1::LeaveToMenu() {
    if (!state().InGame || m_clubBusy) return;
    const QuestionState question = m_match->game().LeaveToMenuQuestion();
    if (question != QuestionNone && Ask(question) != AnswerFirst) return;
    ApplyLeavePenalties();
    // A rated game left for the menu keeps the loss the server recorded at its start.
    if (m_club) m_club->EndRatedGame();
    DropShowing();
    m_match->LeaveToMenu();
    // The game is left (or over) before the connection closes, so the peer wins only a running game.
    m_match->UseComputerOpponent();
    ShowMenuScreen(true);
}

void TForm1::closeEvent(QCloseEvent* event) {
    const QuestionState question = m_match->game().CloseQuestion();
    if (question != QuestionNone && Ask(question) != AnswerFirst) {
        event->ignore();
        return;
    }
    if (state().InGame) ApplyLeavePenalties();
    DropShowing();
    m_match->Close();
    m_match->UseComputerOpponent();
    ProgressBar1->hide();
    CloseDown();
    event->accept();
}

// ---------------------------------------------------------------------------------------------------
// The opponent's steps, as the match reports them

void TForm1::OnTurnTaken() { SyncControls(); }

void TForm1::OnSearchStarted() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void TForm1::OnSearchEnded(double seconds) {
    ProgressBar1->hide();
    if (m_settings.ShowTime) {
        VyxLabelTime->setCaption(QString::fromStdString(Game::TimeOfDay(seconds)));
        VyxLabelTime->show();
    }
}

// The step is drawn and heard before the match hands the turn over: a tick that comes while a sound is
// waited for takes nothing.
void TForm1::OnOpponentStepApplied(const OpponentStepOutcome& out) {
    const Step& step = out.step;
    ForgetHint();
    if (out.announceStart) Speak(1, step.fromRow, step.fromCol, true);
    if (!m_settings.VoiceOn) m_sound->PlaySoundNamed(out.capture ? kSoundCapture : kSoundStep, false);
    // The piece slides to its square first; the turn is handed on only once it has arrived and been heard.
    ShowOpponentStep(step, [this, capture = out.capture] {
        DrawAllFields();
        m_canvas->update();
        if (capture) m_sound->PlaySoundNamed(kSoundCapture, true);
        m_match->StepShown();
        TakeUpHeldPress();
    });
}

void TForm1::OnMoveFinished(int side, const Step& last) {
    if (side == 1) Speak(2, last.toRow, last.toCol, false);
    ShowMoveFinished();
}

// ---------------------------------------------------------------------------------------------------
// The local player's mouse input

QPoint TForm1::SquareAt(const QPoint& p) const {
    const CellRef cell = CellAt(m_settings.BoardStyle, p.x() - m_boardPos.x(), p.y() - m_boardPos.y());
    return cell.IsCell() ? QPoint(cell.col, cell.row) : QPoint();
}

void TForm1::FormMouseDown(const QPoint& p) {
    if (!m_match->InputAllowed()) {
        // The player has seen the step and reached for a piece before it was handed over: not lost.
        if (m_match->stepBeingShown() && state().InGame && state().GameResult == ResultRunning) {
            m_heldPress = m_heldPointer = p;
            m_heldRelease.reset();
        }
        return;
    }
    m_heldPress.reset();
    m_heldRelease.reset();
    const QPoint sq = SquareAt(p);
    if (sq.isNull()) return;
    const int row = sq.y(), col = sq.x();
    bool announce = false;
    if (!m_match->PickUp(row, col, &announce)) return;
    m_canvas->setCursor(m_dragCursor);
    if (announce) Speak(1, row, col, false);
    // The marks of the opponent's move and of a hint go as the player takes hold of a piece.
    ForgetHint();
    DrawAllFields();
    // The snapshot: the board picture with the square's background over the piece.
    m_dragSnapshot = m_boardImage;
    m_pictures.DrawField(m_dragSnapshot, state().board, row, col, Empty, state().FirstSide);
    const QPoint o = m_pictures.CellTopLeft(row, col);
    m_dragFrame = m_dragSnapshot;
    {
        QPainter painter(&m_dragFrame);
        DrawPiece(painter, o, BottomMan);
    }
    m_grabOffset = p - (m_boardPos + o);
    m_canvas->update();
}

void TForm1::FormMouseMove(const QPoint& p) {
    if (m_heldPress && !m_heldRelease) m_heldPointer = p;
    if (!m_match->InputAllowed()) return;
    const QPoint sq = SquareAt(p);
    if (sq.isNull()) {
        // Off the field a dragged piece waits where it was last shown; the drag cursor stays until the drop.
        m_canvas->setCursor(state().drag.Dragging ? m_dragCursor : QCursor(Qt::ArrowCursor));
        return;
    }
    if (!state().drag.Dragging) {
        m_canvas->setCursor(m_match->IsPickable(sq.y(), sq.x()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    m_dragFrame = m_dragSnapshot;
    QPainter painter(&m_dragFrame);
    const QPoint topLeft = p - m_boardPos - m_grabOffset;
    DrawPiece(painter, topLeft, state().drag.DraggingKing ? BottomKing : BottomMan);
    m_canvas->update();
}

void TForm1::FormMouseUp(const QPoint& p) {
    if (m_heldPress) {
        m_heldRelease = m_heldPointer = p;
        if (m_match->InputAllowed()) TakeUpHeldPress();
        return;
    }
    if (!m_match->InputAllowed()) return;
    const QPoint target = SquareAt(p);
    m_canvas->setCursor(Qt::ArrowCursor);
    if (!state().drag.Dragging) return;
    const DropOutcome out = m_match->Drop(target.y(), target.x());
    DrawAllFields();
    m_canvas->update();
    switch (out.kind) {
        case DropKind::Ignored:
        case DropKind::Illegal: return;
        case DropKind::Quiet:
            if (m_settings.VoiceOn)
                Speak(2, out.step.toRow, out.step.toCol, true);
            else
                m_sound->PlaySoundNamed(kSoundStep, false);
            break;
        case DropKind::CaptureGoesOn: m_sound->PlaySoundNamed(kSoundCapture, m_settings.VoiceOn); break;
        case DropKind::CaptureEnds:
            m_sound->PlaySoundNamed(kSoundCapture, m_settings.VoiceOn);
            Speak(2, out.step.toRow, out.step.toCol, true);
            break;
    }
    // The match hands the move over (`moveFinished`, then the end of the game when it ended).
    m_match->StepShown();
    TakeUpHeldPress();
}

void TForm1::TakeUpHeldPress() {
    if (!m_heldPress) return;
    const GameState& s = state();
    if (!m_match->InputAllowed()) {
        // Still the opponent's move (its capture goes on) or a step being shown: the press waits while
        // the game runs.
        if (!s.InGame || s.GameResult != ResultRunning || s.DrawOffered) m_heldPress.reset();
        return;
    }
    const QPoint press = *m_heldPress;
    const std::optional<QPoint> release = m_heldRelease;
    const QPoint pointer = m_heldPointer;
    m_heldPress.reset();
    m_heldRelease.reset();
    FormMouseDown(press);
    if (!s.drag.Dragging) return;
    FormMouseMove(pointer);
    if (release) FormMouseUp(*release);
}

void TForm1::Speak(int clipSet, int row, int col, bool wait) {
    if (!m_settings.VoiceOn) return;
    m_sound->SpeakSquare(m_settings.Language, clipSet, SquareName(row, col, state().FirstSide), wait);
}

// ---------------------------------------------------------------------------------------------------
// The end of a game and the commands

void TForm1::OnGameFinished(const FinishPlan& plan) {
    ProgressBar1->hide();
    if (plan.sound != FinishSound::None)
        m_sound->PlaySoundNamed(plan.sound == FinishSound::Won ? kSoundWon : kSoundLost, false);
    ShowSideToMove();
    SyncControls();
    UpdateMood(plan.mood);
    PayGameEnd(m_match->FinishTournamentGame(tournament()), plan.questions);
}

void TForm1::SurrenderClick() {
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
    if (m_chooseFile) return m_chooseFile(save, filter, proposedName, m_programFolder);
    const QString start = QDir(m_programFolder).filePath(proposedName);
    return save ? QFileDialog::getSaveFileName(this, QString(), start, filter)
                : QFileDialog::getOpenFileName(this, QString(), m_programFolder, filter);
}

void TForm1::SaveClick() {
    if (!state().InGame || !state().commands.Save) return;
    const QString path = ChooseFile(true, kGameFilter, kProposedGame);
    if (path.isEmpty()) return;
    const Result<> saved = SaveGame(ToPath(path), state().board, state().FirstSide);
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
    ReplaceGame([&] { return m_match->LoadPosition(loaded->board, loaded->FirstSide, HeaderNow()); });
}

void TForm1::ReplaceGame(const std::function<bool()>& replace) {
    // A step the computer is still looking for, a slide and a hint belong to the game that is being replaced.
    ProgressBar1->hide();
    DropShowing();
    const bool over = replace();
    m_moodState.Reset();
    for (int i = 0; i < 2; ++i) {
        Mood[i]->stop();
        Mood[i]->setCurrentFrame(0);
        m_moodTarget[i] = 0;
    }
    RefreshScreen();
    if (over) m_match->FinishEndedGame();
}

void TForm1::SaveHistoryClick() {
    if (!state().InGame || !state().commands.SaveHistory) return;
    const QString path = ChooseFile(true, kHistoryFilter, kProposedHistory);
    if (path.isEmpty()) return;
    const Result<> saved = SaveHistory(ToPath(path), state().history.lines);
    if (!saved) m_showMessage(StorageText(saved));
}

// ---------------------------------------------------------------------------------------------------
// Controls and labels

void TForm1::SyncControls() {
    const GameCommands& c = state().commands;
    const bool inGame = state().InGame;
    const bool perspective = IsPerspectiveStyle(m_settings.BoardStyle);
    for (QMenu* menu : {MGame, MClub, MHelp}) menu->menuAction()->setEnabled(c.TopMenus);
    for (QAction* a : {MGamePC1, MGamePCT, MGameNet1, MGameNetT}) a->setEnabled(c.StartCommands);
    MWon->setEnabled(c.Surrender);
    MNih->setEnabled(c.Draw);
    MSave->setEnabled(c.Save);
    MLoad->setEnabled(c.Load);
    MSaveH->setEnabled(c.SaveHistory);
    MSavePdn->setEnabled(c.SaveHistory);
    MOpenPdn->setEnabled(c.Load);
    // Taking back and hints exist only in a single game against the computer, whose result is kept nowhere.
    const Game& game = m_match->game();
    MTakeBack->setVisible(inGame && game.IsSingleGameAgainstComputer());
    MHint->setVisible(inGame && game.IsSingleGameAgainstComputer());
    MTakeBack->setEnabled(game.CanTakeBack() && !slideRunning());
    MHint->setEnabled(game.CanHint() && !hintSearchRunning() && !slideRunning());
    MExitM->setEnabled(c.ToMenu);
    MScore->setEnabled(c.Score);
    CButton[0]->setEnabled(c.Score);
    CButton[1]->setEnabled(c.Surrender);
    CButton[2]->setEnabled(c.Draw);
    CButton[3]->setEnabled(c.Save);
    CButton[4]->setEnabled(true);
    CButton[5]->setEnabled(c.ToMenu);
    for (ArmedButton* b : CButton) b->setVisible(inGame && !perspective);
    for (QWidget* w : std::initializer_list<QWidget*>{VyxLabelName, VyxLabelScore, ListHistory, Mood[0], Mood[1]})
        w->setVisible(inGame);
    VyxLabelTime->setVisible(inGame && m_settings.ShowTime && !state().NetGame);
    VyxLabelLeft->setVisible(inGame && !m_match->game().TableTimeLeftText().empty());
    Memo2->setVisible(inGame && state().NetGame);
    Edit1->setVisible(inGame && state().NetGame);
    if (!inGame) ProgressBar1->hide();
}

void TForm1::ShowClocks() {
    VyxLabelScore->setCaption(QString::fromStdString(m_match->game().ClockText()));
    const std::string left = m_match->game().TableTimeLeftText();
    if (left.empty()) return;
    VyxLabelLeft->setFont(UiFont(14));
    VyxLabelLeft->setCaption(Tx(kTxtTimeLeft) + QStringLiteral("  ") + QString::fromStdString(left));
    FitCaption(VyxLabelLeft);
}

void TForm1::ShowSideToMove() {
    const bool ended = state().GamePhase == PhaseEnded || state().GamePhase == PhaseLoadedEnded;
    const int side = state().SideIndicator;
    const bool shown = state().InGame && state().SideIndicatorShown && !ended && (side == 1 || side == 2);
    if (!shown) {
        RxGIFAnHand->stop();
        RxGIFAnHand->hide();
        return;
    }
    // Beside the local player's row of the pieces strip, or 35 pixels lower beside the opponent's.
    RxGIFAnHand->move(m_handPos + QPoint(0, side == 1 ? 35 : 0));
    RxGIFAnHand->show();
    RxGIFAnHand->raise();
    if (!RxGIFAnHand->isAnimating()) RxGIFAnHand->start();
}

void TForm1::UpdateHistory() {
    ListHistory->clear();
    // The four header lines (date, time, names, a blank line) and the moves, as Save history writes them.
    // A line wider than the panel (the names line of two long names beside a perspective board) takes a
    // smaller size of the list's face rather than being cut.
    const int room =
        ListHistory->viewport()->width() - 2 * ListHistory->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    for (const std::string& line : state().history.lines) {
        auto* item = new QListWidgetItem(QString::fromStdString(line), ListHistory);
        QFont font = ListHistory->font();
        while (font.pointSize() > kSmallestHistoryPoints && QFontMetrics(font).horizontalAdvance(item->text()) > room)
            font.setPointSize(font.pointSize() - 1);
        item->setFont(font);
    }
    ListHistory->scrollToBottom();
}

void TForm1::UpdateMood(int balance) {
    const int figures = m_moodState.Update(balance, state().FirstSide, Mood[0]->isAnimating(), Mood[1]->isAnimating());
    for (int i = 0; i < 2; ++i)
        if (figures & (1 << i)) {
            // Raised on frame 4, at rest on frame 0.
            m_moodTarget[i] = m_moodState.state() == i + 1 ? 4 : 0;
            Mood[i]->playTo(m_moodTarget[i]);
        }
}

void TForm1::LoadMoodFigures() {
    // The first figure in the second mover's colour, the second in the first mover's.
    static const char* const kNames[4][2] = {
        {"GPopR", "GPopW"}, {"GPopR", "GPopB"}, {"GPopF", "GPopY"}, {"GPopR", "GPopB"}};
    for (int i = 0; i < 2; ++i) {
        const QString name = QString::fromLatin1(kNames[m_settings.PieceSet][i]);
        if (Mood[i]->animationName() == name) continue;
        // A reloaded figure keeps its frame, and goes on to where it was going.
        const int frame = Mood[i]->currentFrame();
        const bool running = Mood[i]->isAnimating();
        Mood[i]->load(name);
        Mood[i]->setCurrentFrame(frame);
        if (running) Mood[i]->playTo(m_moodTarget[i]);
    }
}

void TForm1::OnMoodStopped() {
    if (!state().InGame) return;
    UpdateMood(state().GameResult == ResultRunning ? m_match->game().MoodBalance() : state().LastResultValue);
}

void TForm1::setBoardStyle(int style) {
    m_settings.BoardStyle = IsValidBoardStyle(style) ? style : 0;
    LoadBoard();  // style 0 when the board bundle is missing
    // Sets 0 and 3 are not offered with perspective boards.
    if (IsPerspectiveStyle(m_settings.BoardStyle) && (m_settings.PieceSet == 0 || m_settings.PieceSet == 3)) {
        m_settings.PieceSet = 1;
        LoadPieces();
    }
    if (state().InGame) DrawGameScreen();
    SyncControls();
    m_canvas->update();
}

void TForm1::setPieceSet(int set) {
    m_settings.PieceSet = set >= 0 && set <= 3 ? set : 1;
    LoadPieces();
    RecolourChat();
    if (state().InGame) DrawGameScreen();
    m_canvas->update();
}

void TForm1::setTheme(int theme) {
    m_settings.Theme = theme == 1 ? 1 : 0;
    SetUiTheme(m_settings.Theme);
    if (state().InGame) DrawGameScreen();
    m_canvas->update();
}

// ---------------------------------------------------------------------------------------------------
// Drawing

bool TForm1::LoadBoard() {
    const bool found = m_pictures.LoadBoard(m_settings.BoardStyle, m_programFolder);
    if (!found) {
        // Style 0 is used instead, and kept in the settings.
        m_settings.BoardStyle = 0;
        ShowAttention(Tx(kTxtCantFind) + BoardPictures::BundleFileName());
    }
    m_pictures.SetBoardLabels(state().FirstSide);
    if (m_pictures.pieceSet() != m_settings.PieceSet) LoadPieces();
    return found;
}

void TForm1::LoadPieces() {
    m_pictures.LoadPieces(m_settings.PieceSet);
    LoadMoodFigures();
}

void TForm1::SetBoardLabels() {
    m_pictures.SetBoardLabels(state().FirstSide);
    DrawAllFields();
    m_canvas->update();
}

void TForm1::DrawPiece(QPainter& p, const QPoint& topLeft, int code, bool small) const {
    p.drawImage(topLeft, m_pictures.Piece(code, state().FirstSide, small));
}

void TForm1::DrawAllFields() {
    m_boardImage = DrawBoardScene(m_pictures, state().board, state().FirstSide, CurrentMarks());
    m_shownBoard = state().board;
}

// The two names in the label of the game screen; long names get a smaller font rather than being cut.
void TForm1::ShowNameLabel() {
    const QString text = QString::fromStdString(m_match->game().NameLabel());
    QFont font = UiFont(14);
    while (font.pointSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > VyxLabelName->width() - 8)
        font.setPointSize(font.pointSize() - 1);
    VyxLabelName->setFont(font);
    VyxLabelName->setCaption(text);
}

void TForm1::LayoutGameScreen() {
    const int style = m_settings.BoardStyle;
    const QSize board = m_pictures.boardBitmap().size();
    const bool perspective = IsPerspectiveStyle(style);
    const QSize mood = Mood[0]->size();
    VyxLabelName->setFont(UiFont(14));
    VyxLabelScore->setFont(UiFont(14));
    VyxLabelTime->setFont(UiFont(18));
    int columnLeft = 0, columnWidth = 0, labelsTop = 0;
    if (!perspective) {
        m_boardPos = QPoint((kClientWidth - board.width()) / 2, 80);
        Mood[0]->move(10, m_boardPos.y() + 10);
        Mood[1]->move(m_boardPos.x() - 10 - mood.width(), m_boardPos.y() + 10);
        const int buttonsTop = m_boardPos.y() + 10 + 160;
        for (int i = 0; i < 6; ++i) CButton[i]->move((m_boardPos.x() - kButtonWidth) / 2, buttonsTop + 55 * i);
        columnLeft = m_boardPos.x() + board.width() + 2;
        columnWidth = kClientWidth - 4 - columnLeft;
        labelsTop = m_boardPos.y() + 10;
        const int historyLeft = m_boardPos.x() + board.width() + 15;
        m_historyRect =
            QRect(historyLeft, buttonsTop, kClientWidth - 15 - historyLeft, kClientHeight - 15 - buttonsTop);
    } else {
        m_boardPos = QPoint(10, style == 20 ? 45 : 80);
        const int right = m_boardPos.x() + board.width();
        Mood[1]->move(kClientWidth - 10 - mood.width(), m_boardPos.y());
        Mood[0]->move(right + 10, m_boardPos.y());
        columnLeft = right + 10;
        columnWidth = kClientWidth - 10 - columnLeft;
        labelsTop = m_boardPos.y() + mood.height() + 10;
        const int historyTop = labelsTop + 135;
        m_historyRect = QRect(columnLeft, historyTop, columnWidth, kClientHeight - 15 - historyTop);
    }
    VyxLabelName->setGeometry(columnLeft, labelsTop, columnWidth, 30);
    m_scoreRect = QRect(columnLeft, labelsTop + 35, columnWidth, 30);
    VyxLabelScore->setGeometry(m_scoreRect);
    VyxLabelTime->setGeometry(columnLeft, labelsTop + 70, columnWidth, 40);
    // In a table game the search time is never shown; the time left takes its place.
    VyxLabelLeft->setGeometry(columnLeft, labelsTop + 70, columnWidth, 30);
    ProgressBar1->setGeometry(columnLeft + 10, labelsTop + 110, columnWidth - 20, 10);
    const int boardBottom = m_boardPos.y() + board.height();
    const int middle = (boardBottom + kClientHeight) / 2;
    m_stripRect = QRect(m_boardPos.x(), middle - 35, board.width(), 70);
    if (perspective) {
        // The board starts 10 pixels from the left edge: the strip moves right to leave the indicator room.
        const int indent = 15 + kHandSize;
        m_stripRect = QRect(m_boardPos.x() + indent, middle - 35, board.width() - indent, 70);
        if (m_stripRect.bottom() >= kClientHeight || m_stripRect.top() < boardBottom) {
            // The tallest board ("Medieval") leaves no room below it; it shows no caption picture, and the
            // strip takes the caption's place above the board, over the empty sky of its picture.
            m_stripRect = QRect(m_boardPos.x() + indent, 5, board.width() - indent, 70);
        }
    }
    m_handPos = QPoint(m_stripRect.x() - 15 - kHandSize, m_stripRect.y());
    // The move list sits inside the framed panel at the proportions of its picture; the narrower panel
    // beside a perspective board gives the list all but a margin.
    const QRect& h = m_historyRect;
    if (!perspective)
        ListHistory->setGeometry(h.x() + h.width() * 35 / 211, h.y() + h.height() * 11 / 96, h.width() * 142 / 211,
                                 h.height() * 74 / 96);
    else
        ListHistory->setGeometry(h.adjusted(10, 10, -10, -10));
    LayoutChat(ListHistory->geometry());
}

void TForm1::DrawGameScreen() {
    if (!m_pictures.isLoaded() || m_pictures.style() != m_settings.BoardStyle) LoadBoard();
    if (m_pictures.pieceSet() != m_settings.PieceSet) LoadPieces();
    m_pictures.SetBoardLabels(state().FirstSide);
    LayoutGameScreen();
    const TThemeColors& theme = ThemeColors(m_settings.Theme);
    const QColor text = ToQColor(theme.LabelColor);
    for (TVyxLabel* label : {VyxLabelName, VyxLabelScore, VyxLabelTime, VyxLabelLeft}) label->setFontColor(text);
    for (ArmedButton* b : CButton)
        b->setColours(ToQColor(theme.ButtonColor), ToQColor(theme.ButtonFontColor), ToQColor(theme.ButtonHotColor),
                      ToQColor(theme.ButtonHotFontColor));
    ListHistory->setStyleSheet(
        QStringLiteral("background: transparent; color: %1;").arg(ToQColor(theme.TextColor).name()));
    DrawAllFields();
    DrawPiecesStrip();
    ShowSideToMove();
    m_canvas->update();
}

// The screen after a finished move of either side: pieces strip, side to move, history, clocks, commands.
void TForm1::ShowMoveFinished() {
    DrawPiecesStrip();
    ShowSideToMove();
    UpdateHistory();
    ShowClocks();
    SyncControls();
}

int TForm1::PiecesStripPitch(int stripWidth, int pieceWidth, int most) {
    const int pitch = stripWidth / 12;
    if (most <= 12) return pitch;
    return std::min(pitch, (stripWidth - pieceWidth) / (most - 1));
}

void TForm1::DrawPiecesStrip() {
    // The strip's background is the screen gradient behind it; the canvas paints it first.
    m_strip = QImage(m_stripRect.size(), QImage::Format_ARGB32_Premultiplied);
    m_strip.fill(Qt::transparent);
    QPainter p(&m_strip);
    const Board& board = state().board;
    const int most = std::max(CountCode(board, BottomMan) + CountCode(board, BottomKing),
                              CountCode(board, TopMan) + CountCode(board, TopKing));
    const int pitch =
        PiecesStripPitch(m_stripRect.width(), m_pictures.Piece(BottomMan, state().FirstSide, true).width(), most);
    const auto row = [&](int y, std::uint8_t man, std::uint8_t king) {
        int x = 0;
        for (int i = 0; i < CountCode(state().board, man); ++i, x += pitch) DrawPiece(p, QPoint(x, y), man, true);
        for (int i = 0; i < CountCode(state().board, king); ++i, x += pitch) DrawPiece(p, QPoint(x, y), king, true);
    };
    row(5, BottomMan, BottomKing);
    row(45, TopMan, TopKing);
    m_canvas->update(m_stripRect);
    if (state().InGame)
        UpdateMood(state().GameResult == ResultRunning ? m_match->game().MoodBalance() : state().LastResultValue);
}

void TForm1::PaintCanvas(QPainter& p) {
    const TThemeColors& theme = ThemeColors(m_settings.Theme);
    GradientFill(p, QRect(0, 0, kClientWidth, kClientHeight), ToQColor(theme.ScreenGradientTop),
                 ToQColor(theme.ScreenGradientBottom));
    if (!state().InGame) {
        DrawMenuScreen(p, m_settings.Theme, m_settings.Language);
        return;
    }
    // The tall "Medieval" board leaves no room for the caption picture.
    if (m_settings.BoardStyle != 20) DrawGameCaption(p, QRect(150, 5, 600, 60), m_settings.Language, m_settings.Theme);
    p.drawImage(m_boardPos, state().drag.Dragging ? m_dragFrame : m_boardImage);
    GradientFill(p, m_scoreRect, ToQColor(theme.ScreenGradientTop), ToQColor(theme.ScreenGradientBottom));
    DrawHistoryFrame(p, m_historyRect, ToQColor(theme.ButtonColor));
    p.drawImage(m_stripRect.topLeft(), m_strip);
}

}  // namespace korvel
