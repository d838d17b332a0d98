#pragma once
// The computer as side 1: each step asked for is searched on the worker thread (`SearchThread`) on a copy
// of the position. Every request gets a new number; an answer that comes back for an older number, or
// after `Abandon`, is dropped, so a step found for a game that was left, replaced or closed never reaches
// the match. The search's stop flag is raised whenever a request is abandoned.

#include <QObject>

#include <memory>

#include "game/Opponent.h"

namespace korvel {

class SearchThread;
struct SearchOutcome;

class ComputerOpponent : public Opponent {
public:
    ComputerOpponent();
    ~ComputerOpponent() override;

    bool StepWaiting() const override { return true; }
    void RequestStep(const Board& board, const Movable& movable, int searchPlies) override;
    bool Searches() const override { return true; }
    bool Busy() const override;
    void Abandon() override;

private:
    void OnFound(quint64 serial, const SearchOutcome& outcome);

    std::unique_ptr<SearchThread> m_thread;
    quint64 m_serial = 0;
};

}  // namespace korvel
