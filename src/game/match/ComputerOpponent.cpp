#include "game/match/ComputerOpponent.h"

#include "game/match/SearchWorker.h"

namespace korvel {

ComputerOpponent::ComputerOpponent() : m_thread(std::make_unique<SearchThread>()) {}

// The thread is stopped and joined before the opponent goes, so no answer is posted to it afterwards.
ComputerOpponent::~ComputerOpponent() = default;

bool ComputerOpponent::Busy() const { return m_thread->busy(); }

void ComputerOpponent::RequestStep(const Board& board, const Movable& movable, int searchPlies) {
    const quint64 serial = ++m_serial;
    // The answers arrive on the thread of `m_thread`'s object (the match's), never after it is gone.
    m_thread->Start(
        serial, board, movable, searchPlies,
        [this](quint64 s, int percent) {
            if (s == m_serial && events()) events()->OnSearchProgress(percent);
        },
        [this](quint64 s, const SearchOutcome& outcome) { OnFound(s, outcome); });
}

void ComputerOpponent::OnFound(quint64 serial, const SearchOutcome& outcome) {
    if (serial != m_serial || !events()) return;  // the game it was for is gone
    ++m_serial;                                   // answered: nothing more belongs to this request
    if (outcome.abandoned) {
        events()->OnStepAbandoned();
        return;
    }
    events()->OnStepReady({outcome.step, outcome.searchPliesAfter});
}

void ComputerOpponent::Abandon() {
    ++m_serial;
    m_thread->StopRunning();
}

}  // namespace korvel
