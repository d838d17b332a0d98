// The main window under the offscreen platform: whole games against the computer played with the mouse,
// captures, the commands and their enabling, leaving a game, the search on its worker thread.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <sstream>

#include "engine/Search.h"
#include "game/Hint.h"
#include "game/ui/BoardScene.h"
#include "game/ui/TForm1.h"
#include "game/ui/TFormOpt.h"
#include "game/ui/TFormQuest.h"
#include "presentation/AssetNames.h"
#include "presentation/BoardGeometry.h"
#include "presentation/FilePaths.h"
#include "presentation/FramePlayer.h"
#include "presentation/media/Fonts.h"
#include "presentation/widgets/ArmedButton.h"
#include "presentation/widgets/TVyxLabel.h"
#include "storage/ViewSettings.h"
#include "support/Positions.h"

#include "KorvelAssets.h"
#include "support/GameStateAccess.h"

using namespace korvel;

namespace {

// Keeps every sound and spoken square the window asks for, in order, so tests can count them;
// nothing is played.
class RecordingSound : public SoundSink {
public:
    QStringList played;
    // A sound the caller waits on gets a trailing "!". The computer's three jumps show as "WRub!"
    // three times, while the player's two jumps show as plain "WRub", so the tests tell the two
    // kinds apart by this suffix.
    void PlaySoundNamed(const QString& name, bool wait) override {
        played << name + (wait ? QStringLiteral("!") : QString());
    }
    // A spoken square is kept as its clip set followed by the square's name: clip set 2 and "C3"
    // give "2C3". The fixture turns the voice off, and no test here counts these entries.
    void SpeakSquare(int, int clipSet, const std::string& square, bool) override {
        played << QString::number(clipSet) + QString::fromStdString(square);
    }
};

using testing::MakeBoard;

// A window on a board style with the computer at level 7, silent voice, questions answered from a queue
// (Yes / Ok when the queue is empty) and recorded.
// A program folder of the test's own: the built program folder's bundles linked and its data files copied
// into `dir`, so that what a test writes (the display settings, the members file) never lands in the
// folder that `make run` plays from.
QString OwnProgramFolder(const QTemporaryDir& dir) {
    // KORVEL_TEST_DIST_DIR is a string fixed at build time naming the built program folder; every
    // file placed in the test's folder comes from there.
    const QDir dist(QStringLiteral(KORVEL_TEST_DIST_DIR));
    // The .rcc bundles are only read, so a link to each one is enough.
    for (const QString& name : dist.entryList({QStringLiteral("*.rcc")}, QDir::Files))
        QFile::link(dist.filePath(name), dir.filePath(name));
    // The data files are copied, not linked, because tests write into them (opponentMoveOptionOff
    // saves the view settings), and a write through a link would reach the built folder.
    for (const QString& name :
         dist.entryList({QStringLiteral("Korvel.*"), QStringLiteral("KorvelView.*")}, QDir::Files))
        QFile::copy(dist.filePath(name), dir.filePath(name));
    // The returned path is only valid while `dir` exists, so the caller must keep `dir` alive.
    return dir.path();
}

// Owns one main window for one test. Every question, message, attention window and file dialog the
// window raises goes to handlers set here. They record it and answer at once, so a test never
// waits on a person and can check what was asked, in order.
struct Fixture {
    // Declared before programFolder, so it is constructed first and already exists when
    // programFolder's initialiser fills it. It is destroyed after the form, which may still use
    // the folder.
    QTemporaryDir ownFolder;
    QString programFolder;
    RecordingSound sound;
    // Declared after `sound`, so the form is destroyed first and never outlives the sink pointer
    // it was given.
    std::unique_ptr<TForm1> form;
    // Each question state passed to the handler, in the order asked; tests clear it just before
    // the step they check.
    QList<int> asked;
    // Consumed from the front, one answer per question; when it is empty every question gets
    // AnswerFirst. For example, {AnswerSecond} declines only the first question, so a second
    // LeaveToMenu goes through.
    QList<int> answers;
    QStringList messages;  // message boxes and attention windows, in order
    // An empty answer acts as a cancelled dialog: malformedFileIsRefused clears it and expects
    // load and save to change nothing and say nothing.
    QString chosenFile;    // what the file dialog answers
    // For example "save|Velmar Files (*.vlm)|Game1.vlm|" followed by the program folder.
    QStringList dialogs;   // "save|filter|proposed name|folder" of each file dialog

    // Without a program folder the fixture makes one of its own from the built program folder.
    explicit Fixture(int style, int firstMove = 2, int level = 7, int language = 0,
                     const QString& givenFolder = QString())
        : programFolder(givenFolder.isEmpty() ? OwnProgramFolder(ownFolder) : givenFolder) {
        // Starts from the defaults and changes only what tests vary. PieceSet 1 fixes the pictures
        // that boardPicturesAndLabels compares with PiecePath(1, ...).
        Settings s = DefaultSettings();
        s.BoardStyle = style;
        s.PieceSet = 1;
        s.LevelSetting = level;
        // 1 makes the computer move first and 2 the player; wholeGame checks this against
        // FirstSide.
        s.FirstMoveSetting = firstMove;
        // With the voice off, recorded sounds hold only the named sound effects.
        s.VoiceOn = false;
        s.Language = language;
        // The settings go in at construction. The folder, sink and handlers are set afterwards,
        // but before show and before any game starts.
        form = std::make_unique<TForm1>(s);
        form->setProgramFolder(programFolder);
        form->setSoundSink(&sound);
        // The test drives the turn: the timer never ticks on its own, `Tick` is one tick of it.
        form->match().turnTimer()->stop();
        // Records the state and returns the next queued answer; the detail text is ignored here.
        form->setQuestionHandler([this](int state, const QString&) {
            asked << state;
            return answers.isEmpty() ? AnswerFirst : answers.takeFirst();
        });
        // Message boxes land here one entry each, so tests compare the whole list, for example a
        // single "Can`t find VyxBoards02.rcc".
        form->setMessageHandler([this](const QString& text) { messages << text; });
        // An attention window's lines are joined with '|', so each window is one entry in the same
        // list as the message boxes.
        form->setAttentionHandler([this](const QStringList& lines) { messages << lines.join(QLatin1Char('|')); });
        // Records the dialog's four fields and returns chosenFile as the user's choice, whatever
        // the filter or proposed name.
        form->setFileChooser([this](bool save, const QString& filter, const QString& proposed, const QString& folder) {
            dialogs << QStringLiteral("%1|%2|%3|%4")
                           .arg(save ? QStringLiteral("save") : QStringLiteral("open"), filter, proposed, folder);
            return chosenFile;
        });
        // Tests grab the screen, count paints and send mouse events to the game screen, so the
        // window is shown before any of them.
        form->show();
    }
    Game& game() { return form->game(); }

    // The point at the middle of a square's piece image, as the player would aim.
    QPoint Point(int row, int col) const {
        // The style is read from the window's settings at each call, not from the fixture's
        // argument, because the window may change it: missingBundleFallsBackToStyleZero sees style
        // 10 fall back to 0.
        const int style = form->settings().BoardStyle;
        const TBoardGeometry& g = BoardGeometry(style);
        // On a flat board the aim is 20 pixels right of and below the cell's corner. Perspective
        // boards take their cell corner from CellOrigin instead, with the same 20-pixel offset.
        if (!IsPerspectiveStyle(style))
            return form->gameScreen()->boardTopLeft() + QPoint(CellLeft(g, col) + 20, CellTop(g, row) + 20);
        const PixelPoint o = CellOrigin(g, true, row, col);
        return form->gameScreen()->boardTopLeft() + QPoint(o.x + 20, o.y + 20);
    }

    // Presses on the source, passes the midpoint between the two squares, reaches the target and
    // releases there. For a jump, the midpoint lies near the square jumped over.
    void Drag(const Step& s) {
        QWidget* canvas = form->gameScreen();
        QTest::mousePress(canvas, Qt::LeftButton, {}, Point(s.fromRow, s.fromCol));
        QTest::mouseMove(canvas, (Point(s.fromRow, s.fromCol) + Point(s.toRow, s.toCol)) / 2);
        QTest::mouseMove(canvas, Point(s.toRow, s.toCol));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, Point(s.toRow, s.toCol));
    }

    // One tick of the turn timer; what it set off (the search's answer, a slide) gets its events.
    void Tick() {
        // Calls the turn timer's handler once by hand. processEvents then delivers what it queued,
        // such as the search thread's answer, before the test reads the state.
        form->match().Timer1Timer();
        QCoreApplication::processEvents();
    }
    // Ticks the turn timer until `done`: the search and the slides take the time they take, the turn
    // timer none.
    template <typename Done>
    bool TickUntil(Done done, int timeoutMs = 15000) {
        // `done` is checked before every tick, so a condition that already holds costs no tick.
        // qWait(2) between ticks lets the search result and the slide animation's timers run.
        // After the timeout `done` is checked once more, and that answer is returned.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (done()) return true;
            form->match().Timer1Timer();
            QTest::qWait(2);
        }
        return done();
    }

    // Waits until the local player may pick up a piece, or the game is over.
    bool WaitForPlayer(int timeoutMs = 15000) {
        // Also true when the game has ended or was left, so callers look at GameResult afterwards.
        return TickUntil(
            [this] {
                const GameState& st = game().state();
                // Otherwise side 2 must be to move with nothing pending: no search, no step still
                // sliding, at least one piece marked movable, and the first marked square holding
                // a side-2 piece.
                if (st.GameResult != 0 || !st.InGame) return true;
                // The opponent's step slides to its square before the turn is handed on.
                return st.SideToMove == 2 && !form->searchRunning() && !form->match().stepBeingShown() &&
                       st.movable.map.CountMarked() > 0 &&
                       IsPieceOfSide(st.board.at(FirstMarked().fromRow, FirstMarked().fromCol), 2);
            },
            timeoutMs);
    }
    // Scans the playing squares, rows and columns 3 to 10, row by row. It returns the first marked
    // one as a Step's source with target 0, 0, or an empty Step when nothing is marked.
    // WaitForPlayer calls it only after CountMarked() is above zero.
    Step FirstMarked() {
        for (int r = 3; r <= 10; ++r)
            for (int c = 3; c <= 10; ++c)
                if (game().state().movable.map.at(r, c)) return {r, c, 0, 0};
        return {};
    }
};

