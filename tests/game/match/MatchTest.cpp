// The running game without widgets: a scripted opponent answers the match, a viewer plays the window's
// part (it shows each step, waits for its sounds in a nested event loop as the media layer does, and
// says when the step was shown).

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "game/match/Match.h"
#include "support/GameStateAccess.h"
#include "support/Positions.h"

using namespace korvel;
using korvel::testing::MakeBoard;

namespace {

const Game::Header kHeader{"16.12.2026", "19:00"};
// The settings of the single games below, which outlive them: the local player moves first.
const Settings kHumanFirst = DefaultSettings();

// Side 1 playing from a script: one queued step per request, answered at once or, as the search thread
// and the network do, through the event loop.
class ScriptedOpponent : public Opponent {
public:
    bool answerLater = false;
    std::deque<Step> steps;
    int requests = 0;
    int abandoned = 0;
    std::vector<Step> localSteps;
    int localMoves = 0;
    std::vector<Step> refused;
    int drawOffers = 0;
    std::vector<bool> drawAnswers;
    int timeUps = 0;
    std::vector<std::string> chat;

    bool StepWaiting() const override { return !steps.empty(); }
    void RequestStep(const Board&, const Movable&, int) override {
        ++requests;
        const Step step = steps.front();
        steps.pop_front();
        if (answerLater)
            QMetaObject::invokeMethod(
                &m_context,
                [this, step] {
                    events()->OnStepReady({step, {}});
                },
                Qt::QueuedConnection);
        else
            events()->OnStepReady({step, {}});
    }
    void Abandon() override { ++abandoned; }
    void StepRefused(const Step& step) override { refused.push_back(step); }
    void LocalStep(const Step& step) override { localSteps.push_back(step); }
    void LocalMoveFinished(double) override { ++localMoves; }
    void LocalDrawOffer() override { ++drawOffers; }
    void LocalDrawAnswer(bool accepted) override { drawAnswers.push_back(accepted); }
    void LocalTimeUp() override { ++timeUps; }
    void LocalChat(const std::string& text) override { chat.push_back(text); }
    // What a remote copy reports besides its steps.
    void Report(OpponentNews::Kind kind, bool accepted = false, bool brokenProtocol = false) {
        OpponentNews news;
        news.kind = kind;
        news.accepted = accepted;
        news.brokenProtocol = brokenProtocol;
        events()->OnNews(news);
    }

private:
    QObject m_context;
};

// A sound that really waits: the wait serves timers and queued calls in a nested event loop, as the
// media layer's wait for the end of a clip does.
void WaitForSound(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The window's part: each applied step is shown and heard, then handed back with `StepShown`.
struct Viewer {
    Match& match;
    int waitMs = 0;
    int depth = 0;
    int deepest = 0;
    int ticksWhileShown = 0;
    bool inputWhileShown = false;
    std::vector<Step> shown;
    std::vector<int> finishedMoves;
    int gamesFinished = 0;

    explicit Viewer(Match& m, int wait = 0) : match(m), waitMs(wait) {
        QObject::connect(&match, &Match::opponentStepApplied, [this](const OpponentStepOutcome& out) {
            ++depth;
            deepest = std::max(deepest, depth);
            shown.push_back(out.step);
            inputWhileShown = inputWhileShown || match.InputAllowed();
            if (waitMs > 0) WaitForSound(waitMs);
            --depth;
            match.StepShown();
        });
        QObject::connect(match.turnTimer(), &QTimer::timeout, [this] {
            if (depth > 0) ++ticksWhileShown;
        });
        QObject::connect(&match, &Match::moveFinished,
                         [this](int side, const Step&) { finishedMoves.push_back(side); });
        QObject::connect(&match, &Match::gameFinished, [this](const FinishPlan&) { ++gamesFinished; });
    }
};

// A single game with side 1 (the scripted opponent) to move in `board`.
ScriptedOpponent* StartWithOpponentToMove(Match& match, const Board& board) {
    auto script = std::make_unique<ScriptedOpponent>();
    ScriptedOpponent* opponent = script.get();
    match.setOpponent(std::move(script));
    match.setTurnInterval(60 * 60 * 1000);  // ticks driven by the test unless it runs the timer
    match.UseSettings(kHumanFirst);
    match.StartGame(kSingleGameSlot, "Computer", "You", kHeader);
    GameState& s = EditState(match.game());
    s.board = board;
    s.SideToMove = 1;
    s.LastMover = 2;
    s.movable = FindMovablePieces(1, board);
    return opponent;
}

// A network game of `slot` against the scripted copy, this copy the client (the opponent moves first).
ScriptedOpponent* StartNetGame(Match& match, int slot = kSingleGameSlot) {
    auto script = std::make_unique<ScriptedOpponent>();
    ScriptedOpponent* opponent = script.get();
    match.UseRemoteOpponent(std::move(script), 2, 1234.0);
    match.setTurnInterval(60 * 60 * 1000);
    match.StartGame(slot, "Computer", "You", kHeader);
    return opponent;
}

// Side 1 has one capture, three jumps long, over three of side 2's four men.
const std::vector<std::string> kThreeJumps = {".m......", "..M.....", "........", "..M.....",
                                              "........", "..M.....", "........", "M......."};
const std::vector<Step> kJumps = {{3, 4, 5, 6}, {5, 6, 7, 4}, {7, 4, 9, 6}};

}  // namespace

class MatchTest : public QObject {
    Q_OBJECT

private slots:
    void oneStepPerTick();
    void noTickTakenWhileAStepIsShown();
    void refusedStepChangesNothing();
    void localStepIsHandedOverAfterItWasShown();
    void staleComputerResultIsDroppedAfterLeaving();
    void finishGameRunsOnce();
    void tableClocksRunOutOnce();
    void drawOfferHandsTheClocksOver();
    void declaredResultTakesNoMoreSteps();
    void controlMessagesCountOnlyWhileTheGameAllowsThem();
    void connectionEndPlaysTheStepsThatCameBeforeIt();
    void drawOfferAnswerAndChatGoThroughTheMatch();
    void clocksStopWhenTheResultIsKnown();
};

void MatchTest::oneStepPerTick() {
    Match match;
    Viewer viewer(match);
    ScriptedOpponent* opponent = StartWithOpponentToMove(match, MakeBoard(kThreeJumps));
    opponent->steps.assign(kJumps.begin(), kJumps.end());
    const auto lines = match.state().history.lines.size();
    for (std::size_t i = 0; i < kJumps.size(); ++i) {
        match.Timer1Timer();
        QCOMPARE(viewer.shown.size(), i + 1);
        QCOMPARE(opponent->requests, int(i) + 1);
        // The turn comes back to the opponent between its jumps and goes to the player after the last.
        QCOMPARE(match.state().SideToMove, i + 1 < kJumps.size() ? 1 : 2);
    }
    QCOMPARE(viewer.shown, kJumps);
    QCOMPARE(viewer.finishedMoves, std::vector<int>{1});
    QCOMPARE(match.state().history.lines.size(), lines + 1);
    QCOMPARE(match.state().history.lines.back(), std::string("01. ... B4:D2"));
    // The player's turn: a tick takes nothing.
    opponent->steps.push_back({4, 3, 5, 4});
    match.Timer1Timer();
    QCOMPARE(opponent->requests, 3);
    QVERIFY(match.InputAllowed());
}

// With the turn timer running faster than the capture's sound, ticks come while a jump is being shown;
// none of them may start the next jump inside it.
void MatchTest::noTickTakenWhileAStepIsShown() {
    Match match;
    Viewer viewer(match, 300);
    ScriptedOpponent* opponent = StartWithOpponentToMove(match, MakeBoard(kThreeJumps));
    opponent->steps.assign(kJumps.begin(), kJumps.end());
    opponent->answerLater = true;
    match.setTurnInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.finishedMoves.size() == 1, 5000);
    QVERIFY2(viewer.ticksWhileShown > 0, "the sounds' waits served no tick: the test shows nothing");
    QCOMPARE(viewer.deepest, 1);
    QCOMPARE(viewer.shown, kJumps);
    QVERIFY2(!viewer.inputWhileShown, "the player could pick up a piece while the step was shown");
    QCOMPARE(match.state().SideToMove, 2);
    QCOMPARE(CountCode(match.state().board, BottomMan), 1);
    QCOMPARE(match.state().history.lines.back(), std::string("01. ... B4:D2"));
}

