#pragma once
// The game's one HTTP client for the club server (owned by the main window). It posts the requests of the
// catalogue with bodies built by the club library and hands each answer back as `ClubAnswer` bytes
// (Windows-1251) for the readers of AnswerReaders.h and ClubRecords.h.
//
// What every request gets: the cookies the server set before (the login's session), the User-Agent
// `ClientIdString`, Accept "text/html, */*", no proxy for a server on this machine, redirects not
// followed (a redirect is a failure), and a read timeout of 3000 ms from the very first request: a server
// that stops sending for that long fails the request. An answer larger than the limit is cut off and
// fails. Answers are converted from the charset their Content-Type names (Windows-1251 when it names
// none).
//
// Requests run one at a time in the order they were made, and never block: the result arrives through
// the callback, exactly once, on the thread of the client. A callback given a context object is dropped
// when that object is gone (the window that asked was closed).

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "club/ClubRequests.h"

class QNetworkReply;

namespace korvel {

inline constexpr int kReadTimeoutMs = 3000;
inline constexpr qint64 kDefaultAnswerLimit = 1024 * 1024;

struct ClubReply {
    bool ok = false;     // the exchange completed with a 2xx status
    std::string answer;  // the body as Windows-1251 bytes
    int status = 0;      // the HTTP status, 0 when none arrived
    QString error;       // why it failed, for messages and tests
};

using ClubCallback = std::function<void(const ClubReply&)>;

class ClubClient : public QObject {
    Q_OBJECT
public:
    explicit ClubClient(QObject* parent = nullptr);
    ~ClubClient() override;

    void setUserAgent(const QByteArray& clientIdString) { m_userAgent = clientIdString; }
    void setScriptUrl(ClubScript script, const QUrl& url) { m_urls[script] = url; }
    QUrl scriptUrl(ClubScript script) const;
    void setAnswerLimit(qint64 bytes) { m_answerLimit = bytes; }
    void setReadTimeoutMs(int ms) { m_timeoutMs = ms; }

    // A request of the catalogue with its values in the order of its fields. A request whose body cannot
    // be built, or whose script has no address, fails through the callback.
    void post(const RequestLayout& layout, const std::vector<std::string>& values, QObject* context, ClubCallback done);

    // A form body as it is, to a script.
    void postBody(ClubScript script, QByteArray body, QObject* context, ClubCallback done);

    // The photo download: GET of `url`; the body is the picture.
    void get(const QUrl& url, QObject* context, ClubCallback done);

    // The photo upload: one file field "file" named `fileName`, with the JPEG bytes.
    void upload(const QString& fileName, QByteArray jpeg, QObject* context, ClubCallback done);

    // Forgets the cookies (logging out drops the session).
    void clearCookies();

    // Requests waiting or running.
    int pendingCount() const { return static_cast<int>(m_queue.size()); }

private:
    enum class Kind { Post, Get, Upload };
    struct Pending {
        Kind kind = Kind::Post;
        QUrl url;
        QByteArray body;
        QString fileName;
        bool hasContext = false;
        QPointer<QObject> context;
        ClubCallback done;
        QString failure;  // set when the request fails before it is sent
    };

    void enqueue(Pending pending);
    void startNext();
    void finish(ClubReply reply);
    void onFinished();
    void onData();

    QNetworkAccessManager m_manager;
    std::map<ClubScript, QUrl> m_urls;
    QByteArray m_userAgent;
    qint64 m_answerLimit = kDefaultAnswerLimit;
    int m_timeoutMs = kReadTimeoutMs;
    std::deque<Pending> m_queue;  // the front one runs
    QPointer<QNetworkReply> m_reply;
    QTimer m_silence;  // restarted by every piece of data
    QByteArray m_received;
    bool m_tooLarge = false;
};

// Whether a host name is this machine ("localhost", 127.x.x.x, ::1).
bool IsLoopbackHost(const QString& host);

}  // namespace korvel
