#include "game/match/Match.h"

#include <QTimer>

#include "game/match/ComputerOpponent.h"

namespace korvel {

Match::Match(QObject* parent) : QObject(parent), m_opponent(std::make_unique<ComputerOpponent>()) {
    m_opponent->setEvents(this);
    m_elapsed.start();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTurnIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &Match::Timer1Timer);
    // Enabled from the start and never stopped: it does nothing until a game gives the opponent the turn.
    Timer1->start();
    TimerPl1 = new QTimer(this);
    TimerPl2 = new QTimer(this);
    TimerPl1->setObjectName(QStringLiteral("TimerPl1"));
    TimerPl2->setObjectName(QStringLiteral("TimerPl2"));
    TimerPl1->setInterval(1000);
    TimerPl2->setInterval(1000);
    connect(TimerPl1, &QTimer::timeout, this, &Match::TimerPl1Timer);
    connect(TimerPl2, &QTimer::timeout, this, &Match::TimerPl2Timer);
}

Match::~Match() {
    // The opponent goes first, so that nothing it still has on its way reaches a match being destroyed.
    if (m_opponent) m_opponent->Abandon();
    m_opponent.reset();
}

void Match::setOpponent(std::unique_ptr<Opponent> opponent) {
    StopOpponent();
    m_peerGone = false;
    m_remote = false;
    m_opponent = std::move(opponent);
    m_opponent->setEvents(this);
}

void Match::UseRemoteOpponent(std::unique_ptr<Opponent> remote, int netRole, double opponentRating) {
    setOpponent(std::move(remote));
    m_remote = true;
    m_net = NetGameFlags{};
    m_net.OpponentRating = opponentRating;
    SetKind(true, netRole);
}

void Match::UseComputerOpponent() {
    m_peerGone = false;
    if (m_remote) setOpponent(std::make_unique<ComputerOpponent>());
}

void Match::setClock(std::function<double()> now) { m_now = std::move(now); }

double Match::Now() const { return m_now ? m_now() : m_elapsed.elapsed() / 1000.0; }

void Match::setTurnInterval(int ms) { Timer1->setInterval(ms); }

// ---------------------------------------------------------------------------------------------------
// Start, menu states, leaving

void Match::LevelChanged() {
    GameState& s = m_game.s;
    if (s.InGame && !s.NetGame && s.GameSlot == kSingleGameSlot) s.SearchPlies = m_game.settings().LevelSetting;
}

void Match::SetKind(bool netGame, int netRole) {
    m_game.s.NetGame = netGame;
    m_game.s.NetRole = netRole;
}

void Match::StartGame(int slot, const std::string& computerName, const std::string& youName,
                      const Game::Header& header) {
    StopOpponent();
    m_finished = false;
    m_peerGone = false;
    m_net.GameCutShort = m_net.DrawOfferOut = false;
    m_game.StartGame(slot, computerName, youName, header, Now());
    m_opponent->GameStarted();
    SyncClockTimers();
}

void Match::StartGame(const GameSetup& setup, const std::string& computerName, const std::string& youName,
                      const Game::Header& header) {
    ApplySetup(setup);
    StartGame(setup.GameSlot, computerName, youName, header);
}

void Match::ApplySetup(const GameSetup& setup) {
    GameState& s = m_game.s;
    s.GameSlot = setup.GameSlot;
    s.NetGame = setup.NetGame;
    s.NetRole = setup.NetRole;
    s.OwnName = setup.OwnName;
    s.OpponentName = setup.OpponentName;
    s.StartConfirmed = setup.StartConfirmed;
}

bool Match::LoadPosition(const Board& board, int firstSide, const Game::Header& header) {
    // A step the opponent is still looking for belongs to the game that is being replaced.
    StopOpponent();
    m_finished = false;
    const bool over = m_game.LoadPosition(board, firstSide, header, Now());
    SyncClockTimers();
    return over;
}

bool Match::OpenPlayedGame(const PlayedGame& game, const Game::Header& header) {
    StopOpponent();
    m_finished = false;
    const bool over = m_game.OpenPlayedGame(game, header, Now());
    SyncClockTimers();
    return over;
}

bool Match::TakeBack() {
    // Never while a step is being shown: the record says then that a move is under way.
    if (m_shown != Shown::Nothing || !m_game.TakeBack(Now())) return false;
    SyncClockTimers();
    return true;
}

