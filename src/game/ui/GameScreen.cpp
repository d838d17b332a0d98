#include "game/ui/GameScreen.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>

#include <algorithm>

#include "game/Hint.h"
#include "game/match/SearchWorker.h"
#include "game/ui/SoundSink.h"
#include "presentation/AssetNames.h"
#include "presentation/BoardGeometry.h"
#include "presentation/FramePlayer.h"
#include "presentation/ThemeColors.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/TVyxLabel.h"
#include "presentation/widgets/ThemePaint.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Settings.h"

namespace korvel {

namespace {

constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 40;
constexpr int kHandSize = 32;

// The smallest size a line of the move history takes to fit its panel.
constexpr int kSmallestHistoryPoints = 6;

// Chat colours by piece set: the side that moves first, the other side.
constexpr QRgb kChatColours[4][2] = {
    {qRgb(128, 128, 128), qRgb(255, 0, 0)},
    {qRgb(0, 0, 255), qRgb(255, 0, 0)},
    {qRgb(197, 146, 79), qRgb(180, 90, 173)},
    {qRgb(0, 0, 255), qRgb(255, 0, 0)},
};
constexpr int kWriterRole = Qt::UserRole + 1;
constexpr int kChatLineLength = 20;

}  // namespace

ScreenLook LookOf(const Settings& s) {
    return {s.Language, s.Theme, s.BoardStyle, s.PieceSet, s.ShowTime, s.ShowOpponentMove, s.VoiceOn};
}

GameScreen::GameScreen(Match& match, const ScreenLook& look, SoundSink* sound, QWidget* parent)
    : QWidget(parent), m_match(match), m_look(look), m_sound(sound) {
    setObjectName(QStringLiteral("GameScreen"));
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    hide();

    for (int i = 0; i < 6; ++i) {
        CButton[i] = new ArmedButton(QString(), this, i != 0);
        CButton[i]->setObjectName(QStringLiteral("CButton%1").arg(i + 1));
        CButton[i]->resize(kButtonWidth, kButtonHeight);
        connect(CButton[i], &QPushButton::clicked, this, [this, i] { emit buttonClicked(i); });
    }
    VyxLabelName = new TVyxLabel(this);
    VyxLabelName->setObjectName(QStringLiteral("VyxLabelName"));
    VyxLabelScore = new TVyxLabel(this);
    VyxLabelScore->setObjectName(QStringLiteral("VyxLabelScore"));
    VyxLabelTime = new TVyxLabel(this);
    VyxLabelTime->setObjectName(QStringLiteral("VyxLabelTime"));
    VyxLabelTime->setCaption(QStringLiteral("0:00:00"));
    VyxLabelLeft = new TVyxLabel(this);
    VyxLabelLeft->setObjectName(QStringLiteral("VyxLabelLeft"));
    VyxLabelLeft->hide();
    for (TVyxLabel* label : {VyxLabelName, VyxLabelScore, VyxLabelTime, VyxLabelLeft})
        label->setAlign(TVyxLabel::DCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ListHistory = new QListWidget(this);
    ListHistory->setObjectName(QStringLiteral("ListHistory"));
    ListHistory->setFocusPolicy(Qt::NoFocus);
    ListHistory->setFrameShape(QFrame::NoFrame);
    ListHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < 2; ++i) {
        Mood[i] = new FramePlayer(this);
        Mood[i]->setObjectName(QStringLiteral("MoodFigure%1").arg(i + 1));
        Mood[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(Mood[i], &FramePlayer::stopped, this, &GameScreen::OnMoodStopped);
    }
    RxGIFAnHand = new FramePlayer(this);
    RxGIFAnHand->setObjectName(QStringLiteral("RxGIFAnHand"));
    RxGIFAnHand->setAttribute(Qt::WA_TransparentForMouseEvents);
    RxGIFAnHand->load(QStringLiteral("GHand"));
    RxGIFAnHand->hide();
    Memo2 = new QListWidget(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setFocusPolicy(Qt::NoFocus);
    Memo2->setSelectionMode(QAbstractItemView::NoSelection);
    Memo2->hide();
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kChatLineLength);
    Edit1->hide();
    connect(Edit1, &QLineEdit::returnPressed, this, &GameScreen::Edit1KeyPress);

    connect(&m_match, &Match::searchStarted, this, &GameScreen::OnSearchStarted);
    connect(&m_match, &Match::searchProgress, ProgressBar1, &QProgressBar::setValue);
    connect(&m_match, &Match::searchEnded, this, &GameScreen::OnSearchEnded);
    connect(&m_match, &Match::opponentStepApplied, this, &GameScreen::OnOpponentStepApplied);
    connect(&m_match, &Match::moveFinished, this, &GameScreen::OnMoveFinished);
    connect(&m_match, &Match::clocksChanged, this, &GameScreen::ShowClocks);

    m_dragCursor = DragCursor();
    m_slide = new StepSlide(this);
    setLook(look);
}

GameScreen::~GameScreen() = default;

QString GameScreen::Text(const TLangText& text) const { return LangText(text, static_cast<Language>(m_look.language)); }

QFont GameScreen::Font(int pointSize, FontRole role) const {
    return CharsetFont(role, pointSize, FontCharset(static_cast<Language>(m_look.language)));
}

void GameScreen::setLook(const ScreenLook& look) {
    m_look = look;
    static const TLangText* const kButtons[6] = {&kTxtScore, &kTxtToSurrender, &kTxtDrawnGame,
                                                 &kTxtSave,  &kTxtSetup,       &kTxtToMenu};
    const bool german = m_look.language == 2;
    for (int i = 0; i < 6; ++i) {
        CButton[i]->setText(Text(*kButtons[i]));
        // The language's character set (204 Russian, 238 otherwise) for the normal and the hot-track font.
        const int charset = FontCharset(static_cast<Language>(m_look.language));
        CButton[i]->setFonts(CharsetFont(FontRole::Casual, german ? 10 : 12, charset),
                             CharsetFont(FontRole::Casual, german ? 10 : 14, charset));
    }
    ListHistory->setFont(Font(10, FontRole::Monospace));
}

void GameScreen::StartNewGame() {
    DropShowing();
    ProgressBar1->hide();
    ResetMood();
    ClearChat();
    VyxLabelTime->setCaption(QStringLiteral("0:00:00"));
}

void GameScreen::ReplaceGame() {
    // A step the computer is still looking for, a slide and a hint belong to the game that is being replaced.
    ProgressBar1->hide();
    DropShowing();
}

void GameScreen::ResetMood() {
    m_moodState.Reset();
    for (int i = 0; i < 2; ++i) {
        Mood[i]->stop();
        Mood[i]->setCurrentFrame(0);
        m_moodTarget[i] = 0;
    }
}

void GameScreen::HideProgress() { ProgressBar1->hide(); }

void GameScreen::ShowGameFinished(const FinishPlan& plan) {
    ProgressBar1->hide();
    if (plan.sound != FinishSound::None)
        m_sound->PlaySoundNamed(plan.sound == FinishSound::Won ? kSoundWon : kSoundLost, false);
    ShowSideToMove();
    SyncControls();
    UpdateMood(plan.mood);
}

// ---------------------------------------------------------------------------------------------------
// The opponent's steps, as the match reports them

void GameScreen::OnSearchStarted() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void GameScreen::OnSearchEnded(double seconds) {
    ProgressBar1->hide();
    if (m_look.showTime) {
        VyxLabelTime->setCaption(QString::fromStdString(Game::TimeOfDay(seconds)));
        VyxLabelTime->show();
    }
}

// The step is drawn and heard before the match hands the turn over: a tick that comes while a sound is
// waited for takes nothing.
void GameScreen::OnOpponentStepApplied(const OpponentStepOutcome& out) {
    const Step& step = out.step;
    ForgetHint();
    if (out.announceStart) Speak(1, step.fromRow, step.fromCol, true);
    if (!m_look.voiceOn) m_sound->PlaySoundNamed(out.capture ? kSoundCapture : kSoundStep, false);
    // The piece slides to its square first; the turn is handed on only once it has arrived and been heard.
    ShowOpponentStep(step, [this, capture = out.capture] {
        DrawAllFields();
        update();
        if (capture) m_sound->PlaySoundNamed(kSoundCapture, true);
        m_match.StepShown();
        TakeUpHeldPress();
    });
}

void GameScreen::OnMoveFinished(int side, const Step& last) {
    if (side == 1) Speak(2, last.toRow, last.toCol, false);
    ShowMoveFinished();
}

// The screen after a finished move of either side: pieces strip, side to move, history, clocks, commands.
void GameScreen::ShowMoveFinished() {
    DrawPiecesStrip();
    ShowSideToMove();
    UpdateHistory();
    ShowClocks();
    emit controlsChanged();
}

// ---------------------------------------------------------------------------------------------------
// The local player's mouse input

void GameScreen::mousePressEvent(QMouseEvent* e) { FormMouseDown(e->position().toPoint()); }
void GameScreen::mouseMoveEvent(QMouseEvent* e) { FormMouseMove(e->position().toPoint()); }
void GameScreen::mouseReleaseEvent(QMouseEvent* e) { FormMouseUp(e->position().toPoint()); }

QPoint GameScreen::SquareAt(const QPoint& p) const {
    const CellRef cell = CellAt(m_look.boardStyle, p.x() - m_boardPos.x(), p.y() - m_boardPos.y());
    return cell.IsCell() ? QPoint(cell.col, cell.row) : QPoint();
}

void GameScreen::FormMouseDown(const QPoint& p) {
    if (!m_match.InputAllowed()) {
        // The player has seen the step and reached for a piece before it was handed over: not lost.
        if (m_match.stepBeingShown() && state().InGame && state().GameResult == ResultRunning) {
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
    if (!m_match.PickUp(row, col, &announce)) return;
    setCursor(m_dragCursor);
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
    update();
}

void GameScreen::FormMouseMove(const QPoint& p) {
    if (m_heldPress && !m_heldRelease) m_heldPointer = p;
    if (!m_match.InputAllowed()) return;
    const QPoint sq = SquareAt(p);
    if (sq.isNull()) {
        // Off the field a dragged piece waits where it was last shown; the drag cursor stays until the drop.
        setCursor(state().drag.Dragging ? m_dragCursor : QCursor(Qt::ArrowCursor));
        return;
    }
    if (!state().drag.Dragging) {
        setCursor(m_match.IsPickable(sq.y(), sq.x()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    m_dragFrame = m_dragSnapshot;
    QPainter painter(&m_dragFrame);
    const QPoint topLeft = p - m_boardPos - m_grabOffset;
    DrawPiece(painter, topLeft, state().drag.DraggingKing ? BottomKing : BottomMan);
    update();
}

void GameScreen::FormMouseUp(const QPoint& p) {
    if (m_heldPress) {
        m_heldRelease = m_heldPointer = p;
        if (m_match.InputAllowed()) TakeUpHeldPress();
        return;
    }
    if (!m_match.InputAllowed()) return;
    const QPoint target = SquareAt(p);
    setCursor(Qt::ArrowCursor);
    if (!state().drag.Dragging) return;
    const DropOutcome out = m_match.Drop(target.y(), target.x());
    DrawAllFields();
    update();
    switch (out.kind) {
        case DropKind::Ignored:
        case DropKind::Illegal: return;
        case DropKind::Quiet:
            if (m_look.voiceOn)
                Speak(2, out.step.toRow, out.step.toCol, true);
            else
                m_sound->PlaySoundNamed(kSoundStep, false);
            break;
        case DropKind::CaptureGoesOn: m_sound->PlaySoundNamed(kSoundCapture, m_look.voiceOn); break;
        case DropKind::CaptureEnds:
            m_sound->PlaySoundNamed(kSoundCapture, m_look.voiceOn);
            Speak(2, out.step.toRow, out.step.toCol, true);
            break;
    }
    // The match hands the move over (`moveFinished`, then the end of the game when it ended).
    m_match.StepShown();
    TakeUpHeldPress();
}

void GameScreen::TakeUpHeldPress() {
    if (!m_heldPress) return;
    const GameState& s = state();
    if (!m_match.InputAllowed()) {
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

void GameScreen::Speak(int clipSet, int row, int col, bool wait) {
    if (!m_look.voiceOn) return;
    m_sound->SpeakSquare(m_look.language, clipSet, SquareName(row, col, state().FirstSide), wait);
}

// ---------------------------------------------------------------------------------------------------
// Controls and labels

void GameScreen::SyncControls() {
    const GameCommands& c = state().commands;
    const bool inGame = state().InGame;
    const bool perspective = IsPerspectiveStyle(m_look.boardStyle);
    setVisible(inGame);
    CButton[0]->setEnabled(c.Score);
    CButton[1]->setEnabled(c.Surrender);
    CButton[2]->setEnabled(c.Draw);
    CButton[3]->setEnabled(c.Save);
    CButton[4]->setEnabled(true);
    CButton[5]->setEnabled(c.ToMenu);
    for (ArmedButton* b : CButton) b->setVisible(inGame && !perspective);
    for (QWidget* w : std::initializer_list<QWidget*>{VyxLabelName, VyxLabelScore, ListHistory, Mood[0], Mood[1]})
        w->setVisible(inGame);
    VyxLabelTime->setVisible(inGame && m_look.showTime && !state().NetGame);
    VyxLabelLeft->setVisible(inGame && !m_match.game().TableTimeLeftText().empty());
    Memo2->setVisible(inGame && state().NetGame);
    Edit1->setVisible(inGame && state().NetGame);
    if (!inGame) ProgressBar1->hide();
}

void GameScreen::ShowClocks() {
    VyxLabelScore->setCaption(QString::fromStdString(m_match.game().ClockText()));
    const std::string left = m_match.game().TableTimeLeftText();
    if (left.empty()) return;
    VyxLabelLeft->setFont(Font(14));
    VyxLabelLeft->setCaption(Text(kTxtTimeLeft) + QStringLiteral("  ") + QString::fromStdString(left));
    FitCaption(VyxLabelLeft);
}

void GameScreen::ShowSideToMove() {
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

void GameScreen::UpdateHistory() {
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

void GameScreen::UpdateMood(int balance) {
    const int figures = m_moodState.Update(balance, state().FirstSide, Mood[0]->isAnimating(), Mood[1]->isAnimating());
    for (int i = 0; i < 2; ++i)
        if (figures & (1 << i)) {
            // Raised on frame 4, at rest on frame 0.
            m_moodTarget[i] = m_moodState.state() == i + 1 ? 4 : 0;
            Mood[i]->playTo(m_moodTarget[i]);
        }
}

void GameScreen::LoadMoodFigures() {
    // The first figure in the second mover's colour, the second in the first mover's.
    static const char* const kNames[4][2] = {
        {"GPopR", "GPopW"}, {"GPopR", "GPopB"}, {"GPopF", "GPopY"}, {"GPopR", "GPopB"}};
    for (int i = 0; i < 2; ++i) {
        const QString name = QString::fromLatin1(kNames[m_look.pieceSet][i]);
        if (Mood[i]->animationName() == name) continue;
        // A reloaded figure keeps its frame, and goes on to where it was going.
        const int frame = Mood[i]->currentFrame();
        const bool running = Mood[i]->isAnimating();
        Mood[i]->load(name);
        Mood[i]->setCurrentFrame(frame);
        if (running) Mood[i]->playTo(m_moodTarget[i]);
    }
}

void GameScreen::OnMoodStopped() {
    if (!state().InGame) return;
    UpdateMood(state().GameResult == ResultRunning ? m_match.game().MoodBalance() : state().LastResultValue);
}

// ---------------------------------------------------------------------------------------------------
// Drawing

bool GameScreen::LoadBoard() {
    const bool found = m_pictures.LoadBoard(m_look.boardStyle, m_programFolder);
    m_pictures.SetBoardLabels(state().FirstSide);
    if (m_pictures.pieceSet() != m_look.pieceSet) LoadPieces();
    if (!found) {
        // Style 0 is used instead.
        m_look.boardStyle = 0;
        emit boardMissing();
    }
    return found;
}

void GameScreen::LoadPieces() {
    m_pictures.LoadPieces(m_look.pieceSet);
    LoadMoodFigures();
}

void GameScreen::SetBoardLabels() {
    m_pictures.SetBoardLabels(state().FirstSide);
    DrawAllFields();
    update();
}

void GameScreen::DrawPiece(QPainter& p, const QPoint& topLeft, int code, bool small) const {
    p.drawImage(topLeft, m_pictures.Piece(code, state().FirstSide, small));
}

void GameScreen::DrawAllFields() {
    m_boardImage = DrawBoardScene(m_pictures, state().board, state().FirstSide, CurrentMarks());
    m_shownBoard = state().board;
}

// The two names in the label of the game screen; long names get a smaller font rather than being cut.
void GameScreen::ShowNameLabel() {
    const QString text = QString::fromStdString(m_match.game().NameLabel());
    QFont font = Font(14);
    while (font.pointSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > VyxLabelName->width() - 8)
        font.setPointSize(font.pointSize() - 1);
    VyxLabelName->setFont(font);
    VyxLabelName->setCaption(text);
}

void GameScreen::LayoutGameScreen() {
    const int style = m_look.boardStyle;
    const QSize board = m_pictures.boardBitmap().size();
    const bool perspective = IsPerspectiveStyle(style);
    const QSize mood = Mood[0]->size();
    VyxLabelName->setFont(Font(14));
    VyxLabelScore->setFont(Font(14));
    VyxLabelTime->setFont(Font(18));
    int columnLeft = 0, columnWidth = 0, labelsTop = 0;
    if (!perspective) {
        m_boardPos = QPoint((kWidth - board.width()) / 2, 80);
        Mood[0]->move(10, m_boardPos.y() + 10);
        Mood[1]->move(m_boardPos.x() - 10 - mood.width(), m_boardPos.y() + 10);
        const int buttonsTop = m_boardPos.y() + 10 + 160;
        for (int i = 0; i < 6; ++i) CButton[i]->move((m_boardPos.x() - kButtonWidth) / 2, buttonsTop + 55 * i);
        columnLeft = m_boardPos.x() + board.width() + 2;
        columnWidth = kWidth - 4 - columnLeft;
        labelsTop = m_boardPos.y() + 10;
        const int historyLeft = m_boardPos.x() + board.width() + 15;
        m_historyRect = QRect(historyLeft, buttonsTop, kWidth - 15 - historyLeft, kHeight - 15 - buttonsTop);
    } else {
        m_boardPos = QPoint(10, style == 20 ? 45 : 80);
        const int right = m_boardPos.x() + board.width();
        Mood[1]->move(kWidth - 10 - mood.width(), m_boardPos.y());
        Mood[0]->move(right + 10, m_boardPos.y());
        columnLeft = right + 10;
        columnWidth = kWidth - 10 - columnLeft;
        labelsTop = m_boardPos.y() + mood.height() + 10;
        const int historyTop = labelsTop + 135;
        m_historyRect = QRect(columnLeft, historyTop, columnWidth, kHeight - 15 - historyTop);
    }
    VyxLabelName->setGeometry(columnLeft, labelsTop, columnWidth, 30);
    m_scoreRect = QRect(columnLeft, labelsTop + 35, columnWidth, 30);
    VyxLabelScore->setGeometry(m_scoreRect);
    VyxLabelTime->setGeometry(columnLeft, labelsTop + 70, columnWidth, 40);
    // In a table game the search time is never shown; the time left takes its place.
    VyxLabelLeft->setGeometry(columnLeft, labelsTop + 70, columnWidth, 30);
    ProgressBar1->setGeometry(columnLeft + 10, labelsTop + 110, columnWidth - 20, 10);
    const int boardBottom = m_boardPos.y() + board.height();
    const int middle = (boardBottom + kHeight) / 2;
    m_stripRect = QRect(m_boardPos.x(), middle - 35, board.width(), 70);
    if (perspective) {
        // The board starts 10 pixels from the left edge: the strip moves right to leave the indicator room.
        const int indent = 15 + kHandSize;
        m_stripRect = QRect(m_boardPos.x() + indent, middle - 35, board.width() - indent, 70);
        if (m_stripRect.bottom() >= kHeight || m_stripRect.top() < boardBottom) {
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

void GameScreen::DrawGameScreen() {
    if (!m_pictures.isLoaded() || m_pictures.style() != m_look.boardStyle) LoadBoard();
    if (m_pictures.pieceSet() != m_look.pieceSet) LoadPieces();
    m_pictures.SetBoardLabels(state().FirstSide);
    LayoutGameScreen();
    const TThemeColors& theme = ThemeColors(m_look.theme);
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
    update();
}

int GameScreen::PiecesStripPitch(int stripWidth, int pieceWidth, int most) {
    const int pitch = stripWidth / 12;
    if (most <= 12) return pitch;
    return std::min(pitch, (stripWidth - pieceWidth) / (most - 1));
}

void GameScreen::DrawPiecesStrip() {
    // The strip's background is the screen gradient behind it, painted first.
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
    update(m_stripRect);
    if (state().InGame)
        UpdateMood(state().GameResult == ResultRunning ? m_match.game().MoodBalance() : state().LastResultValue);
}

void GameScreen::paintEvent(QPaintEvent*) {
    ++m_paints;
    QPainter p(this);
    const TThemeColors& theme = ThemeColors(m_look.theme);
    GradientFill(p, QRect(0, 0, kWidth, kHeight), ToQColor(theme.ScreenGradientTop),
                 ToQColor(theme.ScreenGradientBottom));
    // The tall "Medieval" board leaves no room for the caption picture.
    if (m_look.boardStyle != 20) DrawGameCaption(p, QRect(150, 5, 600, 60), m_look.language, m_look.theme);
    p.drawImage(m_boardPos, state().drag.Dragging ? m_dragFrame : m_boardImage);
    GradientFill(p, m_scoreRect, ToQColor(theme.ScreenGradientTop), ToQColor(theme.ScreenGradientBottom));
    DrawHistoryFrame(p, m_historyRect, ToQColor(theme.ButtonColor));
    p.drawImage(m_stripRect.topLeft(), m_strip);
}

// ---------------------------------------------------------------------------------------------------
// The marks, the slide and the hint

BoardMarks GameScreen::CurrentMarks() const {
    BoardMarks marks;
    if (m_look.showOpponentMove)
        for (const auto& [row, col] : m_match.game().record.OpponentMoveSquares()) marks.lastMove.push_back({row, col});
    marks.hint = m_hint;
    return marks;
}

void GameScreen::ForgetHint() {
    ++m_hintSerial;
    if (m_hintThread) m_hintThread->StopRunning();
    m_hint.reset();
}

void GameScreen::DropShowing() {
    m_slide->Cancel();
    m_heldPress.reset();
    m_heldRelease.reset();
    ForgetHint();
}

bool GameScreen::slideRunning() const { return m_slide && m_slide->running(); }

bool GameScreen::hintSearchRunning() const { return m_hintThread && m_hintThread->busy(); }

void GameScreen::ShowOpponentStep(const Step& step, std::function<void()> shown) {
    // The board picture must show the position the step starts from; otherwise the step is just drawn.
    const bool slide = m_look.showOpponentMove && m_pictures.isLoaded() &&
                       IsPieceOfSide(m_shownBoard.at(step.fromRow, step.fromCol), 1) &&
                       m_shownBoard.at(step.toRow, step.toCol) == Empty;
    if (!slide) {
        shown();
        return;
    }
    emit controlsChanged();
    m_slide->Start(
        m_pictures, m_shownBoard, state().board, step, state().FirstSide, CurrentMarks(),
        [this](const QImage& frame) {
            m_boardImage = frame;
            update();
        },
        std::move(shown));
}

void GameScreen::ShowHint() {
    const Game& game = m_match.game();
    if (!game.CanHint() || hintSearchRunning() || slideRunning()) return;
    if (!m_hintThread) m_hintThread = std::make_unique<SearchThread>();
    ForgetHint();
    const quint64 serial = m_hintSerial;
    const SearchView view = LocalPlayerAsSearchSide(state().board, state().movable);
    m_hintThread->Start(
        serial, view.board, view.movable, game.ComputerSearchPlies(), [](quint64, int) {},
        [this](quint64 found, const SearchOutcome& outcome) {
            // An answer for a position the player has left behind is dropped.
            if (found != m_hintSerial || outcome.abandoned || !m_match.game().CanHint()) {
                emit controlsChanged();
                return;
            }
            m_hint = FromSearchView(outcome.step);
            DrawAllFields();
            update();
            emit controlsChanged();
        });
    emit controlsChanged();
}

// ---------------------------------------------------------------------------------------------------
// The chat

void GameScreen::Edit1KeyPress() {
    const QString text = Edit1->text();
    if (text.isEmpty()) return;
    m_match.SendChat(text.toStdString());
    AddChatLine(2, text);
    Edit1->clear();
}

QColor GameScreen::ChatColour(int writer) const {
    // The writer's pieces: the local player is the side moving first when `FirstSide` is 2.
    const bool firstMover = (writer == 2) == (state().FirstSide == 2);
    return QColor(kChatColours[m_look.pieceSet][firstMover ? 0 : 1]);
}

void GameScreen::AddChatLine(int writer, const QString& text) {
    if (text.isEmpty()) return;
    auto* item = new QListWidgetItem(text, Memo2);
    item->setData(kWriterRole, writer);
    item->setForeground(ChatColour(writer));
    Memo2->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void GameScreen::RecolourChat() {
    for (int i = 0; i < Memo2->count(); ++i) {
        QListWidgetItem* item = Memo2->item(i);
        item->setForeground(ChatColour(item->data(kWriterRole).toInt()));
    }
}

void GameScreen::ClearChat() {
    Memo2->clear();
    Edit1->clear();
}

void GameScreen::LayoutChat(const QRect& historyList) {
    const bool net = state().NetGame && state().InGame;
    Memo2->setVisible(net);
    Edit1->setVisible(net);
    if (!net) return;
    QRect list = historyList;
    list.setHeight(std::max(40, list.height() - 90));
    ListHistory->setGeometry(list);
    Memo2->setFont(Font(7));
    Edit1->setFont(Font(9));
    Memo2->setGeometry(list.x(), list.bottom() + 2, list.width(), 69);
    Edit1->setGeometry(list.x(), list.bottom() + 73, list.width(), 20);
    const QString colour = QColor(ChatColour(2)).name();
    Edit1->setStyleSheet(QStringLiteral("QLineEdit { color: %1; }").arg(colour));
}

}  // namespace korvel
