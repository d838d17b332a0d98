#include "club/ClubClient.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include "club/FormBody.h"
#include "storage/Cp1251.h"

namespace korvel {
namespace {

// The system's proxy settings, except for a club server on this machine.
class LoopbackDirectProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (IsLoopbackHost(query.peerHostName())) return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

QByteArray CharsetOf(const QByteArray& contentType) {
    for (QByteArray part : contentType.split(';')) {
        part = part.trimmed();
        if (part.toLower().startsWith("charset=")) {
            QByteArray value = part.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value.toLower();
        }
    }
    return {};
}

// The body as Windows-1251 bytes, or nothing for a charset this client cannot read.
std::optional<std::string> ToClubAnswer(const QByteArray& body, const QByteArray& charset) {
    const std::string bytes = body.toStdString();
    if (charset.isEmpty() || charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251") return bytes;
    if (charset == "utf-8" || charset == "utf8") return Utf8ToCp1251(bytes);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid()) return std::nullopt;
    const QString text = decoder.decode(body);
    return Utf8ToCp1251(text.toStdString());
}

}  // namespace

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']'))) bare = bare.mid(1, bare.size() - 2);
    const QHostAddress address(bare);
    return !address.isNull() && address.isLoopback();
}

ClubClient::ClubClient(QObject* parent) : QObject(parent) {
    m_manager.setProxyFactory(new LoopbackDirectProxyFactory);
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_silence.setSingleShot(true);
    m_silence.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
    connect(&m_silence, &QTimer::timeout, this, [this] {
        if (m_reply) {
            m_reply->setProperty("korvelTimedOut", true);
            m_reply->abort();
        }
    });
}

ClubClient::~ClubClient() {
    // Callbacks are not called for requests still queued when the client goes.
    for (auto& pending : m_queue) pending.done = nullptr;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QUrl ClubClient::scriptUrl(ClubScript script) const {
    const auto it = m_urls.find(script);
    return it == m_urls.end() ? QUrl() : it->second;
}

void ClubClient::post(const RequestLayout& layout, const std::vector<std::string>& values, QObject* context,
                      ClubCallback done) {
    Pending pending;
    pending.url = scriptUrl(layout.script);
    pending.hasContext = context != nullptr;
    pending.context = context;
    pending.done = std::move(done);
    auto body = BuildRequestBody(layout, values);
    if (!body) {
        pending.failure = QString::fromStdString(body.error());
    } else {
        pending.body = QByteArray::fromStdString(*body);
    }
    enqueue(std::move(pending));
}

void ClubClient::postBody(ClubScript script, QByteArray body, QObject* context, ClubCallback done) {
    Pending pending;
    pending.url = scriptUrl(script);
    pending.body = std::move(body);
    pending.hasContext = context != nullptr;
    pending.context = context;
    pending.done = std::move(done);
    enqueue(std::move(pending));
}

void ClubClient::get(const QUrl& url, QObject* context, ClubCallback done) {
    Pending pending;
    pending.kind = Kind::Get;
    pending.url = url;
    pending.hasContext = context != nullptr;
    pending.context = context;
    pending.done = std::move(done);
    enqueue(std::move(pending));
}

void ClubClient::upload(const QString& fileName, QByteArray jpeg, QObject* context, ClubCallback done) {
    Pending pending;
    pending.kind = Kind::Upload;
    pending.url = scriptUrl(ClubScript::PhotoUpload);
    pending.body = std::move(jpeg);
    pending.fileName = fileName;
    pending.hasContext = context != nullptr;
    pending.context = context;
    pending.done = std::move(done);
    enqueue(std::move(pending));
}

void ClubClient::clearCookies() { m_manager.setCookieJar(new QNetworkCookieJar); }

void ClubClient::enqueue(Pending pending) {
    if (pending.failure.isEmpty() && (!pending.url.isValid() || pending.url.isEmpty())) {
        pending.failure = QStringLiteral("no address for this request");
    }
    m_queue.push_back(std::move(pending));
    if (m_queue.size() == 1) startNext();
}

void ClubClient::startNext() {
    while (!m_queue.empty()) {
        Pending& p = m_queue.front();
        if (!p.failure.isEmpty()) {
            // Reported from the event loop, so a callback never runs inside the call that made the request.
            QMetaObject::invokeMethod(
                this,
                [this, error = p.failure] {
                    finish(ClubReply{false, {}, 0, error});
                },
                Qt::QueuedConnection);
            return;
        }
        QNetworkRequest request(p.url);
        if (!m_userAgent.isEmpty()) request.setRawHeader("User-Agent", m_userAgent);
        request.setRawHeader("Accept", "text/html, */*");
        m_received.clear();
        m_tooLarge = false;
        switch (p.kind) {
            case Kind::Post:
                request.setHeader(QNetworkRequest::ContentTypeHeader,
                                  QByteArrayLiteral("application/x-www-form-urlencoded"));
                m_reply = m_manager.post(request, p.body);
                break;
            case Kind::Get: m_reply = m_manager.get(request); break;
            case Kind::Upload: {
                auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
                QHttpPart file;
                QString name = p.fileName;
                name.remove(QLatin1Char('"'));
                file.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
                file.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("image/jpeg"));
                file.setBody(p.body);
                multipart->append(file);
                m_reply = m_manager.post(request, multipart);
                multipart->setParent(m_reply);
                break;
            }
        }
        connect(m_reply, &QNetworkReply::readyRead, this, &ClubClient::onData);
        connect(m_reply, &QNetworkReply::uploadProgress, this, [this] { m_silence.start(m_timeoutMs); });
        connect(m_reply, &QNetworkReply::finished, this, &ClubClient::onFinished);
        m_silence.start(m_timeoutMs);
        return;
    }
}

