#pragma once
// The game's one HTTP client towards the club server. It carries every request of the catalogue on the
// main window's QNetworkAccessManager: cookies kept between requests (the server's session), the
// User-Agent of the installation, Accept "text/html, */*", bodies built by the club library.
//
// Requests run one at a time, in the order they were asked for, and never block the caller: each hands
// its answer to a callback on the user-interface thread. A callback is dropped when its context object
// is gone (the window that asked has closed). Every request, the first included, fails when no data has
// arrived for `kReadTimeoutMs`; an answer larger than `kMaxAnswerBytes`, a redirect (never followed) or
// any status but 200 fails as well, so a broken or hostile server costs the player at most a few seconds.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "club/ClubRequests.h"

class QNetworkReply;
class QTimer;

namespace korvel {

struct ClubReply {
    bool ok = false;
    // The body as the answer readers take it: Windows-1251 bytes (a body declared as UTF-8 is converted).
    // For a photo, the bytes as they came.
    std::string answer;
    QString error;  // for failures, a short reason for the notes of a test or a log
};

class ClubClient : public QObject {
    Q_OBJECT

public:
    static constexpr int kReadTimeoutMs = 3000;
    static constexpr qint64 kMaxAnswerBytes = 256 * 1024;
    static constexpr qint64 kMaxPhotoBytes = 512 * 1024;

    using Done = std::function<void(const ClubReply&)>;

    ClubClient(QNetworkAccessManager* manager, QString userAgent, std::string gamePrefix, QObject* parent = nullptr);
    ~ClubClient() override;

    const RequestCatalogue& catalogue() const { return m_catalogue; }

    // Posts one request of the catalogue with its values in the order of its fields.
    void Post(const QString& address, ClubRequest request, const std::vector<std::string>& values, QObject* context,
              Done done);
    // A plain GET (the endpoint directory, a photo), its answer capped at `limit` bytes and returned as it came.
    void Get(const QString& address, qint64 limit, QObject* context, Done done);
    // The photo upload: one file field "file" named `fileName`.
    void Upload(const QString& address, const QString& fileName, const QByteArray& jpeg, QObject* context, Done done);

    // Forgets the session: every cookie is dropped.
    void DropSession();

    bool busy() const { return m_running || !m_queue.empty(); }
    int pending() const { return static_cast<int>(m_queue.size()) + (m_running ? 1 : 0); }

signals:
    void busyChanged(bool busy);

private:
    struct Job {
        QUrl url;
        QByteArray body;
        QByteArray contentType;  // empty for GET
        bool rawAnswer = false;  // a photo or a text taken as it is
        qint64 limit = kMaxAnswerBytes;
        QPointer<QObject> context;
        Done done;
    };
    void Enqueue(Job job);
    void StartNext();
    void Finish(bool ok, const QString& error);
    void ReportBusy();

    QNetworkAccessManager* m_manager;
    QString m_userAgent;
    RequestCatalogue m_catalogue;
    std::deque<Job> m_queue;
    Job m_job;
    bool m_running = false;
    bool m_busyReported = false;
    QNetworkReply* m_current = nullptr;
    QByteArray m_received;
    bool m_tooLarge = false;
};

// Whether an address is one the client may be sent to: http or https with a host.
bool IsWebAddress(const QString& address);

}  // namespace korvel