void MatchTest::refusedStepChangesNothing() {
    Match match;
    Viewer viewer(match);
    const Board board = MakeBoard(kThreeJumps);
    ScriptedOpponent* opponent = StartWithOpponentToMove(match, board);
    const GameState before = match.state();
    // Off the field, a quiet step where a capture is due, a side-2 piece, a jump from an empty square.
    int asked = 0;
    for (const Step& bad : {Step{2, 3, 3, 4}, Step{3, 4, 4, 3}, Step{4, 5, 3, 4}, Step{3, 6, 5, 8}}) {
        opponent->steps.push_back(bad);
        match.Timer1Timer();
        QCOMPARE(opponent->requests, ++asked);
        QVERIFY(viewer.shown.empty());
        QCOMPARE(match.state().board, before.board);
        QCOMPARE(match.state().history.lines, before.history.lines);
        QCOMPARE(match.state().SideToMove, 1);
        QCOMPARE(match.state().LastMover, before.LastMover);
        QCOMPARE(match.state().movable.map, before.movable.map);
        QVERIFY(!match.stepBeingShown());
        // The opponent hears of each refusal once, with the step it offered.
        QCOMPARE(opponent->refused.size(), std::size_t(asked));
        QCOMPARE(opponent->refused.back(), bad);
    }
    // The next tick takes the next step as usual.
    opponent->steps.push_back(kJumps[0]);
    match.Timer1Timer();
    QCOMPARE(viewer.shown, std::vector<Step>{kJumps[0]});
}

