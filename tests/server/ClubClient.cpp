/*
 * Drives a real club server over HTTP for the tests. call and callRaw build a form body from the
 * catalogue's layout for a request and post it to that layout's script; every post goes through
 * postRaw, and every request ends in wait. wait blocks on a local event loop until the reply is
 * finished or 20 s have passed. Cookies live in the jar of the client's own QNetworkAccessManager,
 * so a login made by one call carries over to later calls, and shareCookiesFrom copies them from
 * another client. PostAtOnce instead starts many posts with explicit session cookies before it
 * waits for any of them.
 */
#include "ClubClient.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include "club/FormBody.h"
#include "storage/Cp1251.h"
#include "storage/InstallationSettings.h"

namespace korvel::club::test {

// The catalogue is held by reference, so it must outlive the client.
ClubClient::ClubClient(QString baseUrl, const RequestCatalogue& catalogue)
    : m_base(std::move(baseUrl)), m_catalogue(catalogue) {}

// The paths of the installation's default addresses: the game reaches exactly these.
QString ClubClient::scriptPath(ClubScript script) {
    // Only the path of each default address is kept. Host and port come from m_base, so the game's
    // addresses are replayed against whichever server the test started.
    const auto path = [](std::string_view address) {
        return QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))).path();
    };
    switch (script) {
        case ClubScript::Accounts: return path(DefaultAddresses::AccountsScript);
        case ClubScript::Stats: return path(DefaultAddresses::StatsScript);
        case ClubScript::World: return path(DefaultAddresses::WorldScript);
        case ClubScript::PhotoUpload: return path(DefaultAddresses::PhotoUploadScript);
        case ClubScript::PhotoFolder: return path(DefaultAddresses::PhotoFolder);
    }
    // Reached only for a value outside the enumerators. The empty path then posts to the base
    // address itself.
    return {};
}

std::string ClubClient::call(ClubRequest request, const std::vector<std::string>& values) {
    const RequestLayout& layout = m_catalogue.layout(request);
    const auto body = BuildRequestBody(layout, values);
    // A body that cannot be built is returned as text rather than thrown. Tests then compare it
    // like any answer and see the reason in the failure message.
    if (!body) return "(cannot build: " + body.error() + ")";
    return post(layout.script, QByteArray::fromStdString(*body));
}

std::string ClubClient::callRaw(ClubRequest request, const std::vector<std::string>& values) {
    const RequestLayout& layout = m_catalogue.layout(request);
    const auto body = BuildRequestBody(layout, values);
    if (!body) return "(cannot build: " + body.error() + ")";
    const HttpReply reply = postRaw(scriptPath(layout.script), QByteArray::fromStdString(*body));
    // Unlike call, this returns the body bytes unconverted. Any status but 200 becomes "(HTTP n)".
    return reply.status == 200 ? reply.body.toStdString() : "(HTTP " + std::to_string(reply.status) + ")";
}

std::string ClubClient::post(ClubScript script, const QByteArray& body) {
    const HttpReply reply = postRaw(scriptPath(script), body);
    // Any status but 200, including 0 when no reply came, is returned as "(HTTP n)" in place of a
    // body.
    if (reply.status != 200) return "(HTTP " + std::to_string(reply.status) + ")";
    return Cp1251ToUtf8(reply.body.toStdString());
}

HttpReply ClubClient::postRaw(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    QNetworkRequest request(QUrl(m_base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Korvel/4.0"));
    return wait(m_nam.post(request, body));
}

HttpReply ClubClient::upload(const QByteArray& fileName, const QByteArray& data, const QByteArray& mime) {
    // Created on the heap because the manager streams it after post returns. Parenting it to the
    // reply deletes it together with the reply, which wait releases with deleteLater.
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, mime);
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"file\"; filename=\"" + fileName + "\""));
    part.setBody(data);
    multipart->append(part);
    QNetworkRequest request(QUrl(m_base + scriptPath(ClubScript::PhotoUpload)));
    QNetworkReply* reply = m_nam.post(request, multipart);
    multipart->setParent(reply);
    return wait(reply);
}

HttpReply ClubClient::get(const QString& path, const QByteArray& acceptLanguage) {
    QNetworkRequest request(QUrl(m_base + path));
    // Accept-Language is set only when one is given, so an empty value leaves Qt's default request
    // headers.
    if (!acceptLanguage.isEmpty()) request.setRawHeader("Accept-Language", acceptLanguage);
    return wait(m_nam.get(request));
}

void ClubClient::shareCookiesFrom(ClubClient& other, const QString& otherBaseUrl) {
    // Cookies are looked up for the other server's /club/ path. Clearing the domain makes
    // setCookiesFromUrl take the domain from this client's base address, so a session opened on
    // one server can be presented to another host.
    for (const QNetworkCookie& cookie : other.cookies()->cookiesForUrl(QUrl(otherBaseUrl + QStringLiteral("/club/")))) {
        QNetworkCookie copy = cookie;
        copy.setDomain(QString());
        cookies()->setCookiesFromUrl({copy}, QUrl(m_base + QStringLiteral("/club/")));
    }
}

HttpReply ClubClient::wait(QNetworkReply* reply) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The 20 s timer bounds a hung server. On timeout the loop quits with the reply unfinished,
    // and the status attribute then reads 0, the value HttpReply uses for no answer.
    timer.start(20000);
    // A reply that has already finished never emits finished again, so the loop is skipped rather
    // than left to run until the timeout.
    if (!reply->isFinished()) loop.exec();
    HttpReply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    out.headers = reply->rawHeaderPairs();
    // deleteLater rather than delete, since the reply may still be referenced by pending events.
    // It is freed once control returns to an event loop.
    reply->deleteLater();
    return out;
}

std::vector<std::string> PostAtOnce(const std::vector<FormPost>& posts) {
    QNetworkAccessManager nam;
    std::vector<QNetworkReply*> replies;
    // Every post is started before any is awaited, so the server receives them at the same time.
    for (const auto& [url, cookie, body] : posts) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        // The cookie is set as a raw header instead of through a jar, which gives each post its
        // own session on one shared manager.
        request.setRawHeader("Cookie", "korvel_session=" + cookie);
        replies.push_back(nam.post(request, body));
    }
    std::vector<std::string> answers;
    for (QNetworkReply* reply : replies) {
        // Replies are read in posting order. One that finished while an earlier reply was awaited
        // is read at once. There is no timeout, so a post that never finishes blocks here.
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // The body is kept as received: the status is not checked and the text is not converted
        // from Windows-1251.
        answers.push_back(reply->readAll().toStdString());
        reply->deleteLater();
    }
    return answers;
}

}  // namespace korvel::club::test