void Match::FinishEndedGame() {
    if (m_game.s.InGame && m_game.s.GameResult != ResultRunning && m_game.s.GameResult != ResultAbandoned) FinishGame();
}

void Match::SetMenuState(int state) {
    m_game.s.OnMenuScreen = state == 1;
    m_game.SetMenuState(state);
}

void Match::LeaveToMenu() {
    StopOpponent();
    m_game.LeaveToMenu();
    SyncClockTimers();
}

void Match::Close() {
    StopOpponent();
    m_game.s.InGame = false;
    TimerPl1->stop();
    TimerPl2->stop();
}

void Match::StopOpponent() {
    m_awaitingStep = false;
    m_thinking = false;
    m_shown = Shown::Nothing;
    if (m_opponent) m_opponent->Abandon();
}

// ---------------------------------------------------------------------------------------------------
// The opponent's steps

void Match::Timer1Timer() {
    // A step being shown (its sounds wait in a nested event loop) holds the turn until it is handed over.
    if (m_shown != Shown::Nothing || m_awaitingStep) return;
    GameState& s = m_game.s;
    // The computer can always look for a step; a remote copy only once its next step has arrived.
    if (!m_opponent->StepWaiting() || !m_game.BeginOpponentStep()) return;
    m_awaitingStep = true;
    emit turnTaken();
    if (m_opponent->Searches()) {
        s.ThinkStart = Now();
        m_thinking = true;
        emit searchStarted();
    }
    m_opponent->RequestStep(s.board, s.movable, s.SearchPlies);
}

void Match::EndThinking() {
    if (!m_thinking) return;
    m_thinking = false;
    GameState& s = m_game.s;
    s.ThinkEnd = Now();
    emit searchEnded(s.ThinkEnd - s.ThinkStart);
}

void Match::OnSearchProgress(int percent) {
    if (m_awaitingStep) emit searchProgress(percent);
}

void Match::OnStepAbandoned() {
    if (!m_awaitingStep) return;
    m_awaitingStep = false;
    EndThinking();
    m_game.CancelOpponentStep();
}

void Match::OnStepReady(const OpponentStep& step) {
    // A step nobody asked for, or asked for a game that is gone, is dropped.
    if (!m_awaitingStep) return;
    m_awaitingStep = false;
    EndThinking();
    if (step.searchPliesAfter) m_game.s.SearchPlies = *step.searchPliesAfter;
    const OpponentStepOutcome out = m_game.ApplyOpponentStep(step.step);
    // A refused step changes nothing: the turn stays with the opponent for its next tick, and the opponent
    // is told (a remote copy that sends one has broken the protocol).
    if (!out.applied) {
        if (m_game.s.GameResult == ResultRunning) m_opponent->StepRefused(step.step);
        return;
    }
    m_shown = Shown::OpponentStep;
    m_shownOpponentStep = out;
    emit opponentStepApplied(out);
}

NetGameFacts Match::Facts() const {
    const GameState& s = m_game.s;
    return {s.InGame, s.GameResult, m_net.DrawOfferOut, s.GameSlot == kOnlineTournamentSlot};
}

void Match::OnNews(const OpponentNews& news) {
    using Kind = OpponentNews::Kind;
    switch (news.kind) {
        case Kind::ChatLine: emit newsArrived(news); return;
        case Kind::TimeReport:
            // A report that does not read as a time keeps the time measured here.
            OpponentTimeReport(news.readable, news.seconds);
            emit clocksChanged();
            return;
        case Kind::Surrendered:
            if (!ControlMayAct(Control::Surrender, Facts())) return;
            DeclareResult(ResultWon);
            emit newsArrived(news);
            return;
        case Kind::TimeExpired:
            if (!ControlMayAct(Control::TimeUp, Facts())) return;
            m_net.GameCutShort = true;
            DeclareResult(ResultWon);
            emit newsArrived(news);
            return;
        case Kind::DrawOffered:
            if (!ControlMayAct(Control::DrawOffer, Facts())) return;
            HandClockTo(2);
            emit newsArrived(news);
            return;
        case Kind::DrawAnswered:
            if (!ControlMayAct(news.accepted ? Control::DrawAccepted : Control::DrawRefused, Facts())) return;
            m_net.DrawOfferOut = false;
            if (news.accepted) {
                StopOpponentClock();
                DeclareResult(ResultDraw);
            } else {
                HandClockTo(2);
            }
            emit newsArrived(news);
            return;
        case Kind::ConnectionGone:
            m_peerGone = true;
            m_peerBrokeProtocol = news.brokenProtocol;
            DrainAfterConnectionEnd();
            return;
    }
}

