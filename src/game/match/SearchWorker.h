#pragma once
// The computer's search off the user-interface thread. `SearchThread` runs one worker thread with its
// own `Searcher` and hands it a copy of the position, the depth, the number of the request and a stop
// flag. Progress and the found step come back carrying that number, so a step found for a game that was
// left, reloaded or closed meanwhile is recognised and dropped.
//
// Everything that crosses between the two threads goes through one mailbox under a mutex: the requests
// one way, the answers the other. The worker waits on a condition variable; a queued call only tells
// this object's thread that an answer waits. No data rides in Qt's events, whose hand-over the thread
// sanitizer cannot see.

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Search.h"

namespace korvel {

// The worker thread, started on creation and stopped (after raising the running search's flag) and
// joined on destruction.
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

    // The worker thread: takes the requests in turn until it is told to quit.
    void Run();
    void Post(Answer answer);
    // On this object's thread: hands on the oldest answer.
    Q_INVOKABLE void DeliverAnswer();

    std::shared_ptr<std::atomic<bool>> m_stop;
    std::atomic<int> m_busy{0};

    std::mutex m_mailbox;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    std::deque<Answer> m_answers;
    bool m_quit = false;

    std::thread m_thread;  // last: started once everything it uses exists
};

}  // namespace korvel