// Replays the move history of a game through the rules: each half-move is the piece's whole move, written
// by its last step; a capture sequence must end with that jump. Sequences the notation cannot tell apart
// are all tried. True when some legal reading of the history reaches `final`.
bool HistoryReplaysTo(const MoveHistory& history, int firstSide, const Board& final) {
    // Square names depend on which side moved first, so the table is built with firstSide. It maps
    // each of the 64 names back to a row and column.
    std::map<std::string, std::pair<int, int>> squares;
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c) squares[SquareName(r, c, firstSide)] = {r, c};
    // One Step per written half-move. Characters 0–1 give the source and 3–4 the target, whatever
    // the separator: "D4:F6" becomes D4 to F6.
    std::vector<Step> halves;
    // The first four lines are the header; an empty history has exactly four, as
    // leavingMidSearchDropsTheStep checks. Each later line starts with its move number token,
    // followed by its halves.
    for (std::size_t i = 4; i < history.lines.size(); ++i) {
        std::istringstream line(history.lines[i]);
        std::string number, half;
        line >> number;
        while (line >> half) {
            const auto from = squares.at(half.substr(0, 2));
            const auto to = squares.at(half.substr(3, 2));
            halves.push_back({from.first, from.second, to.first, to.second});
        }
    }
    // Declared before `sequences` and assigned after it, so the two lambdas can call each other
    // through the references they capture.
    std::function<bool(const Board&, std::size_t)> replay;
    // The mover's whole moves from `b` that end with `last`, each followed by the rest of the history.
    std::function<bool(const Board&, const Movable&, int, std::size_t)> sequences =
        [&](const Board& b, const Movable& m, int side, std::size_t index) {
            // Every step open to the mover is tried on a copy of the board. When AfterStep reports
            // that the piece goes on, the search stays in this half-move with `after`. Otherwise
            // this step ends the move, and it is kept only if it equals the written last step and
            // the rest of the history replays too.
            for (const Step& step : EnumerateSteps(b, m)) {
                Board next = b;
                ApplyStep(next, step, m.mustCapture);
                Movable after;
                if (AfterStep(next, side, step.toRow, step.toCol, m.mustCapture, after)) {
                    if (sequences(next, after, side, index)) return true;
                } else if (step == halves[index] && replay(next, index + 1)) {
                    return true;
                }
            }
            return false;
        };
    // Index 0 belongs to firstSide and the sides alternate, since 3 - side swaps 1 and 2: with
    // firstSide 2 the order is 2, 1, 2, and so on. After the last half-move the board must equal
    // `final` exactly.
    replay = [&](const Board& b, std::size_t index) {
        if (index == halves.size()) return b == final;
        const int side = index % 2 == 0 ? firstSide : 3 - firstSide;
        return sequences(b, FindMovablePieces(side, b), side, index);
    };
    // Replay starts from the standard initial position, so the check fits only games that began
    // there, not edited or loaded ones.
    Board start;
    SetInitialPosition(start);
    return replay(start, 0);
}

// Perspective boards show their magenta surroundings as transparent.
QImage Shown(const QImage& picture, int style) {
    // The conversion puts both sides of a comparison in one pixel format. Only for perspective
    // styles is every opaque magenta pixel, 0xFFFF00FF, set to fully transparent; flat styles come
    // back just converted.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!IsPerspectiveStyle(style)) return out;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (out.pixel(x, y) == 0xFFFF00FFu) out.setPixel(x, y, 0);
    return out;
}

// Cuts from the board bitmap the rectangle where the letters or digits strip sits. The corner
// comes from the style's geometry and the size from the strip, so the result compares pixel for
// pixel with either orientation of that strip.
QImage LabelsArea(const BoardPictures& pictures, bool letters) {
    const TBoardGeometry& g = BoardGeometry(pictures.style());
    return letters ? pictures.boardBitmap().copy(QRect(QPoint(g.LettersX, g.LettersY), pictures.lettersStrip().size()))
                   : pictures.boardBitmap().copy(QRect(QPoint(g.DigitsX, g.DigitsY), pictures.digitsStrip().size()));
}

// Latin-1 turns each byte into one character, keeping CRLF intact for splitting. A file that
// cannot be opened gives an empty string.
QString FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// True only when the file opened and every byte was written.
bool WriteText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Eight rows of eight characters in MakeBoard's notation; drawFieldMatchesAFullRedraw and
// screenshots both draw it.
const std::vector<std::string> kCrowded = {".m.m...k", "m.m.m...", "...m.m..", "..m.....",
                                           ".M...M..", "M...K.M.", ".M.M...M", "k.M....."};

}  // namespace

// Each private slot is one test. A slot with a matching _data slot runs once per row that slot
// adds, reading the row's columns with QFETCH.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void wholeGame_data();
    void wholeGame();
    void illegalDropRestoresThePiece();
    void playerTwoJumpCapture();
    void computerThreeJumpCapture();
    void drawButtonFromMoveFifty();
    void searchKeepsTheWindowAlive();
    void leavingMidSearchDropsTheStep();
    void leaveToMenuQuestions();
    void questionWindow();
    void boardPicturesAndLabels();
    void drawFieldMatchesAFullRedraw_data();
    void drawFieldMatchesAFullRedraw();
    void missingBundleFallsBackToStyleZero();
    void saveLoadRoundTrip();
    void malformedFileIsRefused();
    void fileFailuresInTheInterfaceLanguage_data();
    void fileFailuresInTheInterfaceLanguage();
    void crowdedSavedGameAtLevelEleven();
    void piecesStripPitch_data();
    void piecesStripPitch();
    void moodFiguresFollowThePieceSet();
    void fontsFollowTheLanguage();
    void captionLabel();
    void screenshots();
    void takeBackTwiceThenPlayOn();
    void hintMarksTheSearchsChoice();
    void noTakeBackOrHintWhereResultsAreKept();
    void opponentMoveMarkedAndSliding();
    void opponentMoveOptionOff();
    void pdnSavedAndOpenedAgain();
    void moveScreenshots();
};

void WindowTest::wholeGame_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("firstMove");
    // Columns are style and first move: style 5 is a flat board with the player first, style 10 a
    // perspective board with the computer first.
    QTest::newRow("flat, player first") << 5 << 2;
    QTest::newRow("perspective, computer first") << 10 << 1;
}

void WindowTest::wholeGame() {
    QFETCH(int, style);
    QFETCH(int, firstMove);
    Fixture f(style, firstMove);
    // Starts a game against the computer with the fixture's settings.
    f.form->MGamePC1Click();
    QVERIFY(f.game().state().InGame);
    QCOMPARE(f.game().state().FirstSide, firstMove == 1 ? 1 : 2);
    // The board's picture from the bundle, of the size its geometry gives.
    QVERIFY(f.messages.isEmpty());
    // An empty message list means the style's bundle was found; the board image then has the full
    // size its geometry gives.
    QCOMPARE(f.form->gameScreen()->pictures().style(), style);
    QCOMPARE(f.form->gameScreen()->boardImage().size(),
             QSize(BoardGeometry(style).ImageWidth, BoardGeometry(style).ImageHeight));
    // Counts drags after which side 1 is to move, that is, steps that finished the player's whole
    // move rather than one jump of a longer capture.
    int ownMoves = 0;
    // 400 rounds bound a game that would not end; the loop stops as soon as a result is set.
    for (int guard = 0; guard < 400 && f.game().state().GameResult == 0; ++guard) {
        QVERIFY(f.WaitForPlayer());
        // WaitForPlayer also returns on an ended game, so the result is checked again before
        // dragging.
        if (f.game().state().GameResult != 0) break;
        // The player takes the last of his steps in the search order, which loses steadily.
        const auto steps = EnumerateSteps(f.game().state().board, f.game().state().movable);
        QVERIFY(!steps.empty());
        const Step step = steps.back();
        const Board before = f.game().state().board;
        f.Drag(step);
        // A drag the window refused would leave the board unchanged; the message names that case.
        QVERIFY2(f.game().state().board != before, "the dragged step was not applied");
        QCOMPARE(f.game().state().board.at(step.toRow, step.toCol) != Empty, true);
        if (f.game().state().SideToMove == 1) ++ownMoves;
    }
    QVERIFY(f.game().state().GameResult != 0);
    // More than five completed moves show the game really went on through the window before it
    // ended.
    QVERIFY(ownMoves > 5);
    QCOMPARE(f.game().state().GamePhase, int(PhaseEnded));
    QVERIFY(!f.asked.isEmpty());
    // The last question must be the end window for the result: a loss maps to QuestionLost, a win
    // to QuestionWon, anything else to QuestionDrawn.
    const int expected = f.game().state().GameResult == ResultLost  ? QuestionLost
                         : f.game().state().GameResult == ResultWon ? QuestionWon
                                                                    : QuestionDrawn;
    QCOMPARE(f.asked.last(), expected);
    // Surrender, CButton2, is off once the game is over.
    QVERIFY(!f.form->findChild<QWidget*>(QStringLiteral("CButton2"))->isEnabled());
    // The history written during play must rebuild the final board from the start. When it does
    // not, every line is printed so the record can be read in the log.
    const bool replays = HistoryReplaysTo(f.game().state().history, f.game().state().FirstSide, f.game().state().board);
    if (!replays) {
        for (const auto& line : f.game().state().history.lines) qInfo("%s", line.c_str());
    }
    QVERIFY2(replays, "the move history does not replay to the final position");
}