void Match::DrainAfterConnectionEnd() {
    if (!m_peerGone) return;
    // The steps that came before the end are the game: they are played first, one after another as each
    // has been shown, and a result the rules give stands.
    if (m_shown != Shown::Nothing) return;  // again once the step is handed over
    const GameState& s = m_game.s;
    if (!m_peerBrokeProtocol && m_opponent->StepWaiting() && s.InGame && s.GameResult == ResultRunning &&
        s.SideToMove == 1) {
        Timer1Timer();
        if (m_shown == Shown::Nothing) QTimer::singleShot(0, this, &Match::DrainAfterConnectionEnd);
        return;
    }
    m_peerGone = false;
    if (!s.InGame || s.GameResult != ResultRunning) return;
    m_net.GameCutShort = true;
    DeclareResult(ResultWon);
    OpponentNews news;
    news.kind = OpponentNews::Kind::ConnectionGone;
    news.brokenProtocol = m_peerBrokeProtocol;
    emit newsArrived(news);
}

// ---------------------------------------------------------------------------------------------------
// The local player's input

bool Match::InputAllowed() const { return m_shown == Shown::Nothing && m_game.InputAllowed(); }

bool Match::IsPickable(int row, int col) const { return m_shown == Shown::Nothing && m_game.IsPickable(row, col); }

bool Match::PickUp(int row, int col, bool* announce) {
    return m_shown == Shown::Nothing && m_game.PickUp(row, col, announce);
}

DropOutcome Match::Drop(int row, int col) {
    if (m_shown != Shown::Nothing) return {};
    const DropOutcome out = m_game.Drop(row, col);
    if (out.kind == DropKind::Ignored || out.kind == DropKind::Illegal) return out;
    m_opponent->LocalStep(out.step);
    m_shown = Shown::LocalStep;
    m_shownLocalStep = out;
    return out;
}

// ---------------------------------------------------------------------------------------------------
// The hand-over

void Match::StepShown() {
    const Shown shown = m_shown;
    m_shown = Shown::Nothing;
    // After each step handed over, the next one an ended connection left is played.
    if (m_peerGone && shown != Shown::Nothing) QTimer::singleShot(0, this, &Match::DrainAfterConnectionEnd);
    if (shown == Shown::OpponentStep) {
        OpponentStepOutcome out = m_shownOpponentStep;
        if (!m_game.HandOverOpponentStep(out, Now())) return;
        if (out.goesOn) {
            emit opponentJumpGoesOn();
            return;
        }
        SyncClockTimers();
        emit moveFinished(1, out.step);
        if (out.finishGame) FinishGame();
    } else if (shown == Shown::LocalStep) {
        const DropOutcome out = m_shownLocalStep;
        if (!out.moveFinished() || m_game.s.GameResult != ResultRunning) return;
        const bool ended = m_game.FinishOwnMove(out.step, Now());
        SyncClockTimers();
        m_opponent->LocalMoveFinished(m_game.s.OwnTime);
        emit moveFinished(2, out.step);
        if (ended) FinishGame();
    }
}

void Match::FinishGame() {
    if (m_finished) return;
    m_finished = true;
    StopOpponent();
    const FinishPlan plan = m_game.FinishGame(Now());
    SyncClockTimers();
    emit gameFinished(plan);
}

// ---------------------------------------------------------------------------------------------------
// Commands

void Match::Surrender() {
    if (!m_game.s.InGame || m_game.s.GameResult != ResultRunning) return;
    m_game.Surrender();
    if (m_game.s.NetGame) m_net.GameCutShort = true;
    m_opponent->LocalSurrender();
    FinishGame();
}

void Match::AgreeDraw() {
    if (!m_game.s.InGame || m_game.s.GameResult != ResultRunning) return;
    m_game.AgreeDraw();
    FinishGame();
}

