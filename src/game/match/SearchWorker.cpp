#include "game/match/SearchWorker.h"

namespace korvel {

SearchThread::SearchThread(QObject* parent) : QObject(parent) {
    m_thread = std::thread([this] { Run(); });
}

SearchThread::~SearchThread() {
    StopRunning();
    {
        const std::lock_guard lock(m_mailbox);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SearchThread::StopRunning() {
    if (m_stop) m_stop->store(true);
}

void SearchThread::Start(quint64 serial, const Board& board, const Movable& movable, int plies, ProgressFn onProgress,
                         FoundFn onFound) {
    StopRunning();
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_busy.fetch_add(1);
    {
        const std::lock_guard lock(m_mailbox);
        m_requests.push_back({serial, board, movable, plies, m_stop, std::move(onProgress), std::move(onFound)});
    }
    m_wake.notify_one();
}

void SearchThread::Run() {
    Searcher searcher;
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mailbox);
            m_wake.wait(lock, [this] { return m_quit || !m_requests.empty(); });
            if (m_quit) return;
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        SearchRequest search;
        search.searchPlies = request.plies;
        search.stop = request.stop.get();
        search.progress = [&](int percent) {
            Post({request.serial, percent, std::nullopt, request.onProgress, nullptr});
        };
        SearchOutcome outcome = searcher.ChooseComputerMove(request.board, request.movable, search);
        Post({request.serial, 0, std::move(outcome), nullptr, request.onFound});
    }
}

void SearchThread::Post(Answer answer) {
    const bool found = answer.outcome.has_value();
    {
        const std::lock_guard lock(m_mailbox);
        m_answers.push_back(std::move(answer));
    }
    if (found) m_busy.fetch_sub(1);
    QMetaObject::invokeMethod(this, "DeliverAnswer", Qt::QueuedConnection);
}

void SearchThread::DeliverAnswer() {
    Answer answer;
    {
        const std::lock_guard lock(m_mailbox);
        if (m_answers.empty()) return;
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    // The callback may end this object (a game left for another opponent): nothing of it is touched after.
    if (answer.outcome && answer.onFound)
        answer.onFound(answer.serial, *answer.outcome);
    else if (!answer.outcome && answer.onProgress)
        answer.onProgress(answer.serial, answer.percent);
}

}  // namespace korvel