void MatchTest::localStepIsHandedOverAfterItWasShown() {
    Match match;
    Viewer viewer(match);
    ScriptedOpponent* opponent = StartWithOpponentToMove(match, Board{});
    GameState& s = EditState(match.game());
    SetInitialPosition(s.board);
    s.SideToMove = 2;
    s.movable = FindMovablePieces(2, s.board);
    QVERIFY(match.PickUp(8, 5));
    const DropOutcome out = match.Drop(7, 6);
    QCOMPARE(int(out.kind), int(DropKind::Quiet));
    // Shown but not yet handed over: the opponent's turn has not come, and no tick takes a step.
    opponent->steps.push_back({5, 4, 6, 3});
    QVERIFY(match.stepBeingShown());
    QCOMPARE(opponent->localSteps, std::vector<Step>{out.step});
    match.Timer1Timer();
    QCOMPARE(opponent->requests, 0);
    QVERIFY(viewer.finishedMoves.empty());
    match.StepShown();
    QCOMPARE(viewer.finishedMoves, std::vector<int>{2});
    QCOMPARE(opponent->localMoves, 1);
    QCOMPARE(s.SideToMove, 1);
    match.Timer1Timer();
    QCOMPARE(opponent->requests, 1);
    QCOMPARE(viewer.finishedMoves, (std::vector<int>{2, 1}));
}

void MatchTest::staleComputerResultIsDroppedAfterLeaving() {
    Settings settings = DefaultSettings();
    settings.LevelSetting = 11;
    settings.FirstMoveSetting = 1;
    Match match;  // the computer
    match.UseSettings(settings);
    Viewer viewer(match);
    match.setTurnInterval(60 * 60 * 1000);
    match.StartGame(kSingleGameSlot, "Computer", "You", kHeader);
    EditState(match.game()).GameLoaded = true;  // the configured level from the first move: a long search
    match.Timer1Timer();
    QVERIFY(match.thinking());
    const Board atLeave = match.state().board;
    match.LeaveToMenu();
    QVERIFY(!match.thinking());
    QTRY_VERIFY_WITH_TIMEOUT(!match.opponent().Busy(), 20000);
    QTest::qWait(50);  // whatever the worker posted has been delivered
    QVERIFY(viewer.shown.empty());
    QCOMPARE(match.state().board, atLeave);
    QCOMPARE(match.state().GameResult, int(ResultAbandoned));
    // The next game gets its own steps.
    settings.LevelSetting = 7;
    match.LevelChanged();
    match.StartGame(kSingleGameSlot, "Computer", "You", kHeader);
    match.Timer1Timer();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.shown.size() == 1, 20000);
    QCOMPARE(match.state().SideToMove, 2);
    QCOMPARE(match.state().history.lines.size(), std::size_t(5));
}

