#include "net/NetGameRules.h"

namespace korvel {

void RemoteStepQueue::Push(const Step& step) {
    if (!m_ready) {
        m_step = step;
        m_ready = true;
        return;
    }
    m_waiting.push_back(step);
}

std::optional<Step> RemoteStepQueue::Take() {
    if (!m_ready) return std::nullopt;
    const Step taken = m_step;
    m_ready = false;
    if (!m_waiting.empty()) {
        m_step = m_waiting.front();
        m_waiting.pop_front();
        m_ready = true;
    }
    return taken;
}

void RemoteStepQueue::Clear() {
    m_ready = false;
    m_waiting.clear();
}

bool ControlMayAct(Control control, const NetGameFacts& facts) {
    if (!facts.inGame || facts.gameResult != 0) return false;
    switch (control) {
        case Control::Surrender:
        case Control::DrawOffer: return true;
        case Control::DrawAccepted:
        case Control::DrawRefused: return facts.drawOfferOut;
        case Control::TimeUp: return facts.onlineTournament;
    }
    return false;
}

bool MoveReportsTime(bool onlineTournament, int firstSide, int moveNumber) {
    return onlineTournament || !(firstSide == 2 && moveNumber == 1);
}

}  // namespace korvel