void WindowTest::illegalDropRestoresThePiece() {
    Fixture f(0);
    f.form->MGamePC1Click();
    const Board before = f.game().state().board;
    const QImage picture = f.form->gameScreen()->boardImage();
    // Three drops the rules refuse: two squares along a diagonal, back onto the source square, and
    // one square straight up the column. Each must leave the board, side to move, drag flag and
    // picture as they were.
    for (const Step& s : {Step{8, 5, 6, 7}, Step{8, 5, 8, 5}, Step{8, 5, 7, 5}}) {
        f.Drag(s);
        QCOMPARE(f.game().state().board, before);
        QCOMPARE(f.game().state().SideToMove, 2);
        QVERIFY(!f.game().state().drag.Dragging);
        QCOMPARE(f.form->gameScreen()->boardImage(), picture);
    }
    // While a piece is dragged the pointer is the program's drag cursor "CURSOR1".
    QTest::mousePress(f.form->gameScreen(), Qt::LeftButton, {}, f.Point(8, 5));
    // A bitmap cursor with hot spot 16, 14 is how the drag cursor is recognised; after the release
    // it is the arrow again.
    QCOMPARE(f.form->gameScreen()->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(f.form->gameScreen()->cursor().hotSpot(), QPoint(16, 14));
    // Over the field the piece follows the pointer; off the field it waits where it was last shown.
    const QRect boardArea(f.form->gameScreen()->boardTopLeft(), f.form->gameScreen()->boardImage().size());
    // A move of 7 by 5 pixels keeps the pointer over the field, so the lifted piece is drawn there
    // and the grab differs from the still board image.
    QTest::mouseMove(f.form->gameScreen(), f.Point(8, 5) + QPoint(7, 5));
    const QImage followed = f.form->gameScreen()->grab(boardArea).toImage();
    QVERIFY(followed != f.form->gameScreen()->boardImage().convertToFormat(followed.format()));
    // 45 pixels left of the board's corner is off the field; the grab must equal `followed`,
    // because the piece stays where it was last drawn.
    QTest::mouseMove(f.form->gameScreen(), f.form->gameScreen()->boardTopLeft() + QPoint(-45, 150));
    QCOMPARE(f.form->gameScreen()->grab(boardArea).toImage(), followed);
    QCOMPARE(f.form->gameScreen()->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseRelease(f.form->gameScreen(), Qt::LeftButton, {}, f.Point(8, 5));
    QCOMPARE(f.form->gameScreen()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.game().state().board, before);
    // A press left of the field by less than a square still maps to column 3 on a flat board.
    QCOMPARE(f.form->gameScreen()->SquareAt(f.Point(10, 3) - QPoint(30, 0)), QPoint(3, 10));
}

void WindowTest::playerTwoJumpCapture() {
    Fixture f(12);
    f.form->MGamePC1Click();
    Game& g = f.game();
    // Side 2 has a piece at row 9, column 4 that captures twice: over row 8, column 5 to 7, 6,
    // then on to 5, 8.
    EditState(g).board =
        MakeBoard({"........", "........", "........", "..m.m...", "........", "m.m.....", ".M...M..", "........"});
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    f.form->RefreshScreen();
    f.Drag({9, 4, 7, 6});
    // After the first jump the same side is still to move and only the jumping piece is marked,
    // which is why the drag of another piece below is refused.
    QCOMPARE(g.state().SideToMove, 2);
    QCOMPARE(g.state().board.at(8, 5), std::uint8_t(Empty));
    QCOMPARE(g.state().movable.map.CountMarked(), 1);
    f.Drag({9, 8, 8, 7});  // another piece may not move now
    QCOMPARE(g.state().board.at(9, 8), std::uint8_t(BottomMan));
    // The second jump ends the move and hands it to side 1.
    f.Drag({7, 6, 5, 8});
    QCOMPARE(g.state().SideToMove, 1);
    // The line holds only the last jump, from 7, 6 to 5, 8, by square names.
    QCOMPARE(QString::fromStdString(g.state().history.lines.back()), QStringLiteral("01. D4:F6"));
    // One capture sound per jump, without the waiting mark that the computer's jumps carry.
    QCOMPARE(f.sound.played.count(QStringLiteral("WRub")), 2);
}

void WindowTest::computerThreeJumpCapture() {
    Fixture f(0);
    f.form->MGamePC1Click();
    Game& g = f.game();
    // Only one capture sequence for the computer, three jumps long.
    EditState(g).board =
        MakeBoard({".m......", "..M.....", "........", "..M.....", "........", "..M.....", "........", "M......."});
    // With side 1 to move on the edited board, the next ticks start the computer's search.
    // WaitForPlayer returns only after all three jumps have slid and the turn is back with side 2.
    EditState(g).SideToMove = 1;
    EditState(g).movable = FindMovablePieces(1, g.state().board);
    f.form->RefreshScreen();
    const auto lines = g.state().history.lines.size();
    QVERIFY(f.WaitForPlayer());
    // The whole three-jump sequence adds exactly one history line, written by its last jump.
    QCOMPARE(g.state().history.lines.size(), lines + 1);
    QCOMPARE(QString::fromStdString(g.state().history.lines.back()), QStringLiteral("01. ... B4:D2"));
    // Each of the computer's jumps plays a waited capture sound.
    QCOMPARE(f.sound.played.count(QStringLiteral("WRub!")), 3);
    // Three jumps take three pieces, leaving one BottomMan.
    QCOMPARE(CountCode(g.state().board, BottomMan), 1);
}

void WindowTest::drawButtonFromMoveFifty() {
    Fixture f(0);
    f.form->MGamePC1Click();
    Game& g = f.game();
    auto* draw = f.form->findChild<ArmedButton*>(QStringLiteral("CButton3"));
    // Draw is off at the start of a game.
    QVERIFY(!draw->isEnabled());
    EditState(g).board =
        MakeBoard({"........", "m.......", "........", "........", "........", "........", ".....M..", "........"});
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    // At move 49 the player's step and the computer's answer bring the count to 50, where Draw and
    // MNih turn on.
    EditState(g).history.moveNumber = 49;
    EditState(g).history.lines.resize(52, "..");
    f.form->RefreshScreen();
    f.Drag({9, 8, 8, 7});
    QVERIFY(f.WaitForPlayer());
    QCOMPARE(g.state().history.moveNumber, 50);
    QVERIFY(draw->isEnabled());
    QVERIFY(f.form->findChild<QAction*>(QStringLiteral("MNih"))->isEnabled());
    // Not armed: a click does nothing.
    QTest::mouseClick(draw, Qt::LeftButton);
    // The click just above had no move over the button first, so the button was not armed and
    // nothing was asked.
    QVERIFY(f.asked.isEmpty());
    // This move arms the button. The click then asks whether to agree a draw; the default
    // AnswerFirst agrees, so the drawn-game window follows.
    QTest::mouseMove(draw, QPoint(5, 5));
    QTest::mouseClick(draw, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.asked, (QList<int>{QuestionAgreeDraw, QuestionDrawn}));
    QCOMPARE(g.state().GameResult, int(ResultDraw));
}

void WindowTest::searchKeepsTheWindowAlive() {
    Fixture f(0, 2, 11);
    f.form->MGamePC1Click();
    Game& g = f.game();
    Board start;
    SetInitialPosition(start);
    g.LoadPosition(start, 2, {"", ""}, 0.0);  // a loaded game searches at the configured level at once
    f.form->RefreshScreen();
    f.Drag({8, 5, 7, 6});
    // The player's step handed the move to the computer; this one tick starts the level-11 search
    // on its worker thread.
    f.Tick();
    QVERIFY(f.form->searchRunning());
    // While the computer thinks: the commands that touch the game are off, the window paints and serves
    // timers and menus.
    for (const char* name : {"CButton2", "CButton3", "CButton4", "CButton6"})
        QVERIFY2(!f.form->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), name);
    for (const char* name : {"MWon", "MNih", "MSave", "MExitM"})
        QVERIFY2(!f.form->findChild<QAction*>(QString::fromLatin1(name))->isEnabled(), name);
    // Saving the history, MSaveH, stays available while the computer thinks.
    QVERIFY(f.form->findChild<QAction*>(QStringLiteral("MSaveH"))->isEnabled());
    // A zero-interval timer fires on each pass of the event loop. Counting its firings and the
    // paints it requests shows the loop kept turning throughout the search.
    int zeroTimer = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++zeroTimer;
        f.form->gameScreen()->update();
    });
    ticker.start();
    const int paintsBefore = f.form->gameScreen()->paintCount();
    // The popup must become visible during the search, which happens only if its events are
    // served.
    f.form->gameMenu()->popup(QPoint(10, 10));
    bool menuShown = false;
    // qWait(5) runs the event loop between checks, giving the timer, the paints and the menu their
    // turns.
    while (f.form->searchRunning()) {
        QTest::qWait(5);
        menuShown = menuShown || f.form->gameMenu()->isVisible();
    }
    ticker.stop();
    f.form->gameMenu()->hide();
    const int paints = f.form->gameScreen()->paintCount() - paintsBefore;
    qInfo("during the level-11 search: %d zero-timer firings, %d paints", zeroTimer, paints);
    // More than three firings and more than one paint are enough to show the window was not
    // frozen; the counts are logged above for a closer look.
    QVERIFY(zeroTimer > 3);
    QVERIFY(paints > 1);
    QVERIFY(menuShown);
    QVERIFY(f.WaitForPlayer());
    QCOMPARE(g.state().SideToMove, 2);
}