void MatchTest::finishGameRunsOnce() {
    Match match;
    Viewer viewer(match);
    // Side 1 takes side 2's last man.
    ScriptedOpponent* opponent = StartWithOpponentToMove(
        match,
        MakeBoard({".m......", "..M.....", "........", "........", "........", "........", "........", "........"}));
    opponent->steps.push_back({3, 4, 5, 6});
    match.Timer1Timer();
    QCOMPARE(viewer.gamesFinished, 1);
    QCOMPARE(match.state().GameResult, int(ResultLost));
    QCOMPARE(match.state().GamePhase, int(PhaseEnded));
    // Nothing after the end finishes it again.
    match.StepShown();
    match.Surrender();
    match.AgreeDraw();
    opponent->steps.push_back({5, 6, 6, 7});
    match.Timer1Timer();
    QCOMPARE(viewer.gamesFinished, 1);
    // A new game ends on its own.
    match.StartGame(kSingleGameSlot, "Computer", "You", kHeader);
    match.Surrender();
    QCOMPARE(viewer.gamesFinished, 2);
}

void MatchTest::tableClocksRunOutOnce() {
    // At an online tournament table the server's own clock runs from the start; the client's copy runs
    // the server's clock and waits the grace beyond the limit for its word.
    struct Case {
        int role;
        double quiet, out;  // the last tick that changes nothing, the first that runs out
        int side;
    };
    for (const Case& c : {Case{1, 599.0, 600.0, 2}, Case{2, 614.0, 615.0, 1}}) {
        Match match;
        double now = 10.0;
        match.setClock([&now] { return now; });
        match.UseRemoteOpponent(std::make_unique<ScriptedOpponent>(), c.role, 1000.0);
        match.StartGame(kOnlineTournamentSlot, "Computer", "You", kHeader);
        QList<int> sides;
        connect(&match, &Match::tableTimeUp, [&sides](int side) { sides << side; });
        const auto tick = [&] { c.side == 2 ? match.TimerPl2Timer() : match.TimerPl1Timer(); };
        now = 10.0 + c.quiet;
        tick();
        QVERIFY(sides.isEmpty());
        QCOMPARE(QString::fromStdString(match.game().ClockText()),
                 c.side == 2 ? QStringLiteral("0:09:59 : 0:00:00") : QStringLiteral("0:00:00 : 0:10:14"));
        now = 10.0 + c.out;
        tick();
        QCOMPARE(sides, QList<int>{c.side});
        const GameState& s = match.state();
        QVERIFY(!(c.side == 2 ? s.OwnClockRunning : s.OpponentClockRunning));
        // The result is declared at once; the local player's own clock run out is told to the other copy.
        QCOMPARE(s.GameResult, int(c.side == 2 ? ResultLost : ResultWon));
        QCOMPARE(static_cast<ScriptedOpponent&>(match.opponent()).timeUps, c.side == 2 ? 1 : 0);
        QVERIFY(match.netFlags().GameCutShort);
        // The stopped clock does not run out again while the window asks its question.
        now += 5.0;
        tick();
        QCOMPARE(sides.size(), 1);
    }
}

void MatchTest::drawOfferHandsTheClocksOver() {
    Match match;
    double now = 10.0;
    match.setClock([&now] { return now; });
    match.setOpponent(std::make_unique<ScriptedOpponent>());
    match.SetKind(true, 1);
    match.StartGame(kSingleGameSlot, "Computer", "You", kHeader);
    const GameState& s = match.state();
    const auto timer = [&match](const char* name) { return match.findChild<QTimer*>(QLatin1String(name)); };
    match.HandClockTo(2);
    const double ownAtStart = s.OwnTime;
    // The local player offers a draw after 3 s: the own clock stops there, the opponent's runs.
    now = 13.0;
    match.SetDrawOffered(true);
    match.HandClockTo(1);
    QCOMPARE(s.OwnTime, ownAtStart + 3.0);
    QVERIFY(s.OpponentClockRunning && !s.OwnClockRunning);
    QVERIFY(timer("TimerPl1")->isActive() && !timer("TimerPl2")->isActive());
    QVERIFY(!match.InputAllowed());
    // The opponent's word on its time replaces the time measured here and stops its clock.
    now = 20.0;
    match.OpponentTimeReport(true, 5.5);
    QCOMPARE(s.OpponentTime, 5.5);
    QVERIFY(!s.OpponentClockRunning && !timer("TimerPl1")->isActive());
    now = 25.0;
    match.TimerPl1Timer();
    QCOMPARE(s.OpponentTime, 5.5);
    // A report that does not read as a time keeps what was measured.
    match.HandClockTo(1);
    now = 26.5;
    match.OpponentTimeReport(false, 0.0);
    QCOMPARE(s.OpponentTime, 7.0);
    // The offer refused: the own clock runs again and the player may move.
    match.SetDrawOffered(false);
    match.HandClockTo(2);
    QVERIFY(s.OwnClockRunning && timer("TimerPl2")->isActive());
    now = 30.0;
    match.TimerPl2Timer();
    QCOMPARE(s.OwnTime, ownAtStart + 3.0 + 3.5);
}

