#include "game/match/RemoteOpponent.h"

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

void RemoteOpponent::RequestStep(const Board& /*board*/, const Movable& /*movable*/, int /*searchPlies*/) {
    const auto step = m_steps.Take();
    if (!events()) return;
    if (!step) {
        events()->OnStepAbandoned();
        return;
    }
    // The match checks the step against the position; a step it refuses comes back as `StepRefused`.
    events()->OnStepReady(OpponentStep{*step, std::nullopt});
}

void RemoteOpponent::StepRefused(const Step& /*step*/) { Gone(true); }

void RemoteOpponent::LocalStep(const Step& step) { m_link->SendStep(step); }

void RemoteOpponent::LocalMoveFinished(double ownTimeSeconds) {
    if (MoveReportsTime(m_state.GameSlot == kOnlineTournamentSlot, m_state.FirstSide, m_state.history.moveNumber))
        m_link->SendTimeReport(ownTimeSeconds);
}

void RemoteOpponent::LocalSurrender() { m_link->SendControl(Control::Surrender); }

void RemoteOpponent::LocalDrawOffer() { m_link->SendControl(Control::DrawOffer); }

void RemoteOpponent::LocalDrawAnswer(bool accepted) {
    m_link->SendControl(accepted ? Control::DrawAccepted : Control::DrawRefused);
}

void RemoteOpponent::LocalTimeUp() { m_link->SendControl(Control::TimeUp); }

void RemoteOpponent::LocalChat(const std::string& text) { m_link->SendChat(QString::fromStdString(text)); }

void RemoteOpponent::Control(korvel::Control control) {
    if (!events()) return;
    OpponentNews news;
    switch (control) {
        case Control::Surrender: news.kind = OpponentNews::Kind::Surrendered; break;
        case Control::TimeUp: news.kind = OpponentNews::Kind::TimeExpired; break;
        case Control::DrawOffer: news.kind = OpponentNews::Kind::DrawOffered; break;
        case Control::DrawAccepted:
        case Control::DrawRefused:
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
