#include "club/net/ClubClient.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "club/FormBody.h"
#include "storage/Cp1251.h"

namespace korvel {

namespace {

bool IsLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The answer readers work on Windows-1251 bytes; a body that says it is UTF-8 is converted to them.
std::string AnswerBytes(const QByteArray& body, const QByteArray& contentType) {
    std::string bytes = body.toStdString();
    if (contentType.toLower().contains("charset=utf-8")) return Utf8ToCp1251(bytes);
    return bytes;
}

}  // namespace

bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

ClubClient::ClubClient(QNetworkAccessManager* manager, QString userAgent, std::string gamePrefix, QObject* parent)
    : QObject(parent), m_manager(manager), m_userAgent(std::move(userAgent)), m_catalogue(gamePrefix) {}

ClubClient::~ClubClient() {
    m_queue.clear();
    if (m_current) {
        m_current->disconnect(this);
        m_current->abort();
        m_current->deleteLater();
    }
}

void ClubClient::Post(const QString& address, ClubRequest request, const std::vector<std::string>& values,
                      QObject* context, Done done) {
    Job job;
    job.url = QUrl(address);
    job.context = context;
    job.done = std::move(done);
    const RequestSpec& spec = m_catalogue.spec(request);
    const Result<std::string> body = BuildRequestBody(spec, values);
    if (!body || !IsWebAddress(address)) {
        const QString why = body ? QStringLiteral("no address") : QString::fromStdString(body.error());
        // Answered later, like every request, so that the caller's sequence reads the same either way.
        job.limit = -1;
        job.body = why.toUtf8();
    } else {
        job.body = QByteArray::fromStdString(body.value());
        job.contentType = "application/x-www-form-urlencoded";
    }
    Enqueue(std::move(job));
}

void ClubClient::Get(const QString& address, qint64 limit, QObject* context, Done done) {
    Job job;
    job.url = QUrl(address);
    job.rawAnswer = true;
    job.limit = IsWebAddress(address) ? limit : -1;
    if (job.limit < 0) job.body = "no address";
    job.context = context;
    job.done = std::move(done);
    Enqueue(std::move(job));
}

void ClubClient::Upload(const QString& address, const QString& fileName, const QByteArray& jpeg, QObject* context,
                        Done done) {
    Job job;
    job.url = QUrl(address);
    job.limit = IsWebAddress(address) ? kMaxAnswerBytes : -1;
    job.context = context;
    job.done = std::move(done);
    if (job.limit < 0) {
        job.body = "no address";
    } else {
        // The multipart body is built here, its boundary fixed per request.
        const QByteArray boundary = "KorvelPhoto" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 16);
        QByteArray name = fileName.toUtf8();
        name.replace('"', '_');
        job.body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + name +
                   "\"\r\nContent-Type: image/jpeg\r\n\r\n" + jpeg + "\r\n--" + boundary + "--\r\n";
        job.contentType = "multipart/form-data; boundary=" + boundary;
    }
    Enqueue(std::move(job));
}

void ClubClient::DropSession() { m_manager->setCookieJar(new QNetworkCookieJar(m_manager)); }

void ClubClient::ReportBusy() {
    if (busy() == m_busyReported) return;
    m_busyReported = busy();
    emit busyChanged(m_busyReported);
}

void ClubClient::Enqueue(Job job) {
    m_queue.push_back(std::move(job));
    ReportBusy();
    // Started from the event loop, so that a request asked for inside a callback waits for it to return.
    if (!m_running) QTimer::singleShot(0, this, [this] { StartNext(); });
}

void ClubClient::StartNext() {
    if (m_running) return;
    // Requests whose window has gone are not sent at all.
    while (!m_queue.empty() && m_queue.front().context.isNull()) m_queue.pop_front();
    if (m_queue.empty()) return ReportBusy();
    m_job = std::move(m_queue.front());
    m_queue.pop_front();
    m_running = true;
    m_received.clear();
    m_tooLarge = false;
    if (m_job.limit < 0) {
        // A request that could not be built fails without reaching the network.
        const QString why = QString::fromUtf8(m_job.body);
        QTimer::singleShot(0, this, [this, why] { Finish(false, why); });
        return;
    }

    QNetworkRequest request(m_job.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setRawHeader("Accept", "text/html, */*");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Automatic);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Automatic);
    // From the very first request: a silent server is given up after the read timeout.
    request.setTransferTimeout(kReadTimeoutMs);
    m_manager->setProxy(IsLoopback(m_job.url) ? QNetworkProxy(QNetworkProxy::NoProxy)
                                              : QNetworkProxy(QNetworkProxy::DefaultProxy));
    QNetworkReply* reply = nullptr;
    if (m_job.contentType.isEmpty()) {
        reply = m_manager->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, m_job.contentType);
        reply = m_manager->post(request, m_job.body);
    }
    m_current = reply;
    reply->setReadBufferSize(0);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (reply != m_current) return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_job.limit) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QIODevice::readyRead, this, [this, reply] {
        if (reply != m_current) return;
        m_received += reply->readAll();
        if (m_received.size() > m_job.limit) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply != m_current) return;
        reply->deleteLater();
        if (!m_tooLarge && reply->isOpen()) m_received += reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_tooLarge || m_received.size() > m_job.limit) return Finish(false, QStringLiteral("answer too large"));
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return Finish(false, QStringLiteral("no answer within the read timeout"));
        if (reply->error() != QNetworkReply::NoError && status == 0) return Finish(false, reply->errorString());
        if (status != 200) return Finish(false, QStringLiteral("HTTP status %1").arg(status));
        const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (!m_job.rawAnswer) m_received = QByteArray::fromStdString(AnswerBytes(m_received, type));
        Finish(true, QString());
    });
}

void ClubClient::Finish(bool ok, const QString& error) {
    ClubReply reply;
    reply.ok = ok;
    reply.error = error;
    if (ok) reply.answer = m_received.toStdString();
    Job job = std::move(m_job);
    m_job = Job();
    m_current = nullptr;
    m_running = false;
    m_received.clear();
    if (!m_queue.empty()) QTimer::singleShot(0, this, [this] { StartNext(); });
    if (job.context && job.done) job.done(reply);
    ReportBusy();
}

}  // namespace korvel