void WindowTest::leavingMidSearchDropsTheStep() {
    Fixture f(0, 2, 11);
    f.form->MGamePC1Click();
    Game& g = f.game();
    Board start;
    SetInitialPosition(start);
    g.LoadPosition(start, 2, {"", ""}, 0.0);
    f.form->RefreshScreen();
    f.Drag({8, 5, 7, 6});
    f.Tick();
    QVERIFY(f.form->searchRunning());
    // To menu is disabled while the computer thinks; the menu command path is what the window offers
    // then: the board stays as it is and the late step is dropped.
    const Board atLeave = g.state().board;
    EditState(g).commands.ToMenu = true;
    f.form->LeaveToMenu();
    // One plain leave-to-menu question. The default AnswerFirst confirms it, so the game is left
    // before the search has finished.
    QCOMPARE(f.asked, QList<int>{QuestionLeaveMenu});
    QVERIFY(!g.state().InGame);
    // Waits until the worker thread is idle, then pauses for any result it posted. The board must
    // still be the one at leaving, so a late step is never applied.
    QTRY_VERIFY(!f.form->searchThreadBusy());
    QTest::qWait(20);
    QCOMPARE(g.state().board, atLeave);
    // A game left while running counts as abandoned.
    QCOMPARE(g.state().GameResult, int(ResultAbandoned));
    // A new game starts clean.
    f.form->MGamePC1Click();
    QCOMPARE(g.state().GameResult, 0);
    // Four lines are the header of an empty history.
    QCOMPARE(g.state().history.lines.size(), std::size_t(4));
}

void WindowTest::leaveToMenuQuestions() {
    Fixture f(0);
    f.form->MGamePC1Click();
    // AnswerSecond declines: the game stays on and its side indicator is still shown.
    f.answers = {AnswerSecond};
    f.form->LeaveToMenu();
    QCOMPARE(f.asked, QList<int>{QuestionLeaveMenu});
    QVERIFY(f.game().state().InGame);
    QVERIFY(f.form->gameScreen()->sideIndicator()->isVisible());
    // With the queue empty, the second call is accepted.
    f.form->LeaveToMenu();
    QVERIFY(!f.game().state().InGame);
    QVERIFY(f.game().state().OnMenuScreen);
    // On the menu screen the side indicator is hidden and not animating, a new game can be
    // started, and MExitM is off.
    QVERIFY(!f.form->gameScreen()->sideIndicator()->isVisible());
    QVERIFY(!f.form->gameScreen()->sideIndicator()->isAnimating());
    QVERIFY(f.form->findChild<QAction*>(QStringLiteral("MGamePC1"))->isEnabled());
    QVERIFY(!f.form->findChild<QAction*>(QStringLiteral("MExitM"))->isEnabled());
    // A finished game leaves without a question.
    f.form->MGamePC1Click();
    f.asked.clear();
    // One answer for the surrender question and one for the lost-game window that follows it.
    f.answers = {AnswerFirst, AnswerFirst};
    auto* surrender = f.form->findChild<ArmedButton*>(QStringLiteral("CButton2"));
    QTest::mouseMove(surrender, QPoint(5, 5));
    QTest::mouseClick(surrender, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.asked, (QList<int>{QuestionSurrender, QuestionLost}));
    // The loss ends with WBad as the last sound played.
    QCOMPARE(f.sound.played.last(), QStringLiteral("WBad"));
    f.asked.clear();
    // Once the game has ended, leaving asks nothing.
    f.form->LeaveToMenu();
    QVERIFY(f.asked.isEmpty());
    QVERIFY(!f.game().state().InGame);
}

