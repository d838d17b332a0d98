#include "game/ui/TForm1.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QTime>

#include <cmath>

#include "game/ui/ArmedButton.h"
#include "game/ui/BoardPictures.h"
#include "game/ui/MoodFigure.h"
#include "game/ui/SearchWorker.h"
#include "game/ui/StartupParts.h"
#include "game/ui/TFormQuest.h"
#include "game/ui/TVyxLabel.h"
#include "game/ui/UiText.h"
#include "presentation/BoardGeometry.h"
#include "presentation/media/Fonts.h"
#include "presentation/media/Sound.h"
#include "presentation/ThemeColors.h"

namespace korvel {

namespace {

QColor ToColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 40;
constexpr int kHandSize = 30;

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

TForm1::TForm1(const WindowSettings& settings, QWidget* parent) : QMainWindow(parent), m_settings(settings) {
    setObjectName(QStringLiteral("Form1"));
    m_clock.start();
    SetUiLanguage(settings.Language);
    m_game.s.LevelSetting = settings.LevelSetting;
    m_game.s.FirstMoveSetting = settings.FirstMoveSetting;
    m_programFolder = QCoreApplication::applicationDirPath();
    m_media = std::make_unique<MediaSound>(settings.SoundOn, settings.VoiceOn);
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
    MGame->addSeparator();
    MOptions = MGame->addAction(QString());
    MExitM = MGame->addAction(QString(), this, &TForm1::LeaveToMenu);
    MExit = MGame->addAction(QString(), this, &QWidget::close);
    MClub = menuBar()->addMenu(QString());
    MChamp = MClub->addAction(QString());
    MNetHist = MClub->addAction(QString());
    MScore = MClub->addAction(QString());
    MHelp = menuBar()->addMenu(QString());
    MAbout = MHelp->addAction(QString());
    MPapa = MHelp->addAction(QString());
    const std::pair<QAction*, const char*> names[] = {
        {MGamePC1, "MGamePC1"}, {MGamePCT, "MGamePCT"}, {MGameNet1, "MGameNet1"}, {MGameNetT, "MGameNetT"},
        {MWon, "MWon"},         {MNih, "MNih"},         {MSave, "MSave"},         {MLoad, "MLoad"},
        {MSaveH, "MSaveH"},     {MOptions, "MOptions"}, {MExitM, "MExitM"},       {MExit, "MExit"},
        {MChamp, "MChamp"},     {MNetHist, "MNetHist"}, {MScore, "MScore"},       {MAbout, "MAbout"},
        {MPapa, "MPapa"}};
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
    for (TVyxLabel* label : {VyxLabelName, VyxLabelScore, VyxLabelTime}) label->setAlign(TVyxLabel::DCenter);
    ProgressBar1 = new QProgressBar(m_canvas);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ListHistory = new QListWidget(m_canvas);
    ListHistory->setObjectName(QStringLiteral("ListHistory"));
    ListHistory->setFocusPolicy(Qt::NoFocus);
    ListHistory->setFrameShape(QFrame::NoFrame);
    ListHistory->setFont(QFont(QStringLiteral("Courier"), 10));
    for (int i = 0; i < 2; ++i) {
        Mood[i] = new MoodFigure(m_canvas);
        Mood[i]->setObjectName(QStringLiteral("MoodFigure%1").arg(i + 1));
        connect(Mood[i], &MoodFigure::stopped, this, &TForm1::OnMoodStopped);
    }

    // Timers
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
    TimerPl1 = new QTimer(this);
    TimerPl2 = new QTimer(this);
    TimerPl1->setInterval(1000);
    TimerPl2->setInterval(1000);
    connect(TimerPl1, &QTimer::timeout, this, [this] {
        m_game.ClockTick(1, Now());
        ShowClocks();
    });
    connect(TimerPl2, &QTimer::timeout, this, [this] {
        m_game.ClockTick(2, Now());
        ShowClocks();
    });

    m_search = new SearchThread(this);
    m_ask = [this](int state, const QString& detail) { return TFormQuest::Ask(this, state, detail); };
    m_showMessage = [this](const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        ShowAttention(lines.value(0), lines.value(1));
    };

    CreateStartupParts();
    Relabel();
    LoadBoard();
    ShowMenuScreen(true);
}

TForm1::~TForm1() {
    // The search thread goes first, so that no result is posted to a window being destroyed.
    delete m_search;
    m_search = nullptr;
}

QWidget* TForm1::canvas() const { return m_canvas; }

void TForm1::setTurnInterval(int ms) { Timer1->setInterval(ms); }

bool TForm1::searchRunning() const { return m_searching; }

bool TForm1::searchThreadBusy() const { return m_search->busy(); }

void TForm1::RefreshScreen() {
    DrawGameScreen();
    VyxLabelName->setCaption(QString::fromStdString(m_game.NameLabel()));
    UpdateHistory();
    ShowClocks();
    SyncClockTimers();
    SyncControls();
}

Game::Header TForm1::HeaderNow() const {
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().toString(QStringLiteral("dd.MM.yyyy")).toStdString(),
            now.time().toString(QStringLiteral("hh:mm")).toStdString()};
}

int TForm1::Ask(int state, const QString& detail) { return m_ask ? m_ask(state, detail) : AnswerFirst; }

void TForm1::Relabel() {
    MGame->setTitle(Tx("Game"));
    MGamePC1->setText(Tx("Single game with PC"));
    MGamePCT->setText(Tx("Tournament with PC"));
    MGameNet1->setText(Tx("Single network game"));
    MGameNetT->setText(Tx("Network tournament"));
    MWon->setText(Tx("To surrender"));
    MNih->setText(m_game.s.NetGame && m_game.s.InGame ? Tx("To offer a drawn game") : Tx("To agree on a drawn game"));
    MSave->setText(Tx("Save"));
    MLoad->setText(Tx("Load"));
    MSaveH->setText(Tx("Save a history"));
    MOptions->setText(Tx("Setup"));
    MExitM->setText(Tx("Exit to menu"));
    MExit->setText(Tx("Exit"));
    MClub->setTitle(Tx("Club"));
    MChamp->setText(Tx("Champions"));
    MNetHist->setText(Tx("History of network games"));
    MScore->setText(Tx("Score"));
    MHelp->setTitle(Tx("Help"));
    MAbout->setText(Tx("About"));
    MPapa->setText(Tx("Dedication"));
    static const char* const kButtons[6] = {"Score", "To surrender", "Drawn game", "Save", "Setup", "To menu"};
    const bool german = m_settings.Language == 2;
    for (int i = 0; i < 6; ++i) {
        CButton[i]->setText(Tx(kButtons[i]));
        // The casual face of the language (the Cyrillic one for Russian); German needs the smaller size.
        CButton[i]->setFont(GameFont(FontRole::Casual, german ? 10 : 12, static_cast<Language>(m_settings.Language)));
    }
}

// ---------------------------------------------------------------------------------------------------
// Start, menu screen, leaving

void TForm1::MGamePC1Click() {
    if (m_game.s.InGame) return;
    m_game.s.NetGame = false;
    m_game.s.NetRole = 0;
    m_game.s.GameSlot = kSingleGameSlot;
    StartGame(kSingleGameSlot);
}

void TForm1::StartGame(int slot) {
    StopSearch();
    m_moodState.Reset();
    for (MoodFigure* m : Mood) {
        m->stop();
        m->setCurrentFrame(0);
    }
    m_game.s.LevelSetting = m_settings.LevelSetting;
    m_game.s.FirstMoveSetting = m_settings.FirstMoveSetting;
    m_game.StartGame(slot, Tx("Computer").toStdString(), Tx("You").toStdString(), HeaderNow(), Now());
    Relabel();
    VyxLabelTime->setCaption(QStringLiteral("0:00:00"));
    ShowMenuScreen(false);
    DrawGameScreen();
    VyxLabelName->setCaption(QString::fromStdString(m_game.NameLabel()));
    UpdateHistory();
    ShowClocks();
    SyncControls();
}

void TForm1::ShowMenuScreen(bool on) {
    if (on) {
        m_game.s.OnMenuScreen = true;
        m_game.SetMenuState(1);
        ProgressBar1->hide();
    }
    ShowMenuScreenParts(on);
    SyncControls();
    m_canvas->update();
}

void TForm1::LeaveToMenu() {
    if (!m_game.s.InGame) return;
    const int question = m_game.LeaveToMenuQuestion();
    if (question != QuestionNone && Ask(question) != AnswerFirst) return;
    // Tournament and network penalties of a running game belong to those kinds of game.
    StopSearch();
    m_game.LeaveToMenu();
    SyncClockTimers();
    ShowMenuScreen(true);
}

void TForm1::closeEvent(QCloseEvent* event) {
    const int question = m_game.CloseQuestion();
    if (question != QuestionNone && Ask(question) != AnswerFirst) {
        event->ignore();
        return;
    }
    StopSearch();
    m_game.s.InGame = false;
    TimerPl1->stop();
    TimerPl2->stop();
    CloseDown();
    event->accept();
}

void TForm1::StopSearch() {
    // A new serial makes any step still on its way from the worker stale.
    ++m_searchSerial;
    m_searching = false;
    m_search->StopRunning();
    ProgressBar1->hide();
}

// ---------------------------------------------------------------------------------------------------
// The turn timer and the computer's steps

void TForm1::Timer1Timer() {
    if (!m_game.BeginOpponentStep()) return;
    SyncControls();
    if (m_game.s.NetGame) {
        PlayOpponentStep(m_game.s.RemoteStep);
        return;
    }
    m_game.s.ThinkStart = Now();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    m_searching = true;
    const quint64 serial = ++m_searchSerial;
    m_search->Start(
        serial, m_game.s.board, m_game.s.movable, m_game.s.SearchPlies, this,
        [this](quint64 s, int percent) {
            if (s == m_searchSerial) ProgressBar1->setValue(percent);
        },
        [this](quint64 s, SearchOutcome outcome) { OnSearchFound(s, outcome); });
}

void TForm1::OnSearchFound(quint64 serial, const SearchOutcome& outcome) {
    if (serial != m_searchSerial) return;  // the game it was for is gone
    m_searching = false;
    m_game.s.ThinkEnd = Now();
    ProgressBar1->hide();
    if (m_settings.ShowTime) {
        VyxLabelTime->setCaption(QString::fromStdString(Game::TimeOfDay(m_game.s.ThinkEnd - m_game.s.ThinkStart)));
        VyxLabelTime->show();
    }
    if (outcome.abandoned) return;
    m_game.s.SearchPlies = outcome.searchPliesAfter;
    PlayOpponentStep(outcome.step);
}

void TForm1::PlayOpponentStep(const Step& step) {
    const OpponentStepOutcome out = m_game.ApplyOpponentStep(step, Now());
    if (!out.applied) return;
    if (out.announceStart) Speak(1, step.fromRow, step.fromCol, true);
    if (!m_settings.VoiceOn) m_sound->PlaySoundNamed(out.capture ? QStringLiteral("WRub") : QStringLiteral("WHod"), false);
    DrawAllFields();
    m_canvas->update();
    if (out.capture) m_sound->PlaySoundNamed(QStringLiteral("WRub"), true);
    if (out.goesOn) {
        SyncControls();
        return;
    }
    Speak(2, step.toRow, step.toCol, false);
    DrawPiecesStrip();
    ShowSideToMove();
    UpdateHistory();
    ShowClocks();
    SyncClockTimers();
    SyncControls();
    if (out.finishGame) FinishGame();
}

// ---------------------------------------------------------------------------------------------------
// The local player's mouse input

QPoint TForm1::SquareAt(const QPoint& p) const {
    const int style = m_settings.BoardStyle;
    const TBoardGeometry& g = BoardGeometry(style);
    if (!IsPerspectiveStyle(style)) {
        // Truncation towards zero: a point less than a square left of the field still maps to column 3.
        const int col = (p.x() - g.FieldLeft - m_boardPos.x()) / g.CellSize + 3;
        const int row = (p.y() - g.FieldTop - m_boardPos.y()) / g.CellSize + 3;
        if (!IsFieldSquare(row, col)) return {};
        return {col, row};
    }
    const CellRef cell = CellAt(g, true, p.x() - m_boardPos.x(), p.y() - m_boardPos.y());
    return cell.IsCell() ? QPoint(cell.col, cell.row) : QPoint();
}

QPoint TForm1::SquareCentre(int row, int col) const {
    const PixelPoint o = CellOrigin(m_settings.BoardStyle, row, col);
    return m_boardPos + QPoint(o.x + kCellSize / 2, o.y + kCellSize / 2);
}

void TForm1::FormMouseDown(const QPoint& p) {
    if (!m_game.InputAllowed()) return;
    const QPoint sq = SquareAt(p);
    if (sq.isNull()) return;
    const int row = sq.y(), col = sq.x();
    bool announce = false;
    if (!m_game.PickUp(row, col, &announce)) return;
    m_canvas->setCursor(Qt::ClosedHandCursor);
    if (announce) Speak(1, row, col, false);
    DrawAllFields(row, col);
    m_dragSnapshot = m_boardImage;
    DrawAllFields();
    m_dragFrame = m_dragSnapshot;
    {
        QPainter painter(&m_dragFrame);
        const PixelPoint o = CellOrigin(m_settings.BoardStyle, row, col);
        DrawPiece(painter, QPoint(o.x, o.y), BottomMan);
    }
    const PixelPoint o = CellOrigin(m_settings.BoardStyle, row, col);
    m_game.s.drag.GrabOffsetX = p.x() - (m_boardPos.x() + o.x);
    m_game.s.drag.GrabOffsetY = p.y() - (m_boardPos.y() + o.y);
    m_canvas->update();
}

void TForm1::FormMouseMove(const QPoint& p) {
    if (!m_game.InputAllowed()) return;
    const QPoint sq = SquareAt(p);
    if (sq.isNull()) {
        m_canvas->setCursor(m_game.s.drag.Dragging ? Qt::ClosedHandCursor : Qt::ArrowCursor);
        if (!m_game.s.drag.Dragging) return;
    }
    if (!m_game.s.drag.Dragging) {
        m_canvas->setCursor(m_game.IsPickable(sq.y(), sq.x()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    m_dragFrame = m_dragSnapshot;
    QPainter painter(&m_dragFrame);
    const QPoint topLeft = p - m_boardPos - QPoint(m_game.s.drag.GrabOffsetX, m_game.s.drag.GrabOffsetY);
    DrawPiece(painter, topLeft, m_game.s.drag.DraggingKing ? BottomKing : BottomMan);
    m_canvas->update();
}

void TForm1::FormMouseUp(const QPoint& p) {
    if (!m_game.InputAllowed()) return;
    const QPoint target = SquareAt(p);
    m_canvas->setCursor(Qt::ArrowCursor);
    if (!m_game.s.drag.Dragging) return;
    const DropOutcome out = m_game.Drop(target.y(), target.x());
    DrawAllFields();
    m_canvas->update();
    switch (out.kind) {
    case DropKind::Ignored:
    case DropKind::Illegal:
        return;
    case DropKind::Quiet:
        if (m_settings.VoiceOn)
            Speak(2, out.step.toRow, out.step.toCol, true);
        else
            m_sound->PlaySoundNamed(QStringLiteral("WHod"), false);
        break;
    case DropKind::CaptureGoesOn:
        m_sound->PlaySoundNamed(QStringLiteral("WRub"), m_settings.VoiceOn);
        return;
    case DropKind::CaptureEnds:
        m_sound->PlaySoundNamed(QStringLiteral("WRub"), m_settings.VoiceOn);
        Speak(2, out.step.toRow, out.step.toCol, true);
        break;
    }
    const bool ended = m_game.FinishOwnMove(out.step, Now());
    DrawPiecesStrip();
    ShowSideToMove();
    UpdateHistory();
    ShowClocks();
    SyncClockTimers();
    SyncControls();
    if (ended) FinishGame();
}

void TForm1::Speak(int clipSet, int row, int col, bool wait) {
    if (!m_settings.VoiceOn) return;
    m_sound->SpeakSquare(m_settings.Language, clipSet, SquareName(row, col, m_game.s.FirstSide), wait);
}

// ---------------------------------------------------------------------------------------------------
// The end of a game and the commands

void TForm1::FinishGame() {
    StopSearch();
    const FinishPlan plan = m_game.FinishGame(Now());
    if (!plan.sound.empty()) m_sound->PlaySoundNamed(QString::fromStdString(plan.sound), false);
    ShowSideToMove();
    SyncClockTimers();
    SyncControls();
    UpdateMood(plan.mood);
    FinishTournamentGame();
    int answer = AnswerNone;
    for (int question : plan.questions) answer = Ask(question);
    m_game.AfterResultWindows(answer == AnswerSecond);
    if (answer == AnswerSecond) ShowMenuScreen(true);
    SyncControls();
}

void TForm1::SurrenderClick() {
    if (!m_game.s.InGame || !m_game.s.commands.Surrender) return;
    if (Ask(QuestionSurrender) != AnswerFirst) return;
    m_game.Surrender();
    FinishGame();
}

void TForm1::DrawClick() {
    if (!m_game.s.InGame || !m_game.s.commands.Draw) return;
    // Offering a draw to a remote player is the network game's; against the computer it is agreed at once.
    if (m_game.s.NetGame) return;
    if (Ask(QuestionAgreeDraw) != AnswerFirst) return;
    m_game.AgreeDraw();
    FinishGame();
}

void TForm1::SaveClick() {}
void TForm1::LoadClick() {}
void TForm1::SaveHistoryClick() {}

// ---------------------------------------------------------------------------------------------------
// Controls and labels

void TForm1::SyncControls() {
    const GameCommands& c = m_game.s.commands;
    const bool inGame = m_game.s.InGame;
    const bool perspective = IsPerspectiveStyle(m_settings.BoardStyle);
    for (QMenu* menu : {MGame, MClub, MHelp}) menu->menuAction()->setEnabled(c.TopMenus);
    for (QAction* a : {MGamePC1, MGamePCT, MGameNet1, MGameNetT}) a->setEnabled(c.StartCommands);
    MWon->setEnabled(c.Surrender);
    MNih->setEnabled(c.Draw);
    MSave->setEnabled(c.Save);
    MLoad->setEnabled(c.Load);
    MSaveH->setEnabled(c.SaveHistory);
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
    VyxLabelTime->setVisible(inGame && m_settings.ShowTime && !m_game.s.NetGame);
    if (!inGame) ProgressBar1->hide();
}

void TForm1::SyncClockTimers() {
    auto sync = [](QTimer* t, bool running) {
        if (running && !t->isActive()) t->start();
        if (!running) t->stop();
    };
    sync(TimerPl1, m_game.s.OpponentClockRunning);
    sync(TimerPl2, m_game.s.OwnClockRunning);
}

void TForm1::ShowClocks() { VyxLabelScore->setCaption(QString::fromStdString(m_game.ClockText())); }

void TForm1::ShowSideToMove() {
    if (m_game.s.GamePhase == PhaseEnded || m_game.s.GamePhase == PhaseLoadedEnded) m_game.s.SideIndicatorShown = false;
    m_canvas->update();
}

void TForm1::UpdateHistory() {
    ListHistory->clear();
    for (std::size_t i = 4; i < m_game.s.history.lines.size(); ++i)
        ListHistory->addItem(QString::fromStdString(m_game.s.history.lines[i]));
    ListHistory->scrollToBottom();
}

void TForm1::UpdateMood(int balance) {
    const int figures = m_moodState.Update(balance, m_game.s.FirstSide, Mood[0]->isAnimating(), Mood[1]->isAnimating());
    for (int i = 0; i < 2; ++i)
        if (figures & (1 << i)) Mood[i]->playTo(m_moodState.state() == i + 1 ? 4 : 0);
}

void TForm1::OnMoodStopped() {
    if (!m_game.s.InGame) return;
    UpdateMood(m_game.s.GameResult == ResultRunning ? m_game.MoodBalance() : m_game.s.LastResultValue);
}

void TForm1::setBoardStyle(int style) {
    m_settings.BoardStyle = IsValidBoardStyle(style) ? style : 0;
    // Sets 0 and 3 are not offered with perspective boards.
    if (IsPerspectiveStyle(m_settings.BoardStyle) && (m_settings.PieceSet == 0 || m_settings.PieceSet == 3))
        m_settings.PieceSet = 1;
    LoadBoard();
    if (m_game.s.InGame) DrawGameScreen();
    SyncControls();
    m_canvas->update();
}

void TForm1::setPieceSet(int set) {
    m_settings.PieceSet = set >= 0 && set <= 3 ? set : 1;
    if (m_game.s.InGame) DrawGameScreen();
    m_canvas->update();
}

void TForm1::setTheme(int theme) {
    m_settings.Theme = theme == 1 ? 1 : 0;
    if (m_game.s.InGame) DrawGameScreen();
    m_canvas->update();
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void TForm1::LoadBoard() {
    m_boardBitmap = BoardPicture(m_settings.BoardStyle, m_game.s.FirstSide);
}

void TForm1::LoadPieces() {}

void TForm1::DrawPiece(QPainter& p, const QPoint& topLeft, int code, bool small) const {
    // Side 1 plays the first-mover colours when it moves first, side 2 otherwise.
    const bool sideOne = code == TopMan || code == TopKing;
    const bool firstMover = sideOne == (m_game.s.FirstSide == 1);
    p.drawImage(topLeft, PiecePicture(m_settings.PieceSet, firstMover, IsKing(static_cast<std::uint8_t>(code)), small));
}

void TForm1::DrawAllFields(int skipRow, int skipCol) {
    m_boardImage = m_boardBitmap;
    QPainter p(&m_boardImage);
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstRow; c <= kLastRow; ++c) {
            const int code = m_game.s.board.at(r, c);
            if (code == Empty || (r == skipRow && c == skipCol)) continue;
            const PixelPoint o = CellOrigin(m_settings.BoardStyle, r, c);
            DrawPiece(p, QPoint(o.x, o.y), code);
        }
}

void TForm1::LayoutGameScreen() {
    const int style = m_settings.BoardStyle;
    const QSize board = m_boardBitmap.size();
    const bool perspective = IsPerspectiveStyle(style);
    const QSize mood = Mood[0]->size();
    QFont nameFont(QStringLiteral("Comic Sans MS"));
    nameFont.setPointSize(14);
    QFont timeFont(QStringLiteral("Comic Sans MS"));
    timeFont.setPointSize(18);
    VyxLabelName->setFont(nameFont);
    VyxLabelScore->setFont(nameFont);
    VyxLabelTime->setFont(timeFont);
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
        m_historyRect = QRect(historyLeft, buttonsTop, kClientWidth - 15 - historyLeft, kClientHeight - 15 - buttonsTop);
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
    ProgressBar1->setGeometry(columnLeft + 10, labelsTop + 110, columnWidth - 20, 10);
    const int boardBottom = m_boardPos.y() + board.height();
    const int middle = (boardBottom + kClientHeight) / 2;
    m_stripRect = QRect(m_boardPos.x(), middle - 35, board.width(), 70);
    if (perspective) {
        // The board starts 10 pixels from the left edge: the strip moves right to leave the indicator room.
        const int indent = 15 + kHandSize;
        m_stripRect = QRect(m_boardPos.x() + indent, middle - 35, board.width() - indent, 70);
        if (m_stripRect.bottom() >= kClientHeight || m_stripRect.top() < boardBottom) {
            // The tallest board leaves no room below it: the strip goes under the move history.
            m_stripRect = QRect(columnLeft + indent, kClientHeight - 75, columnWidth - indent, 70);
            m_historyRect.setBottom(m_stripRect.top() - 10);
        }
    }
    m_handPos = QPoint(m_stripRect.x() - 15 - kHandSize, m_stripRect.y());
    // The move list sits inside the framed panel at the proportions of its picture.
    const QRect& h = m_historyRect;
    ListHistory->setGeometry(h.x() + h.width() * 35 / 211, h.y() + h.height() * 11 / 96, h.width() * 142 / 211,
                             h.height() * 74 / 96);
}

void TForm1::DrawGameScreen() {
    LoadBoard();
    LayoutGameScreen();
    const TThemeColors& theme = ThemeColors(m_settings.Theme);
    const QColor text = ToColor(theme.LabelColor);
    for (TVyxLabel* label : {VyxLabelName, VyxLabelScore, VyxLabelTime}) label->setFontColor(text);
    for (ArmedButton* b : CButton)
        b->setColours(ToColor(theme.ButtonColor), ToColor(theme.ButtonFontColor), ToColor(theme.ButtonHotColor),
                      ToColor(theme.ButtonHotFontColor));
    Mood[0]->setColour(PieceColour(m_settings.PieceSet, false));
    Mood[1]->setColour(PieceColour(m_settings.PieceSet, true));
    ListHistory->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(ToColor(theme.TextColor).name()));
    DrawAllFields();
    DrawPiecesStrip();
    m_canvas->update();
}

void TForm1::DrawPiecesStrip() {
    const TThemeColors& theme = ThemeColors(m_settings.Theme);
    m_strip = QImage(m_stripRect.size(), QImage::Format_ARGB32_Premultiplied);
    m_strip.fill(Qt::transparent);
    QPainter p(&m_strip);
    const int pitch = m_stripRect.width() / 12;
    const auto row = [&](int y, std::uint8_t man, std::uint8_t king) {
        int x = 0;
        for (int i = 0; i < CountCode(m_game.s.board, man); ++i, x += pitch) DrawPiece(p, QPoint(x, y), man, true);
        for (int i = 0; i < CountCode(m_game.s.board, king); ++i, x += pitch) DrawPiece(p, QPoint(x, y), king, true);
    };
    row(5, BottomMan, BottomKing);
    row(45, TopMan, TopKing);
    (void)theme;
    m_canvas->update(m_stripRect);
    if (m_game.s.InGame) UpdateMood(m_game.s.GameResult == ResultRunning ? m_game.MoodBalance() : m_game.s.LastResultValue);
}

void TForm1::PaintCanvas(QPainter& p) {
    const TThemeColors& theme = ThemeColors(m_settings.Theme);
    FillGradient(p, QRect(0, 0, kClientWidth, kClientHeight), ToColor(theme.ScreenGradientTop),
                 ToColor(theme.ScreenGradientBottom));
    if (!m_game.s.InGame) {
        DrawMenuScreen(p, m_settings.Theme);
        return;
    }
    if (m_settings.BoardStyle != 20) DrawCaptionPicture(p, QRect(150, 5, 600, 60), m_settings.Language, m_settings.Theme);
    p.drawImage(m_boardPos, m_game.s.drag.Dragging ? m_dragFrame : m_boardImage);
    FillGradient(p, m_scoreRect, ToColor(theme.ScreenGradientTop), ToColor(theme.ScreenGradientBottom));
    DrawHistoryFrame(p, m_historyRect, ToColor(theme.ButtonColor));
    p.drawImage(m_stripRect.topLeft(), m_strip);
    if (m_game.s.SideIndicatorShown && m_game.s.GamePhase != PhaseEnded && m_game.s.GamePhase != PhaseLoadedEnded &&
        m_game.s.SideIndicator != 0) {
        const QPoint at = m_handPos + QPoint(0, m_game.s.SideIndicator == 1 ? 35 : 0);
        DrawSideIndicator(p, QRect(at, QSize(kHandSize, kHandSize)));
    }
}

}  // namespace korvel
