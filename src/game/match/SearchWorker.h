#pragma once
// The computer's search off the user-interface thread. The worker owns one `Searcher` and lives on its
// own thread; `SearchThread` hands it a copy of the position, the depth, the number of the request and a
// stop flag. Progress and the found step come back carrying that number, so a step found for a game that
// was left, reloaded or closed meanwhile is recognised and dropped.
//
// Everything that crosses between the two threads goes through one mailbox under a mutex: the request
// one way, the answers the other. A queued call only says that there is something in the mailbox, so no
// data rides in Qt's events, whose hand-over the thread sanitizer cannot see.

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/Search.h"

namespace korvel {

class SearchThread;

class SearchWorker : public QObject {
    Q_OBJECT

public:
    explicit SearchWorker(SearchThread& owner) : m_owner(owner) {}

    // Runs on the worker's thread: takes the oldest waiting request and searches it.
    Q_INVOKABLE void RunPending();

private:
    SearchThread& m_owner;
    Searcher m_searcher;
};

// The worker's thread, started on creation and stopped (after raising the running search's flag) on
// destruction.
class SearchThread : public QObject {
    Q_OBJECT

public:
    using ProgressFn = std::function<void(quint64 serial, int percent)>;
    using FoundFn = std::function<void(quint64 serial, const SearchOutcome& outcome)>;

    explicit SearchThread(QObject* parent = nullptr);
    ~SearchThread() override;

    // Starts a search for request `serial` (after the running one, whose stop flag is raised). The answers
    // are delivered on this object's thread, one queued call each, never after it is gone.
    void Start(quint64 serial, const Board& board, const Movable& movable, int plies, ProgressFn onProgress,
               FoundFn onFound);
    // Raises the stop flag of the running search, if any.
    void StopRunning();
    bool busy() const { return m_busy.load() > 0; }

private:
    friend class SearchWorker;

    struct Request {
        quint64 serial = 0;
        Board board;
        Movable movable;
        int plies = 0;
        std::shared_ptr<std::atomic<bool>> stop;
        ProgressFn onProgress;
        FoundFn onFound;
    };
    struct Answer {
        quint64 serial = 0;
        int percent = 0;
        std::optional<SearchOutcome> outcome;  // none for a progress report
        ProgressFn onProgress;
        FoundFn onFound;
    };

    // On the worker's thread.
    std::optional<Request> TakeRequest();
    void Post(Answer answer);
    // On this object's thread: hands on the oldest answer.
    Q_INVOKABLE void DeliverAnswer();

    QThread m_thread;
    SearchWorker* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::atomic<int> m_busy{0};

    std::mutex m_mailbox;
    std::deque<Request> m_requests;
    std::deque<Answer> m_answers;
};

}  // namespace korvel