void WindowTest::questionWindow() {
    // One row per question kind: its window size, whether it has a second button, and the
    // animation it plays.
    struct Row {
        QuestionState state;
        QSize size;
        bool two;
        const char* animation;
    };
    const Row rows[] = {
        {QuestionWon, {470, 130}, true, "GWin"},           {QuestionLost, {470, 130}, true, "GWon"},
        {QuestionTopTenIn, {560, 150}, false, "GSafeMBg"}, {QuestionLeaveMenu, {500, 110}, true, "GBack"},
        {QuestionRepetition, {500, 110}, false, "GZnak1"}, {QuestionSurrender, {500, 110}, true, "GZnak2"},
        {QuestionLeaveGameNet, {500, 110}, true, "GExit2"}};
    for (const Row& row : rows) {
        TFormQuest q(row.state);
        QCOMPARE(q.size(), row.size);
        QCOMPARE(q.secondButton() != nullptr, row.two);
        QCOMPARE(q.animationName(), QString::fromLatin1(row.animation));
        // At least 15 frames must be loaded, so an empty or missing animation fails here.
        QVERIFY(q.findChild<FramePlayer*>()->frameCount() >= 15);
    }
    QCOMPARE(TFormQuest(QuestionLeaveGameNet).messageText(),
             QStringLiteral("To leave game?\nThe party will be considered lost!"));
    // Modal: an unarmed click does nothing, Escape does nothing, an armed "To menu" answers 2.
    QWidget parent;
    parent.resize(900, 600);
    parent.show();
    // singleShot(0) runs once Ask has opened the modal window and entered its own event loop, so
    // the checks act on that window.
    QTimer::singleShot(0, [] {
        auto* q = qobject_cast<TFormQuest*>(QApplication::activeModalWidget());
        QVERIFY(q);
        // This click has no move before it, so it is unarmed; neither it nor Escape closes a
        // QuestionWon window. The move below arms the second button, and its click answers
        // AnswerSecond.
        QTest::mouseClick(q->secondButton(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(q, Qt::Key_Escape);
        QVERIFY(q->isVisible());
        QTest::mouseMove(q->secondButton(), QPoint(6, 6));
        QTest::mouseClick(q->secondButton(), Qt::LeftButton, {}, QPoint(6, 6));
    });
    QCOMPARE(TFormQuest::Ask(&parent, QuestionWon), int(AnswerSecond));

    // In a question Escape is No and Enter is Yes.
    const struct {
        QuestionState state;
        Qt::Key key;
        int answer;
    } keys[] = {{QuestionLeaveMenu, Qt::Key_Escape, AnswerSecond},
                {QuestionLeaveMenu, Qt::Key_Return, AnswerFirst},
                {QuestionSurrender, Qt::Key_Enter, AnswerFirst},
                {QuestionLeaveGameNet, Qt::Key_Escape, AnswerSecond}};
    for (const auto& row : keys) {
        // `row` is captured by reference; it stays alive because Ask blocks until the key has
        // answered.
        QTimer::singleShot(0, [&row] {
            auto* q = qobject_cast<TFormQuest*>(QApplication::activeModalWidget());
            QVERIFY(q);
            QTest::keyClick(q, row.key);
        });
        QCOMPARE(TFormQuest::Ask(&parent, row.state), row.answer);
    }
}

void WindowTest::captionLabel() {
    TVyxLabel label;
    label.setCaption(QStringLiteral("12:00"));
    // With auto-size on, turning the caption by 90 degrees swaps the label's width and height.
    label.setAutoSize(true);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    const QSize flat = label.size();
    label.setAngle(90);
    QTest::qWait(10);
    QCOMPARE(label.size(), flat.transposed());
    // Setting the same angle and caption again must not repaint: the paint count stays as it was.
    const int paints = label.paintCount();
    label.setAngle(90);
    label.setCaption(QStringLiteral("12:00"));
    QTest::qWait(10);
    QCOMPARE(label.paintCount(), paints);
    // The shadow halves each channel: 200, 100, 0 gives 100, 50, 0. The light colour moves each
    // channel four fifths of the way to 255: 200 + 55 × 0.8 = 244, 100 + 155 × 0.8 = 224, 0 + 255
    // × 0.8 = 204.
    QCOMPARE(TVyxLabel::ShadowColor(QColor(200, 100, 0)), QColor(100, 50, 0));
    QCOMPARE(TVyxLabel::LightColor(QColor(200, 100, 0)), QColor(244, 224, 204));
}

void WindowTest::boardPicturesAndLabels() {
    // Styles 0 and 12, each with either side first, and a fresh fixture for every combination.
    for (int style : {0, 12}) {
        for (int firstMove : {1, 2}) {
            Fixture f(style, firstMove);
            f.form->MGamePC1Click();
            QVERIFY(f.messages.isEmpty());
            const BoardPictures& pictures = f.form->gameScreen()->pictures();
            QCOMPARE(pictures.style(), style);
            // The reversed strips differ from the board's own labels, and the one for `FirstSide` is on.
            QVERIFY(pictures.lettersStrip() != pictures.lettersUnder());
            QVERIFY(pictures.digitsStrip() != pictures.digitsUnder());
            QCOMPARE(LabelsArea(pictures, true),
                     Shown(firstMove == 1 ? pictures.lettersStrip() : pictures.lettersUnder(), style));
            QCOMPARE(LabelsArea(pictures, false),
                     Shown(firstMove == 1 ? pictures.digitsStrip() : pictures.digitsUnder(), style));
            // The side that moves first plays the first-mover pieces.
            const QImage firstMan(PiecePath(1, true, false, false));
            // TopMan drawn for the given first side must be PiecePath(1, true, ...) when the
            // computer moves first and PiecePath(1, false, ...) otherwise; both are converted to
            // one format before comparing.
            QCOMPARE(pictures.Piece(TopMan, firstMove).convertToFormat(QImage::Format_ARGB32),
                     (firstMove == 1 ? firstMan : QImage(PiecePath(1, false, false, false)))
                         .convertToFormat(QImage::Format_ARGB32));
            // On a perspective board the corner pixel is fully transparent.
            if (IsPerspectiveStyle(style)) QCOMPARE(qAlpha(pictures.boardBitmap().pixel(0, 0)), 0);
        }
    }
}

void WindowTest::drawFieldMatchesAFullRedraw_data() {
    QTest::addColumn<int>("style");
    QTest::newRow("flat") << 4;
    QTest::newRow("perspective") << 16;
    QTest::newRow("perspective, Medieval") << 20;
}

// Redrawing one field leaves the picture a full redraw would give: on perspective boards the erased band
// reaches into the neighbours' pictures, which are drawn again.
void WindowTest::drawFieldMatchesAFullRedraw() {
    QFETCH(int, style);
    // This test draws without a window, so the assets are set up here directly.
    InitKorvelAssets();
    BoardPictures pictures;
    QVERIFY(pictures.LoadBoard(style, QStringLiteral(KORVEL_TEST_DIST_DIR)));
    // Piece set 2 for perspective styles, 3 for flat ones.
    pictures.LoadPieces(IsPerspectiveStyle(style) ? 2 : 3);
    // Labels as for the computer moving first, matching the side 1 passed to every drawing below.
    pictures.SetBoardLabels(1);
    const Board board = MakeBoard(kCrowded);
    // The reference picture of the whole crowded board.
    const QImage full = pictures.DrawAllFields(board, 1);
    // Each playing square changes once: an empty dark square gets a TopKing, and any other square
    // becomes empty. DrawField gets the old board plus the new code, and its result on a copy of
    // `full` must equal a full drawing of the changed board. The failure message names the square.
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c) {
            // Light squares are redrawn empty; dark ones change between empty and a piece.
            const int code = board.at(r, c) == Empty && IsDarkSquare(r, c) ? TopKing : Empty;
            Board changed = board;
            changed.at(r, c) = static_cast<std::uint8_t>(code);
            QImage image = full;
            pictures.DrawField(image, board, r, c, code, 1);
            QVERIFY2(image == pictures.DrawAllFields(changed, 1),
                     qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
        }
}

void WindowTest::missingBundleFallsBackToStyleZero() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    // The program folder a/b is empty, while its parent `a` is the second place the window looks.
    const QString program = dir.filePath(QStringLiteral("a/b"));
    {
        // With a folder given, the fixture builds none of its own, so nothing from the built
        // folder is there.
        Fixture f(10, 2, 7, 0, program);
        f.form->MGamePC1Click();
        // Style 10 needs VyxBoards02.rcc. Its absence is reported once, and the style falls back
        // to 0, whose board is 344 by 344.
        QCOMPARE(f.messages, QStringList{QStringLiteral("Can`t find VyxBoards02.rcc")});
        QCOMPARE(f.form->settings().BoardStyle, 0);
        QCOMPARE(f.form->gameScreen()->boardImage().size(), QSize(344, 344));
        // The game goes on on the flat board.
        f.Drag({8, 5, 7, 6});
        // The player's step still lands, so the game goes on.
        QCOMPARE(f.game().state().board.at(7, 6), std::uint8_t(BottomMan));
    }
    // The parent folder of the program is the second place looked in.
    QVERIFY(QFile::link(QStringLiteral(KORVEL_TEST_DIST_DIR "/VyxBoards02.rcc"),
                        dir.filePath(QStringLiteral("a/VyxBoards02.rcc"))));
    // The first fixture was destroyed at the end of its block. This one finds the bundle linked
    // into the parent folder, shows no message and keeps style 10.
    Fixture f(10, 2, 7, 0, program);
    f.form->MGamePC1Click();
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(f.form->gameScreen()->pictures().style(), 10);
}

void WindowTest::saveLoadRoundTrip() {
    QTemporaryDir dir;
    // Style 12, with the computer moving first at level 11.
    Fixture f(12, 1, 11);
    const QString folder = f.programFolder;
    f.form->MGamePC1Click();
    Game& g = f.game();
    QVERIFY(f.WaitForPlayer());  // the computer has made the first move
    const Board saved = g.state().board;
    f.chosenFile = dir.filePath(QStringLiteral("saved.vlm"));
    f.form->SaveClick();
    // The save dialog proposes Game1.vlm in the program folder with the vlm filter.
    QCOMPARE(f.dialogs.last(), QStringLiteral("save|Velmar Files (*.vlm)|Game1.vlm|") + folder);
    // The file's lines end in CRLF, including the last, so splitting gives ten parts: eight board
    // rows, a ninth line (here 1), and an empty part after the final CRLF.
    const QStringList lines = FileText(f.chosenFile).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[8], QStringLiteral("1"));
    QCOMPARE(lines[0], QStringLiteral("01010101"));
    // The history file is each history line followed by CRLF.
    f.chosenFile = dir.filePath(QStringLiteral("history.txt"));
    f.form->SaveHistoryClick();
    QCOMPARE(f.dialogs.last(), QStringLiteral("save|Text Files (*.txt)|Game1.txt|") + folder);
    QStringList history;
    for (const std::string& line : g.state().history.lines) history << QString::fromStdString(line);
    QCOMPARE(FileText(f.chosenFile), history.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // Play on, then load: the saved position with the labels reversed and the local player to move.
    f.Drag(EnumerateSteps(g.state().board, g.state().movable).front());
    QVERIFY(f.WaitForPlayer());
    QVERIFY(g.state().board != saved);
    f.chosenFile = dir.filePath(QStringLiteral("saved.vlm"));
    // Loading replaces the played-on game with the saved position: FirstSide 1, side 2 to move,
    // phase Loaded, a header-only history, and only side-2 pieces movable.
    f.form->LoadClick();
    QCOMPARE(f.dialogs.last(), QStringLiteral("open|Velmar Files (*.vlm)|Game1.vlm|") + folder);
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(g.state().board, saved);
    QCOMPARE(g.state().FirstSide, 1);
    QCOMPARE(g.state().SideToMove, 2);
    QCOMPARE(g.state().GamePhase, int(PhaseLoaded));
    QCOMPARE(g.state().history.lines.size(), std::size_t(4));
    QVERIFY(g.state().movable.map.CountMarked() > 0);
    for (const Step& step : EnumerateSteps(g.state().board, g.state().movable))
        QVERIFY(IsPieceOfSide(g.state().board.at(step.fromRow, step.fromCol), 2));
    const BoardPictures& pictures = f.form->gameScreen()->pictures();
    // Labels and pieces are drawn as for FirstSide 1: the picture equals the full drawing with
    // side 1 and differs from the one with side 2.
    QCOMPARE(LabelsArea(pictures, true), Shown(pictures.lettersStrip(), 12));
    QCOMPARE(f.form->gameScreen()->boardImage(), pictures.DrawAllFields(saved, 1));
    QVERIFY(f.form->gameScreen()->boardImage() != pictures.DrawAllFields(saved, 2));

    // A load while the computer searches (at the configured level 11 now) drops the step it finds.
    f.Drag(EnumerateSteps(g.state().board, g.state().movable).front());
    // The player's step gives the move to the computer, and this tick starts the level-11 search.
    f.Tick();
    QVERIFY(f.form->searchRunning());
    // Loading while the search runs stops it from counting at once. Once the thread is idle and a
    // pause has passed, the loaded position still stands with side 2 to move, so the search's step
    // was dropped.
    f.form->LoadClick();
    QVERIFY(!f.form->searchRunning());
    QTRY_VERIFY(!f.form->searchThreadBusy());
    QTest::qWait(50);
    QCOMPARE(g.state().board, saved);
    QCOMPARE(g.state().SideToMove, 2);
    QCOMPARE(g.state().history.lines.size(), std::size_t(4));
    QVERIFY(f.messages.isEmpty());
}

void WindowTest::crowdedSavedGameAtLevelEleven() {
    // A saved game may hold more pieces than a game ever starts with: here 13 of the computer's and 12 of
    // the player's. The player steps, and the computer answers at level 11.
    QTemporaryDir dir;
    Fixture f(0, 2, 11);
    f.form->MGamePC1Click();
    Game& g = f.game();
    f.chosenFile = dir.filePath(QStringLiteral("crowded.vlm"));
    // Eight board rows and a ninth line of 2.
    QVERIFY(WriteText(f.chosenFile,
                      "01010101\r\n10101010\r\n01010101\r\n10000000\r\n00000000\r\n20202020\r\n"
                      "02020202\r\n20202020\r\n2\r\n"));
    f.form->LoadClick();
    QVERIFY(f.messages.isEmpty());
    // 25 pieces in all, more than a starting position holds.
    QCOMPARE(CountPieces(g.state().board), 25);
    const Step step = EnumerateSteps(g.state().board, g.state().movable).front();
    f.Drag(step);
    const Board afterStep = g.state().board;
    QVERIFY(afterStep.at(step.toRow, step.toCol) == BottomMan);
    // Up to a minute, because a level-11 search on a crowded board can take long.
    QVERIFY(f.WaitForPlayer(60000));
    QCOMPARE(g.state().SideToMove, 2);
    bool computerMoved = false;
    // The computer moved if any square that held a side-1 piece after the player's step now holds
    // something else.
    for (int r = 3; r <= 10; ++r)
        for (int c = 3; c <= 10; ++c)
            if (IsPieceOfSide(afterStep.at(r, c), 1) && g.state().board.at(r, c) != afterStep.at(r, c))
                computerMoved = true;
    QVERIFY(computerMoved);

    // The strip shows all 13 of the computer's pieces whole: along the middle of its lower row, 13 runs of
    // piece pixels, none cut off by the strip's end.
    const QImage strip = f.form->gameScreen()->piecesStrip();
    const QSize piece = f.form->gameScreen()->pictures().Piece(TopMan, 2, true).size();
    // The strip's lower row starts at y 45, so half a piece further down crosses every piece in
    // that row.
    const int y = 45 + piece.height() / 2;
    QList<int> runs;
    // A run starts at x 0 or after a transparent pixel, and grows with each opaque pixel. Thirteen
    // runs, each wider than half a piece, mean every piece is drawn and none is cut short by the
    // strip's end.
    for (int x = 0; x < strip.width(); ++x)
        if (qAlpha(strip.pixel(x, y)) > 0) {
            if (x == 0 || qAlpha(strip.pixel(x - 1, y)) == 0) runs << 0;
            ++runs.last();
        }
    QCOMPARE(runs.size(), 13);
    for (int run : runs) QVERIFY(run > piece.width() / 2);
}

void WindowTest::piecesStripPitch_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("most");
    QTest::addColumn<int>("pitch");
    // Columns are strip width, largest piece count and expected pitch for a 25-pixel piece. Twelve
    // at 33 use 11 × 33 + 25 = 388 of 400. Thirteen at 33 would need 421, but at 31 they use 397.
    // Thirty-two at 12 use 397, and twenty at 31 use 614 of 623.
    QTest::newRow("twelve fill a narrow strip") << 400 << 12 << 33;
    QTest::newRow("fewer keep the same pitch") << 400 << 3 << 33;
    QTest::newRow("thirteen close up") << 400 << 13 << 31;
    QTest::newRow("a whole board of one side") << 400 << 32 << 12;
    QTest::newRow("a wide strip") << 623 << 20 << 31;
}