void MatchTest::declaredResultTakesNoMoreSteps() {
    Match match;
    Viewer viewer(match);
    ScriptedOpponent* opponent = StartWithOpponentToMove(match, MakeBoard(kThreeJumps));
    opponent->steps.assign(kJumps.begin(), kJumps.end());
    // The opponent surrendered; its notice is open and the turn timer goes on ticking.
    match.DeclareResult(ResultWon);
    match.Timer1Timer();
    QCOMPARE(opponent->requests, 0);
    QVERIFY(viewer.shown.empty());
    QCOMPARE(viewer.gamesFinished, 0);
    QVERIFY(!match.state().OwnClockRunning && !match.state().OpponentClockRunning);
    // The notice closed: the game ends once with the declared result; a later declaration changes nothing.
    match.EndGame(ResultWon);
    match.EndGame(ResultWon);
    match.DeclareResult(ResultDraw);
    QCOMPARE(viewer.gamesFinished, 1);
    QCOMPARE(match.state().GameResult, int(ResultWon));
}

void MatchTest::controlMessagesCountOnlyWhileTheGameAllowsThem() {
    using Kind = OpponentNews::Kind;
    struct Case {
        const char* what;
        int slot;
        bool offerOut;  // the local player's draw offer is out
        bool gameOver;  // the game has already ended
        Kind kind;
        bool accepted;
        bool passed;    // the window hears of it
        int result;     // the result declared
        bool ownClock;  // the local player's clock runs afterwards
    };
    const Case cases[] = {
        {"a surrender", kSingleGameSlot, false, false, Kind::Surrendered, false, true, ResultWon, false},
        {"a surrender after the end", kSingleGameSlot, false, true, Kind::Surrendered, false, false, ResultLost, false},
        {"a draw offer", kSingleGameSlot, false, false, Kind::DrawOffered, false, true, ResultRunning, true},
        {"an acceptance without an offer", kSingleGameSlot, false, false, Kind::DrawAnswered, true, false,
         ResultRunning, false},
        {"a refusal without an offer", kSingleGameSlot, false, false, Kind::DrawAnswered, false, false, ResultRunning,
         false},
        {"an acceptance of our offer", kSingleGameSlot, true, false, Kind::DrawAnswered, true, true, ResultDraw, false},
        {"a refusal of our offer", kSingleGameSlot, true, false, Kind::DrawAnswered, false, true, ResultRunning, true},
        {"time up outside a table", kSingleGameSlot, false, false, Kind::TimeExpired, false, false, ResultRunning,
         false},
        {"time up at a table", kOnlineTournamentSlot, false, false, Kind::TimeExpired, false, true, ResultWon, false},
    };
    for (const Case& c : cases) {
        Match match;
        double now = 10.0;
        match.setClock([&now] { return now; });
        ScriptedOpponent* opponent = StartNetGame(match, c.slot);
        if (c.offerOut) {
            // The local player's turn: the offer hands the clock to the opponent.
            match.HandClockTo(2);
            QVERIFY2(match.OfferDraw(), c.what);
            QCOMPARE(opponent->drawOffers, 1);
        }
        if (c.gameOver) {
            match.DeclareResult(ResultLost);
            match.EndGame(ResultLost);
        }
        QList<OpponentNews::Kind> heard;
        connect(&match, &Match::newsArrived, [&heard](const OpponentNews& news) { heard << news.kind; });
        now = 20.0;
        opponent->Report(c.kind, c.accepted);
        QVERIFY2(heard.size() == (c.passed ? 1 : 0), c.what);
        QVERIFY2(match.state().GameResult == c.result, c.what);
        QVERIFY2(match.state().OwnClockRunning == c.ownClock, c.what);
        QVERIFY2(!match.netFlags().DrawOfferOut || (c.offerOut && !c.passed), c.what);
        QVERIFY2(match.netFlags().GameCutShort == (c.kind == Kind::TimeExpired && c.passed), c.what);
        // A second copy of the same message changes nothing once the first has acted.
        if (c.passed && c.result != ResultRunning) {
            opponent->Report(c.kind, c.accepted);
            QVERIFY2(heard.size() == 1, c.what);
        }
    }
}