void ClubClient::onData() {
    if (!m_reply) return;
    m_silence.start(m_timeoutMs);
    const QByteArray chunk = m_reply->readAll();
    if (m_received.size() + chunk.size() > m_answerLimit) {
        m_tooLarge = true;
        m_reply->abort();
        return;
    }
    m_received += chunk;
}

void ClubClient::onFinished() {
    m_silence.stop();
    QNetworkReply* reply = m_reply;
    if (reply == nullptr) return;
    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;

    ClubReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_tooLarge) {
        result.error = QStringLiteral("the answer is larger than %1 bytes").arg(m_answerLimit);
    } else if (reply->property("korvelTimedOut").toBool()) {
        result.error = QStringLiteral("no answer within %1 ms").arg(m_timeoutMs);
    } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    } else if (reply->error() != QNetworkReply::NoError || result.status == 0) {
        result.error = reply->errorString();
    } else {
        if (reply->bytesAvailable() > 0) {
            const QByteArray rest = reply->readAll();
            if (m_received.size() + rest.size() > m_answerLimit) {
                result.error = QStringLiteral("the answer is larger than %1 bytes").arg(m_answerLimit);
            }
            m_received += rest;
        }
        if (result.error.isEmpty()) {
            const QByteArray charset = CharsetOf(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
            if (auto answer = ToClubAnswer(m_received, charset)) {
                result.ok = true;
                result.answer = std::move(*answer);
            } else {
                result.error = QStringLiteral("the answer's charset %1 is unknown").arg(QString::fromLatin1(charset));
            }
        }
    }
    m_received.clear();
    finish(std::move(result));
}

void ClubClient::finish(ClubReply reply) {
    Pending done = std::move(m_queue.front());
    m_queue.pop_front();
    // The next request starts before the callback runs, so a callback that makes a request of its own
    // queues it behind those already waiting.
    startNext();
    if (done.done && (!done.hasContext || done.context)) done.done(reply);
}

}  // namespace korvel
