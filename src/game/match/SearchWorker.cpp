#include "game/match/SearchWorker.h"

namespace korvel {

void SearchWorker::Search(quint64 serial, const Board& board, const Movable& movable, int plies,
                          std::shared_ptr<std::atomic<bool>> stop, const ProgressFn& onProgress,
                          const FoundFn& onFound) {
    SearchRequest request;
    request.searchPlies = plies;
    request.stop = stop.get();
    request.progress = [&](int percent) { onProgress(serial, percent); };
    const SearchOutcome outcome = m_searcher.ChooseComputerMove(board, movable, request);
    onFound(serial, outcome);
}

SearchThread::SearchThread(QObject* parent) : QObject(parent), m_worker(new SearchWorker) {
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("SearchThread"));
    m_thread.start();
}

SearchThread::~SearchThread() {
    StopRunning();
    m_thread.quit();
    m_thread.wait();
}

void SearchThread::StopRunning() {
    if (m_stop) m_stop->store(true);
}

void SearchThread::Start(quint64 serial, const Board& board, const Movable& movable, int plies, QObject* receiver,
                         std::function<void(quint64, int)> onProgress,
                         std::function<void(quint64, SearchOutcome)> onFound) {
    StopRunning();
    m_stop = std::make_shared<std::atomic<bool>>(false);
    auto stop = m_stop;
    // The receiver outlives the search: its owner stops and joins this thread before it goes.
    QObject* target = receiver;
    m_busy.fetch_add(1);
    QMetaObject::invokeMethod(
        m_worker,
        [this, worker = m_worker, serial, board, movable, plies, stop, target, onProgress, onFound] {
            worker->Search(
                serial, board, movable, plies, stop,
                [&](quint64 s, int percent) {
                    QMetaObject::invokeMethod(
                        target, [onProgress, s, percent] { onProgress(s, percent); }, Qt::QueuedConnection);
                },
                [&](quint64 s, const SearchOutcome& outcome) {
                    m_busy.fetch_sub(1);
                    QMetaObject::invokeMethod(
                        target, [onFound, s, outcome] { onFound(s, outcome); }, Qt::QueuedConnection);
                });
        },
        Qt::QueuedConnection);
}

}  // namespace korvel
