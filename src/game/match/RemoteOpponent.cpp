#include "game/match/RemoteOpponent.h"

#include <algorithm>

#include "net/PeerLink.h"

namespace korvel {

RemoteOpponent::RemoteOpponent(std::unique_ptr<PeerLink> link, const GameState& state, QObject* parent)
    : QObject(parent), m_link(std::move(link)), m_state(state) {
    m_link->setParent(nullptr);
    connect(m_link.get(), &PeerLink::stepReceived, this, [this](const Step& step) { m_steps.Push(step); });
    connect(m_link.get(), &PeerLink::controlReceived, this, &RemoteOpponent::Control);
    connect(m_link.get(), &PeerLink::timeReportReceived, this, [this](bool readable, double seconds) {
        if (!events()) return;
        OpponentNews news;
        news.kind = OpponentNews::Kind::TimeReport;
        news.readable = readable;
        news.seconds = seconds;
        events()->OnNews(news);
    });
    connect(m_link.get(), &PeerLink::chatReceived, this, [this](const QString& text) {
        if (!events()) return;
        OpponentNews news;
        news.kind = OpponentNews::Kind::ChatLine;
        news.text = text.toStdString();
        events()->OnNews(news);
    });
    connect(m_link.get(), &PeerLink::disconnected, this, [this] { Gone(false); });
}

RemoteOpponent::~RemoteOpponent() {
    // The game may be left from a question asked while the link was handing over a message.
    m_link->disconnect(this);
    m_link.release()->DisposeLater();
}

NetGameFacts RemoteOpponent::Facts() const {
    return {m_state.InGame, m_state.GameResult, m_flags.DrawOfferOut, m_state.GameSlot == kOnlineTournamentSlot};
}

void RemoteOpponent::RequestStep(const Board& board, const Movable& movable, int /*searchPlies*/) {
    const auto step = m_steps.Take();
    if (!step) {
        if (events()) events()->OnStepAbandoned();
        return;
    }
    const auto legal = EnumerateSteps(board, movable);
    if (std::find(legal.begin(), legal.end(), *step) == legal.end()) {
        // Both copies would wait for ever on a step one of them cannot play.
        if (events()) events()->OnStepAbandoned();
        Gone(true);
        return;
    }
    if (events()) events()->OnStepReady(OpponentStep{*step, std::nullopt});
}

void RemoteOpponent::LocalStep(const Step& step) { m_link->SendStep(step); }

void RemoteOpponent::LocalMoveFinished(double ownTimeSeconds) {
    if (MoveReportsTime(m_state.GameSlot == kOnlineTournamentSlot, m_state.FirstSide, m_state.history.moveNumber))
        m_link->SendTimeReport(ownTimeSeconds);
}

void RemoteOpponent::LocalSurrender() {
    m_flags.GameCutShort = true;
    m_link->SendControl(Control::Surrender);
}

void RemoteOpponent::LocalDrawOffer() {
    m_flags.DrawOfferOut = true;
    m_link->SendControl(Control::DrawOffer);
}

void RemoteOpponent::LocalDrawAnswer(bool accepted) {
    if (!DrawAnswerMaySend(Facts())) return;
    m_link->SendControl(accepted ? Control::DrawAccepted : Control::DrawRefused);
}

void RemoteOpponent::LocalTimeUp() {
    m_flags.GameCutShort = true;
    m_link->SendControl(Control::TimeUp);
}

void RemoteOpponent::SendChat(const QString& text) { m_link->SendChat(text); }

void RemoteOpponent::Leave() {
    m_link->Close();
    m_gone = true;
}

void RemoteOpponent::Control(korvel::Control control) {
    if (!ControlMayAct(control, Facts()) || !events()) return;
    OpponentNews news;
    switch (control) {
        case Control::Surrender: news.kind = OpponentNews::Kind::Surrendered; break;
        case Control::TimeUp:
            m_flags.GameCutShort = true;
            news.kind = OpponentNews::Kind::TimeExpired;
            break;
        case Control::DrawOffer: news.kind = OpponentNews::Kind::DrawOffered; break;
        case Control::DrawAccepted:
        case Control::DrawRefused:
            m_flags.DrawOfferOut = false;
            news.kind = OpponentNews::Kind::DrawAnswered;
            news.accepted = control == Control::DrawAccepted;
            break;
    }
    events()->OnNews(news);
}

void RemoteOpponent::Gone(bool brokenProtocol) {
    if (m_gone) return;
    m_gone = true;
    if (brokenProtocol) m_link->Close();
    if (!events()) return;
    OpponentNews news;
    news.kind = OpponentNews::Kind::ConnectionGone;
    news.brokenProtocol = brokenProtocol;
    events()->OnNews(news);
}

}  // namespace korvel