void WindowTest::piecesStripPitch() {
    QFETCH(int, width);
    QFETCH(int, most);
    QFETCH(int, pitch);
    QCOMPARE(GameScreen::PiecesStripPitch(width, 25, most), pitch);
    // Whatever the pitch, the last piece must end inside the strip.
    QVERIFY((most - 1) * pitch + 25 <= width);
}

void WindowTest::malformedFileIsRefused() {
    QTemporaryDir dir;
    Fixture f(0);
    f.form->MGamePC1Click();
    Game& g = f.game();
    // A move is played first, so the state that must survive is a game in progress, not a fresh
    // one.
    f.Drag({8, 5, 7, 6});
    QVERIFY(f.WaitForPlayer());
    const GameState before = g.state();
    const QImage picture = f.form->gameScreen()->boardImage();
    // Seven valid board rows, which the cases extend or break.
    const QByteArray rows = "01010101\r\n10101010\r\n01010101\r\n00000000\r\n00000000\r\n20202020\r\n02020202\r\n";
    // Each case pairs the file's bytes with a phrase the message must contain. The last case drops
    // the first 10 bytes of `rows`, its first row and CRLF, and puts 11010101 in its place.
    const struct {
        QByteArray text;
        const char* problem;
    } cases[] = {
        {"01010101\r\n10101010\r\n", "fewer than nine lines"},
        {rows + "2020202\r\n1\r\n", "Line 8 of the saved game is not 8 characters long"},
        {rows + "20205020\r\n1\r\n", "Line 8 of the saved game, character 5, is not a digit from 0 to 4"},
        {"11010101\r\n" + rows.mid(10) + "20202020\r\n1\r\n",
         "Line 1 of the saved game, character 1, puts a piece on a light square"},
    };
    f.chosenFile = dir.filePath(QStringLiteral("bad.vlm"));
    for (const auto& c : cases) {
        QVERIFY(WriteText(f.chosenFile, c.text));
        f.form->LoadClick();
        // Exactly one message, naming the problem and starting with the file's name.
        QVERIFY2(f.messages.size() == 1 && f.messages[0].contains(QString::fromLatin1(c.problem)), c.problem);
        QVERIFY(f.messages[0].startsWith(QStringLiteral("bad.vlm")));
        f.messages.clear();
        // A refused load changes nothing: board, history, first side, phase, loaded flag and
        // picture are all as before.
        QCOMPARE(g.state().board, before.board);
        QCOMPARE(g.state().history.lines, before.history.lines);
        QCOMPARE(g.state().FirstSide, before.FirstSide);
        QCOMPARE(g.state().GamePhase, before.GamePhase);
        QCOMPARE(g.state().GameLoaded, false);
        QCOMPARE(f.form->gameScreen()->boardImage(), picture);
    }
    // A cancelled dialog changes nothing and says nothing.
    f.chosenFile.clear();
    // An empty answer from the chooser is a cancelled dialog: load and save both return without a
    // message.
    f.form->LoadClick();
    f.form->SaveClick();
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(g.state().board, before.board);
}

void WindowTest::fileFailuresInTheInterfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Russian") << 1;
    QTest::newRow("German") << 2;
    QTest::newRow("French") << 3;
}

// Refused saved games, a missing file and a failed write are told in the interface language, with the
// file, line and character they name.
void WindowTest::fileFailuresInTheInterfaceLanguage() {
    QFETCH(int, language);
    const auto lang = static_cast<Language>(language);
    // Looks an entry up for the language under test, so each expected message is built the same
    // way in every language.
    auto text = [lang](const TLangText& entry) { return QString::fromStdString(Lang(entry, lang)); };
    QTemporaryDir dir;
    Fixture f(0, 2, 7, language);
    f.form->MGamePC1Click();
    const QByteArray rows = "01010101\r\n10101010\r\n01010101\r\n00000000\r\n00000000\r\n20202020\r\n02020202\r\n";
    const struct {
        QByteArray bytes;
        QString message;
    } refusals[] = {
        {"01010101\r\n10101010\r\n", text(kTxtSavedGameTooShort)},
        {rows + "2020202\r\n1\r\n", text(kTxtSavedGameLineLength).arg(8)},
        {rows + "20205020\r\n1\r\n", text(kTxtSavedGameNotDigit).arg(8).arg(5)},
        {"11010101\r\n" + rows.mid(10) + "20202020\r\n1\r\n", text(kTxtSavedGameLightSquare).arg(1).arg(1)},
    };
    f.chosenFile = dir.filePath(QStringLiteral("bad.vlm"));
    for (const auto& r : refusals) {
        QVERIFY(WriteText(f.chosenFile, r.bytes));
        f.form->LoadClick();
        QCOMPARE(f.messages, QStringList{QStringLiteral("bad.vlm: ") + r.message});
        f.messages.clear();
    }
    f.chosenFile = dir.filePath(QStringLiteral("gone.vlm"));
    f.form->LoadClick();
    // For a missing file: its name, then the not-found text, then the name again.
    QCOMPARE(f.messages, QStringList{QStringLiteral("gone.vlm: ") + text(kTxtCantFind) + QStringLiteral("gone.vlm")});
    f.messages.clear();
    // A folder that is not there: nothing is written and the player is told why.
    f.chosenFile = dir.filePath(QStringLiteral("no/such/folder/Game1.vlm"));
    // The save fails because the folder is missing. The message is the can't-write text, the full
    // path, a colon, and the reason.
    f.form->SaveClick();
    QCOMPARE(f.messages,
             QStringList{text(kTxtCantWrite) + f.chosenFile + QStringLiteral(": ") + text(kTxtNoSuchFileOrFolder)});
    // In Russian, none of the English wording may appear.
    if (lang == Language::Russian) QVERIFY(!f.messages[0].contains(QStringLiteral("Can`t")));
}

void WindowTest::moodFiguresFollowThePieceSet() {
    Fixture f(0);
    f.form->MGamePC1Click();
    const struct {
        int set;
        const char* first;
        const char* second;
    } sets[] = {{1, "GPopR", "GPopB"}, {2, "GPopF", "GPopY"}, {0, "GPopR", "GPopW"}, {3, "GPopR", "GPopB"}};
    // Sets 1 and 3 share both figures; set 0 differs from set 1 only in the second.
    for (const auto& row : sets) {
        f.form->setPieceSet(row.set);
        QCOMPARE(f.form->gameScreen()->moodFigure(0)->animationName(), QString::fromLatin1(row.first));
        QCOMPARE(f.form->gameScreen()->moodFigure(1)->animationName(), QString::fromLatin1(row.second));
    }
    // The local player moves first (the second figure's colour) and gets ahead: that figure rises to
    // frame 4 and stays; a reload of the pictures keeps the frame.
    Game& g = f.game();
    EditState(g).board =
        MakeBoard({"........", "m.......", "........", "........", "........", "..M.M...", ".....M..", "........"});
    // Side 2 to move with more pieces, so the second figure starts rising and the first stays
    // still.
    EditState(g).movable = FindMovablePieces(2, g.state().board);
    f.form->RefreshScreen();
    FramePlayer* second = f.form->gameScreen()->moodFigure(1);
    QVERIFY(second->isAnimating());
    QVERIFY(!f.form->gameScreen()->moodFigure(0)->isAnimating());
    // Advances one frame at a time, at most 40 times, until the animation stops; it must stop on
    // frame 4.
    for (int guard = 0; guard < 40 && second->isAnimating(); ++guard) second->advance();
    QCOMPARE(second->currentFrame(), 4);
    // Set 2 renames the figure to GPopY, and the frame survives the change of pictures.
    f.form->setPieceSet(2);
    QCOMPARE(second->animationName(), QStringLiteral("GPopY"));
    QCOMPARE(second->currentFrame(), 4);
    QVERIFY(f.form->gameScreen()->sideIndicator()->isVisible());
}