void MatchTest::connectionEndPlaysTheStepsThatCameBeforeIt() {
    for (const bool broken : {false, true}) {
        Match match;
        Viewer viewer(match);
        ScriptedOpponent* opponent = StartNetGame(match);
        GameState& s = EditState(match.game());
        s.board = MakeBoard(kThreeJumps);
        s.SideToMove = 1;
        s.LastMover = 2;
        s.movable = FindMovablePieces(1, s.board);
        // The three jumps of a capture arrived; then the connection ended (or the copy broke the protocol).
        opponent->steps.assign(kJumps.begin(), kJumps.end());
        QList<OpponentNews> heard;
        connect(&match, &Match::newsArrived, [&heard](const OpponentNews& news) { heard << news; });
        opponent->Report(OpponentNews::Kind::ConnectionGone, false, broken);
        if (broken) {
            // Nothing more is taken from a copy that broke the protocol.
            QCOMPARE(heard.size(), 1);
            QVERIFY(viewer.shown.empty());
        } else {
            QTRY_COMPARE(heard.size(), 1);
            QCOMPARE(viewer.shown, kJumps);
            QCOMPARE(viewer.finishedMoves, std::vector<int>{1});
        }
        QCOMPARE(int(heard.front().kind), int(OpponentNews::Kind::ConnectionGone));
        QCOMPARE(heard.front().brokenProtocol, broken);
        // The game still ran after the steps: the local player wins, and the game was cut short.
        QCOMPARE(s.GameResult, int(ResultWon));
        QVERIFY(match.netFlags().GameCutShort);
        QTest::qWait(20);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(viewer.gamesFinished, 0);  // the window ends it once its notice is closed
        match.EndGame(ResultWon);
        QCOMPARE(viewer.gamesFinished, 1);
    }
    // A game the rules ended with the last step that came is not judged again.
    Match match;
    Viewer viewer(match);
    ScriptedOpponent* opponent = StartNetGame(match);
    GameState& s = EditState(match.game());
    s.board =
        MakeBoard({".m......", "..M.....", "........", "........", "........", "........", "........", "........"});
    s.SideToMove = 1;
    s.LastMover = 2;
    s.movable = FindMovablePieces(1, s.board);
    opponent->steps.push_back({3, 4, 5, 6});
    int heard = 0;
    connect(&match, &Match::newsArrived, [&heard] { ++heard; });
    opponent->Report(OpponentNews::Kind::ConnectionGone);
    QTRY_COMPARE(viewer.gamesFinished, 1);
    QTest::qWait(20);
    QCOMPARE(heard, 0);
    QCOMPARE(s.GameResult, int(ResultLost));
    QVERIFY(!match.netFlags().GameCutShort);
}

