#include "game/match/SearchWorker.h"

namespace korvel {

void SearchWorker::RunPending() {
    std::optional<SearchThread::Request> request = m_owner.TakeRequest();
    if (!request) return;
    SearchRequest search;
    search.searchPlies = request->plies;
    search.stop = request->stop.get();
    search.progress = [&](int percent) {
        m_owner.Post({request->serial, percent, std::nullopt, request->onProgress, nullptr});
    };
    SearchOutcome outcome = m_searcher.ChooseComputerMove(request->board, request->movable, search);
    m_owner.Post({request->serial, 0, std::move(outcome), nullptr, request->onFound});
}

SearchThread::SearchThread(QObject* parent) : QObject(parent), m_worker(new SearchWorker(*this)) {
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("SearchThread"));
    m_thread.start();
}

SearchThread::~SearchThread() {
    StopRunning();
    m_thread.quit();
    m_thread.wait();
    // The worker's last touch of the mailbox comes before this one: its memory can go.
    const std::lock_guard lock(m_mailbox);
    m_requests.clear();
    m_answers.clear();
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
    QMetaObject::invokeMethod(m_worker, "RunPending", Qt::QueuedConnection);
}

std::optional<SearchThread::Request> SearchThread::TakeRequest() {
    const std::lock_guard lock(m_mailbox);
    if (m_requests.empty()) return std::nullopt;
    Request request = std::move(m_requests.front());
    m_requests.pop_front();
    return request;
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