void WindowTest::fontsFollowTheLanguage() {
    const struct {
        int language;
        Language face;
        int normal;
        int hot;
    } rows[] = {{0, Language::English, 12, 14}, {1, Language::Russian, 12, 14}, {2, Language::German, 10, 10}};
    // Expected point sizes of the normal and hot fonts: 12 and 14 for English and Russian, 10 and
    // 10 for German.
    for (const auto& row : rows) {
        Fixture f(0, 2, 7, row.language);
        f.form->MGamePC1Click();
        const QString family = GameFontFamily(FontRole::Casual, row.face);
        // All six command buttons, CButton1 to CButton6, and the name label use the language's
        // Casual face.
        for (int i = 1; i <= 6; ++i) {
            auto* button = f.form->findChild<ArmedButton*>(QStringLiteral("CButton%1").arg(i));
            QCOMPARE(button->normalFont().families().value(0), family);
            QCOMPARE(button->normalFont().pointSize(), row.normal);
            QCOMPARE(button->hotFont().pointSize(), row.hot);
        }
        QCOMPARE(f.form->findChild<TVyxLabel*>(QStringLiteral("VyxLabelName"))->font().families().value(0), family);
    }
    // The English and Russian Casual faces are the same family.
    QCOMPARE(GameFontFamily(FontRole::Casual, Language::Russian), GameFontFamily(FontRole::Casual, Language::English));
}

// Pictures of the game screen to look at: set KORVEL_SHOTS_DIR to a folder.
void WindowTest::screenshots() {
    const QString dir = qEnvironmentVariable("KORVEL_SHOTS_DIR");
    if (dir.isEmpty()) QSKIP("KORVEL_SHOTS_DIR not set");
    struct Shot {
        int style;
        int theme;
        int set;
        int firstMove;
        int language;
    };
    // Each shot gives the board style, theme, piece set, first move and language.
    const Shot shots[] = {{0, 0, 0, 2, 0},  {5, 1, 3, 1, 0},  {6, 0, 2, 2, 2},  {3, 1, 1, 1, 1},  {10, 1, 1, 2, 0},
                          {16, 0, 2, 1, 3}, {20, 1, 1, 2, 0}, {20, 0, 2, 1, 1}, {12, 0, 1, 1, 0}, {24, 1, 2, 2, 0}};
    for (const Shot& shot : shots) {
        Fixture f(shot.style, shot.firstMove, 7, shot.language);
        f.form->setTheme(shot.theme);
        f.form->setPieceSet(shot.set);
        f.form->MGamePC1Click();
        Game& g = f.game();
        // The crowded board with two recorded moves, so both pieces and history show.
        EditState(g).board = MakeBoard(kCrowded);
        EditState(g).movable = FindMovablePieces(2, g.state().board);
        EditState(g).history.RecordMove(g.state().FirstSide, g.state().FirstSide, 8, 5, 7, 6);
        EditState(g).history.RecordMove(3 - g.state().FirstSide, g.state().FirstSide, 5, 6, 6, 5);
        f.form->RefreshScreen();
        // A pause of 1.5 seconds lets the animations run before the grab.
        QTest::qWait(1500);
        f.form->grab().save(QStringLiteral("%1/game-style%2-theme%3-set%4-first%5-lang%6.png")
                                .arg(dir)
                                .arg(shot.style)
                                .arg(shot.theme)
                                .arg(shot.set)
                                .arg(shot.firstMove)
                                .arg(shot.language));
    }
    // The question windows are shot with a score detail text.
    for (QuestionState state : {QuestionWon, QuestionTopTenIn, QuestionSurrender, QuestionLeaveGameNet}) {
        TFormQuest q(state, QStringLiteral("Score: 7; Place: 2"));
        q.show();
        QTest::qWait(1300);
        q.grab().save(QStringLiteral("%1/quest-%2.png").arg(dir).arg(state));
    }
}

