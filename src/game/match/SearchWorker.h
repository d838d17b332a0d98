#pragma once
// The computer's search off the user-interface thread. The worker owns one `Searcher` and lives on its
// own thread; `ComputerOpponent` hands it a copy of the position, the depth, the number of the request and
// a stop flag. Progress and the found step come back as queued calls carrying that number, so a step found
// for a game that was left, reloaded or closed meanwhile is recognised and dropped.

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

#include "engine/Search.h"

namespace korvel {

class SearchWorker : public QObject {
    Q_OBJECT

public:
    using ProgressFn = std::function<void(quint64 serial, int percent)>;
    using FoundFn = std::function<void(quint64 serial, const SearchOutcome& outcome)>;

    // Runs on the worker's thread. `onProgress` and `onFound` are called there; they post to the receiver.
    void Search(quint64 serial, const Board& board, const Movable& movable, int plies,
                std::shared_ptr<std::atomic<bool>> stop, const ProgressFn& onProgress, const FoundFn& onFound);

private:
    Searcher m_searcher;
};

// The worker's thread, started on creation and stopped (after raising the running search's flag) on
// destruction.
class SearchThread : public QObject {
    Q_OBJECT

public:
    explicit SearchThread(QObject* parent = nullptr);
    ~SearchThread() override;

    // Starts a search for game `serial`; results arrive on `receiver`'s thread through the callbacks,
    // and never after `receiver` is gone.
    void Start(quint64 serial, const Board& board, const Movable& movable, int plies, QObject* receiver,
               std::function<void(quint64, int)> onProgress, std::function<void(quint64, SearchOutcome)> onFound);
    // Raises the stop flag of the running search, if any.
    void StopRunning();
    bool busy() const { return m_busy.load() > 0; }

private:
    QThread m_thread;
    SearchWorker* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::atomic<int> m_busy{0};
};

}  // namespace korvel