void MatchTest::drawOfferAnswerAndChatGoThroughTheMatch() {
    // Against the computer there is nobody to offer a draw to, and chat goes nowhere.
    {
        Match match;
        auto script = std::make_unique<ScriptedOpponent>();
        ScriptedOpponent* computer = script.get();
        match.setOpponent(std::move(script));
        match.StartGame(kSingleGameSlot, "Computer", "You", kHeader);
        QVERIFY(!match.OfferDraw());
        QCOMPARE(computer->drawOffers, 0);
        QVERIFY(!match.remoteOpponent());
    }
    Match match;
    double now = 10.0;
    match.setClock([&now] { return now; });
    ScriptedOpponent* opponent = StartNetGame(match);
    QVERIFY(match.remoteOpponent());
    QCOMPARE(match.netFlags().OpponentRating, 1234.0);
    match.HandClockTo(2);
    QVERIFY(match.OfferDraw());
    QVERIFY2(!match.OfferDraw(), "one offer at a time");
    QCOMPARE(opponent->drawOffers, 1);
    QVERIFY(match.state().DrawOffered && !match.InputAllowed());
    QVERIFY(match.state().OpponentClockRunning && !match.state().OwnClockRunning);
    // The opponent's own offer, answered No and then Yes.
    opponent->Report(OpponentNews::Kind::DrawOffered);
    QVERIFY(match.state().OwnClockRunning);
    match.AnswerDraw(false);
    QVERIFY(match.state().OpponentClockRunning && !match.state().OwnClockRunning);
    QCOMPARE(match.state().GameResult, int(ResultRunning));
    match.AnswerDraw(true);
    QCOMPARE(opponent->drawAnswers, (std::vector<bool>{false, true}));
    QCOMPARE(match.state().GameResult, int(ResultDraw));
    // After the end an answer no longer goes out; chat still does, but never an empty line.
    match.AnswerDraw(true);
    QCOMPARE(opponent->drawAnswers.size(), std::size_t(2));
    match.SendChat("");
    match.SendChat("Привет");
    QCOMPARE(opponent->chat, std::vector<std::string>{"Привет"});
    // The computer again: the remote copy is let go.
    match.UseComputerOpponent();
    QVERIFY(!match.remoteOpponent());
    QVERIFY(match.opponent().Searches());
}

void MatchTest::clocksStopWhenTheResultIsKnown() {
    // The result is known before the window says it: both clocks stop there, before the notice opens, and
    // the time the notice stays open is nobody's.
    using Kind = OpponentNews::Kind;
    struct Case {
        const char* what;
        int slot;
        bool offerOut;  // our draw offer is out: the opponent's clock runs, ours stood still at 2 s
        Kind kind;
        bool accepted;
        int result;
    };
    const Case cases[] = {
        {"a surrender", kSingleGameSlot, false, Kind::Surrendered, false, ResultWon},
        {"our offer accepted", kSingleGameSlot, true, Kind::DrawAnswered, true, ResultDraw},
        {"the opponent's time up at a table", kOnlineTournamentSlot, false, Kind::TimeExpired, false, ResultWon},
        {"the connection gone", kSingleGameSlot, false, Kind::ConnectionGone, false, ResultWon},
        {"the connection gone at a table", kOnlineTournamentSlot, true, Kind::ConnectionGone, false, ResultWon},
    };
    for (const Case& c : cases) {
        Match match;
        double now = 10.0;
        match.setClock([&now] { return now; });
        ScriptedOpponent* opponent = StartNetGame(match, c.slot);
        const GameState& s = match.state();
        const auto active = [&match](const char* name) {
            return match.findChild<QTimer*>(QLatin1String(name))->isActive();
        };
        // The local player's turn from 10 s on.
        match.HandClockTo(2);
        now = 12.0;
        if (c.offerOut) QVERIFY2(match.OfferDraw(), c.what);
        now = 15.0;
        bool stoppedAtNotice = false;
        QString clocksAtNotice;
        int notices = 0;
        connect(&match, &Match::newsArrived, [&](const OpponentNews&) {
            ++notices;
            stoppedAtNotice =
                !active("TimerPl1") && !active("TimerPl2") && !s.OwnClockRunning && !s.OpponentClockRunning;
            clocksAtNotice = QString::fromStdString(match.game().ClockText());
            // The notice stays open for half a minute; whatever the clocks' timers still do meanwhile counts
            // nothing.
            now = 45.0;
            match.TimerPl1Timer();
            match.TimerPl2Timer();
        });
        opponent->Report(c.kind, c.accepted);
        QVERIFY2(notices == 1, c.what);
        QVERIFY2(stoppedAtNotice, c.what);
        QCOMPARE(clocksAtNotice,
                 c.offerOut ? QStringLiteral("0:00:02 : 0:00:03") : QStringLiteral("0:00:05 : 0:00:00"));
        QVERIFY2(s.GameResult == c.result, c.what);
        // The notice closed: the game ends with the clocks as they stood when the result was known.
        match.EndGame(c.result);
        QVERIFY2(s.GameResult == c.result && s.GamePhase == PhaseEnded, c.what);
        QCOMPARE(QString::fromStdString(match.game().ClockText()), clocksAtNotice);
        QVERIFY2(!active("TimerPl1") && !active("TimerPl2"), c.what);
    }
}

QTEST_GUILESS_MAIN(MatchTest)
#include "MatchTest.moc"