namespace {

// The board picture as it would be without any mark.
QImage Unmarked(TForm1& form) {
    // Draws the current position with an empty mark set, so it differs from the screen whenever a
    // move or hint mark is shown.
    return DrawBoardScene(form.gameScreen()->pictures(), form.game().state().board, form.game().state().FirstSide, {});
}

// Finds a menu action by object name; returns null when there is none.
QAction* Action(TForm1& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

}  // namespace

void WindowTest::takeBackTwiceThenPlayOn() {
    Fixture f(0);
    f.form->MGamePC1Click();
    Game& g = f.game();
    // Take-back is offered but off until a move has been played.
    QAction* takeBack = Action(*f.form, "MTakeBack");
    QVERIFY(takeBack->isVisible());
    QVERIFY(!takeBack->isEnabled());
    // boards[k] and histories[k] hold the state after k rounds of the player's move and the
    // computer's answer; index 0 is the start.
    std::vector<Board> boards{g.state().board};
    std::vector<std::vector<std::string>> histories{g.state().history.lines};
    for (int move = 0; move < 3; ++move) {
        f.Drag(EnumerateSteps(g.state().board, g.state().movable).back());
        QVERIFY(f.WaitForPlayer());
        QCOMPARE(g.state().GameResult, 0);
        boards.push_back(g.state().board);
        histories.push_back(g.state().history.lines);
    }
    QVERIFY(takeBack->isEnabled());
    // Each take-back undoes one round: the first restores boards[2], the second boards[1], history
    // included.
    takeBack->trigger();
    QCOMPARE(g.state().board, boards[2]);
    QCOMPARE(g.state().history.lines, histories[2]);
    takeBack->trigger();
    QCOMPARE(g.state().board, boards[1]);
    QCOMPARE(g.state().history.lines, histories[1]);
    // The board shows the position with the computer's move before it marked again.
    std::vector<CellRef> cells;
    // The squares of the computer's move that led to boards[1] are marked again; the picture
    // equals the scene drawn with those cells and no hint.
    for (const auto& [row, col] : g.record.OpponentMoveSquares()) cells.push_back({row, col});
    QVERIFY(!cells.empty());
    QCOMPARE(f.form->gameScreen()->boardImage(), DrawBoardScene(f.form->gameScreen()->pictures(), g.state().board,
                                                                g.state().FirstSide, {cells, std::nullopt}));
    // The history list has as many rows as the history has lines.
    QCOMPARE(f.form->findChild<QListWidget*>(QStringLiteral("ListHistory"))->count(),
             static_cast<int>(histories[1].size()));
    // Play on from there: another step, and the computer answers.
    const Step other = EnumerateSteps(g.state().board, g.state().movable).front();
    f.Drag(other);
    QVERIFY(f.WaitForPlayer());
    QCOMPARE(g.state().history.lines.size(), histories[1].size() + 1);
    // A game resumed after take-backs still writes a history that replays to its board.
    QVERIFY(HistoryReplaysTo(g.state().history, g.state().FirstSide, g.state().board));
    // Back to the start, and no further.
    takeBack->trigger();
    takeBack->trigger();
    QCOMPARE(g.state().board, boards[0]);
    // At the start position take-back is off, and calling its handler directly leaves the board
    // there.
    QVERIFY(!takeBack->isEnabled());
    f.form->TakeBackClick();
    QCOMPARE(g.state().board, boards[0]);
}

void WindowTest::hintMarksTheSearchsChoice() {
    // Style 16, player first, search depth 9.
    Fixture f(16, 2, 9);
    f.form->MGamePC1Click();
    Game& g = f.game();
    for (int move = 0; move < 3; ++move) {
        f.Drag(EnumerateSteps(g.state().board, g.state().movable).back());
        QVERIFY(f.WaitForPlayer());
    }
    // The search depth in plies equals the configured level 9.
    QCOMPARE(g.ComputerSearchPlies(), 9);
    const Board before = g.state().board;
    QAction* hint = Action(*f.form, "MHint");
    QVERIFY(hint->isVisible() && hint->isEnabled());
    hint->trigger();
    // The hint's search runs in the background; it may take up to 20 seconds to show.
    QTRY_VERIFY_WITH_TIMEOUT(f.form->gameScreen()->hintShown().has_value(), 20000);
    const Step proposed = *f.form->gameScreen()->hintShown();
    QCOMPARE(g.state().board, before);  // a hint plays nothing
    const auto legal = EnumerateSteps(g.state().board, g.state().movable);
    QVERIFY(std::find(legal.begin(), legal.end(), proposed) != legal.end());
    // The search at the same level, asked directly, ranks it among its best.
    const SearchView view = LocalPlayerAsSearchSide(g.state().board, g.state().movable);
    Searcher searcher;
    SearchRequest request;
    request.searchPlies = 9;
    const SearchOutcome outcome = searcher.ChooseComputerMove(view.board, view.movable, request);
    bool among = false;
    for (const ScoredStep& tied : outcome.tied) among |= FromSearchView(tied.step) == proposed;
    QVERIFY(among);
    // Marked on the board, and gone when a piece is taken up.
    QVERIFY(f.form->gameScreen()->boardImage() != Unmarked(*f.form));
    // Taking up the hinted piece removes the hint at once.
    QTest::mousePress(f.form->gameScreen(), Qt::LeftButton, {}, f.Point(proposed.fromRow, proposed.fromCol));
    QVERIFY(!f.form->gameScreen()->hintShown());
    // Dropping it plays the proposed step, and the computer then answers.
    QTest::mouseRelease(f.form->gameScreen(), Qt::LeftButton, {}, f.Point(proposed.toRow, proposed.toCol));
    QVERIFY(f.WaitForPlayer());
}

void WindowTest::noTakeBackOrHintWhereResultsAreKept() {
    struct Kind {
        const char* name;
        bool net;
        int role;
        int slot;
    };
    // Game kinds whose results are kept, each with its network flag, role and slot.
    const Kind kinds[] = {{"tournament member", false, 0, 3},
                          {"club account", false, 0, kClubAccountSlot},
                          {"single network game", true, 1, kSingleGameSlot},
                          {"network tournament", true, 2, kNewMemberSlot},
                          {"online tournament", true, 1, kOnlineTournamentSlot}};
    for (const Kind& kind : kinds) {
        Fixture f(0);
        // SetKind and StartGame set up each kind directly, without going through a menu.
        f.form->match().SetKind(kind.net, kind.role);
        f.form->match().StartGame(kind.slot, "Computer", "You", {"16.12.2026", "20:00"});
        f.form->RefreshScreen();
        Game& g = f.game();
        // Side 2 to move with movable pieces, so a refusal cannot come from the move being the
        // computer's.
        EditState(g).SideToMove = 2;
        EditState(g).movable = FindMovablePieces(2, g.state().board);
        f.form->RefreshScreen();
        QVERIFY2(!Action(*f.form, "MTakeBack")->isVisible(), kind.name);
        QVERIFY2(!Action(*f.form, "MHint")->isVisible(), kind.name);
        QVERIFY2(!g.CanHint() && !g.CanTakeBack(), kind.name);
        // Calling the handlers directly does nothing; the short wait would let a hint search that
        // had started show up.
        f.form->HintClick();
        f.form->TakeBackClick();
        QTest::qWait(20);
        QVERIFY2(!f.form->gameScreen()->hintShown() && !f.form->gameScreen()->hintSearchRunning(), kind.name);
    }
}

void WindowTest::opponentMoveMarkedAndSliding() {
    Fixture f(4);
    f.form->MGamePC1Click();
    Game& g = f.game();
    f.Drag(EnumerateSteps(g.state().board, g.state().movable).back());
    // The computer's piece slides; the move is handed on only once it has arrived.
    QVERIFY(f.TickUntil([&f] { return f.form->gameScreen()->slideRunning(); }));
    // While the computer's piece slides, the move number is still 1 and the player's piece at 8, 3
    // cannot be picked up.
    QVERIFY(f.form->match().stepBeingShown());
    QCOMPARE(g.state().history.moveNumber, 1);
    QVERIFY(!f.form->match().IsPickable(8, 3));
    QVERIFY(f.WaitForPlayer());
    // The slide has ended by the time the turn comes back, and the move number is 2.
    QVERIFY(!f.form->gameScreen()->slideRunning());
    QCOMPARE(g.state().history.moveNumber, 2);
    // Its start and end squares are marked under the pieces.
    const auto squares = g.record.OpponentMoveSquares();
    // Two marked squares: where the computer's piece started and where it ended.
    QCOMPARE(squares.size(), std::size_t(2));
    QVERIFY(f.form->gameScreen()->boardImage() != Unmarked(*f.form));
    std::vector<CellRef> cells;
    for (const auto& [row, col] : squares) cells.push_back({row, col});
    QCOMPARE(f.form->gameScreen()->boardImage(), DrawBoardScene(f.form->gameScreen()->pictures(), g.state().board,
                                                                g.state().FirstSide, {cells, std::nullopt}));
    // Taking up a piece takes the marks away.
    const Step next = EnumerateSteps(g.state().board, g.state().movable).front();
    // Pressing on a movable piece removes the marks at once; releasing on the same square leaves
    // the board unchanged.
    QTest::mousePress(f.form->gameScreen(), Qt::LeftButton, {}, f.Point(next.fromRow, next.fromCol));
    QCOMPARE(f.form->gameScreen()->boardImage(), Unmarked(*f.form));
    QTest::mouseRelease(f.form->gameScreen(), Qt::LeftButton, {}, f.Point(next.fromRow, next.fromCol));
}

void WindowTest::opponentMoveOptionOff() {
    Fixture f(10);
    // Switching the option off saves it at once to the view settings file in the fixture's folder.
    f.form->ApplyOption(OptionKind::OpponentMove, 0);
    // Written into the test's own program folder, never into the one the game is run from.
    QVERIFY(!LoadViewSettings(ToPath(f.programFolder) / kViewSettingsFileName).ShowOpponentMove);
    f.form->MGamePC1Click();
    Game& g = f.game();
    bool slid = false;
    f.Drag(EnumerateSteps(g.state().board, g.state().movable).back());
    QElapsedTimer t;
    t.start();
    // Ticks until the player's turn, noting whether any slide ever ran; none may, and no marks may
    // be drawn.
    while (t.elapsed() < 15000 && !(g.state().SideToMove == 2 && !f.form->match().stepBeingShown() &&
                                    !f.form->searchRunning() && g.record.NextMover() == 2)) {
        slid |= f.form->gameScreen()->slideRunning();
        f.Tick();
        QTest::qWait(1);
    }
    QVERIFY(!slid);
    QCOMPARE(f.form->gameScreen()->boardImage(), Unmarked(*f.form));
}

void WindowTest::pdnSavedAndOpenedAgain() {
    QTemporaryDir dir;
    // Style 0, with the computer moving first.
    Fixture f(0, 1);
    f.form->MGamePC1Click();
    Game& g = f.game();
    QVERIFY(f.WaitForPlayer());
    for (int move = 0; move < 4; ++move) {
        f.Drag(EnumerateSteps(g.state().board, g.state().movable).back());
        QVERIFY(f.WaitForPlayer());
    }
    const Board played = g.state().board;
    const auto history = g.state().history.lines;
    f.chosenFile = dir.filePath(QStringLiteral("game.pdn"));
    Action(*f.form, "MSavePdn")->trigger();
    // Only the first three fields are compared; the folder is left out.
    QCOMPARE(f.dialogs.last().section(QLatin1Char('|'), 0, 2), QStringLiteral("save|PDN Files (*.pdn)|Game1.pdn"));
    const QString text = FileText(f.chosenFile);
    QVERIFY(text.contains(QStringLiteral("[White \"Computer\"]")));
    QVERIFY(text.contains(QStringLiteral("[GameType \"25\"]")));

    // A new game, then the saved one opened: the same position, history and side, and it goes on.
    f.form->LeaveToMenu();
    f.form->MGamePC1Click();
    QVERIFY(f.WaitForPlayer());
    // Opening the PDN replaces the new game with the saved one: the same board, FirstSide 1, the
    // same history after the header, and take-back on.
    Action(*f.form, "MOpenPdn")->trigger();
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(g.state().board, played);
    QCOMPARE(g.state().FirstSide, 1);
    QCOMPARE(g.state().history.lines.size(), history.size());
    for (std::size_t i = 4; i < history.size(); ++i) QCOMPARE(g.state().history.lines[i], history[i]);
    QVERIFY(Action(*f.form, "MTakeBack")->isEnabled());
    f.Drag(EnumerateSteps(g.state().board, g.state().movable).back());
    QVERIFY(f.WaitForPlayer());
    // The opened game goes on, adding one line for the new round.
    QCOMPARE(g.state().history.lines.size(), history.size() + 1);

    // Two games in one file: the chosen one is opened.
    QVERIFY(WriteText(dir.filePath(QStringLiteral("two.pdn")),
                      "[White \"A\"]\n1. c3-d4 f6-g5 *\n\n[White \"B\"]\n1. c3-b4 b6-a5 2. b4-c5 *\n"));
    f.chosenFile = dir.filePath(QStringLiteral("two.pdn"));
    QStringList offered;
    // The chooser returns index 1, the second game offered.
    f.form->setGameChooser([&offered](const QStringList& games) {
        offered = games;
        return 1;
    });
    f.form->OpenPdnClick();
    QCOMPARE(offered, QStringList({QStringLiteral("1. A - ? *"), QStringLiteral("2. B - ? *")}));
    QCOMPARE(g.state().FirstSide, 1);  // black is to move after three moves: the local player plays black
    QCOMPARE(g.state().history.lines.back(), std::string("02. B4:C5"));

    // An illegal move is refused by name and the game stays as it was.
    const Board kept = g.state().board;
    // d6-d5 is not a diagonal step, so the file is refused and the message names that move.
    QVERIFY(WriteText(dir.filePath(QStringLiteral("bad.pdn")), "1. c3-d4 d6-d5 *\n"));
    f.chosenFile = dir.filePath(QStringLiteral("bad.pdn"));
    f.form->OpenPdnClick();
    QCOMPARE(g.state().board, kept);
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.last().contains(QStringLiteral("d6-d5")), qPrintable(f.messages.last()));
}

// The opponent's move marked, and a step in the middle of its slide, on a flat and a perspective board in
// both themes: set KORVEL_SHOTS_DIR to a folder.
void WindowTest::moveScreenshots() {
    const QString dir = qEnvironmentVariable("KORVEL_SHOTS_DIR");
    if (dir.isEmpty()) QSKIP("KORVEL_SHOTS_DIR not set");
    for (int style : {4, 16})
        for (int theme : {0, 1}) {
            Fixture f(style, 2, 7);
            f.form->setTheme(theme);
            f.form->MGamePC1Click();
            f.Drag({8, 5, 7, 6});
            QVERIFY(f.TickUntil([&f] { return f.form->gameScreen()->slideRunning(); }));
            // A grab halfway through StepSlide::kSlideMs, then another once the turn is back and
            // 300 ms have passed for the marks.
            QTest::qWait(StepSlide::kSlideMs / 2);
            const QString name = QStringLiteral("%1/move-style%2-theme%3").arg(dir).arg(style).arg(theme);
            f.form->grab().save(name + QStringLiteral("-slide.png"));
            QVERIFY(f.WaitForPlayer());
            QTest::qWait(300);
            f.form->grab().save(name + QStringLiteral("-marked.png"));
        }
}

// Creates the application and runs every private slot in declaration order; the moc include
// supplies the meta-object code for the class defined in this file.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