void Match::EndGame(int gameResult) {
    // A result set before a notice was shown (an opponent's surrender or agreement) is finished here too.
    if (!m_game.s.InGame || m_finished) return;
    if (m_game.s.GameResult != ResultRunning && m_game.s.GameResult != gameResult) return;
    m_game.s.GameResult = gameResult;
    FinishGame();
}

void Match::AfterResultWindows(bool toMenu) {
    m_game.AfterResultWindows(toMenu);
    SyncClockTimers();
}

void Match::TimerPl1Timer() { PlayerClockTick(1); }

void Match::TimerPl2Timer() { PlayerClockTick(2); }

void Match::PlayerClockTick(int side) {
    m_game.ClockTick(side, Now());
    emit clocksChanged();
    // At a table a clock that has run out stops and ends the game once: the window says who lost.
    if (m_game.TableTimeUp() == side) {
        (side == 1 ? m_game.s.OpponentClockRunning : m_game.s.OwnClockRunning) = false;
        SyncClockTimers();
        m_net.GameCutShort = true;
        if (side == 1) {
            // The opponent's copy has said nothing although its clock is past the limit: as if it had.
            DeclareResult(ResultWon);
        } else {
            // `LoseOnTime`.
            DeclareResult(ResultLost);
            m_opponent->LocalTimeUp();
        }
        emit tableTimeUp(side);
    }
}

void Match::SyncClockTimers() {
    const auto sync = [](QTimer* t, bool running) {
        if (running && !t->isActive()) t->start();
        if (!running) t->stop();
    };
    sync(TimerPl1, m_game.s.OpponentClockRunning);
    sync(TimerPl2, m_game.s.OwnClockRunning);
}

// ---------------------------------------------------------------------------------------------------
// A network game's news and the draw offer

void Match::OpponentTimeReport(bool readable, double seconds) {
    m_game.ClockTick(1, Now());
    if (readable) m_game.s.OpponentTime = seconds;
    m_game.s.OpponentClockRunning = false;
    SyncClockTimers();
}

void Match::HandClockTo(int side) {
    const double now = Now();
    GameState& s = m_game.s;
    m_game.ClockTick(side == 1 ? 2 : 1, now);
    (side == 1 ? s.OpponentTick : s.OwnTick) = now;
    s.OpponentClockRunning = side == 1;
    s.OwnClockRunning = side == 2;
    SyncClockTimers();
}

void Match::StopOpponentClock() {
    m_game.ClockTick(1, Now());
    m_game.s.OpponentClockRunning = false;
    SyncClockTimers();
}

void Match::DeclareResult(int gameResult) {
    GameState& s = m_game.s;
    if (!s.InGame || m_finished) return;
    s.GameResult = gameResult;
    const double now = Now();
    m_game.ClockTick(1, now);
    m_game.ClockTick(2, now);
    s.OpponentClockRunning = s.OwnClockRunning = false;
    SyncClockTimers();
    emit clocksChanged();
}

void Match::SetDrawOffered(bool offered) { m_game.s.DrawOffered = offered; }

bool Match::OfferDraw() {
    const GameState& s = m_game.s;
    if (!s.NetGame || s.DrawOffered || !s.InGame || s.GameResult != ResultRunning) return false;
    m_opponent->LocalDrawOffer();
    m_net.DrawOfferOut = true;
    SetDrawOffered(true);
    HandClockTo(1);
    return true;
}

void Match::AnswerDraw(bool accepted) {
    // The game may have ended while the question was open: then the answer does nothing.
    if (!DrawAnswerMaySend(Facts())) return;
    m_opponent->LocalDrawAnswer(accepted);
    if (accepted) {
        EndGame(ResultDraw);
        return;
    }
    HandClockTo(1);
}

void Match::SendChat(const std::string& text) {
    if (!text.empty()) m_opponent->LocalChat(text);
}

// ---------------------------------------------------------------------------------------------------
// The tournament against the computer and the local club

void Match::PrepareTournamentStart(LocalTournament& tournament, const GameSetup& setup) {
    ApplySetup(setup);
    tournament.PrepareStart(m_game.s);
}

TournamentFinish Match::FinishTournamentGame(LocalTournament& tournament) { return tournament.FinishGame(m_game.s); }

LeaveOwes Match::ApplyLeavePenalty(LocalTournament& tournament) { return tournament.LeavePenalty(m_game.s); }

}  // namespace korvel
