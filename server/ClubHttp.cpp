#include "ClubHttp.h"

#include <QBuffer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <optional>

#include "club/AnswerVocabulary.h"
#include "storage/Cp1251.h"

namespace korvel::club {
namespace {

using Status = QHttpServerResponder::StatusCode;

const QByteArray kSessionCookie = "korvel_session";

QByteArray Header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QByteArray SessionToken(const QHttpServerRequest& request) {
    for (const auto& [key, value] : request.headers()) {
        if (key.compare("Cookie", Qt::CaseInsensitive) != 0) continue;
        for (QByteArray part : value.split(';')) {
            part = part.trimmed();
            if (part.startsWith(kSessionCookie + '=')) return part.mid(kSessionCookie.size() + 1);
        }
    }
    return {};
}

void Send(QHttpServerResponder&& responder, const QByteArray& mime, const QByteArray& body, Status status = Status::Ok,
          const QByteArray& cookie = {}) {
    QHttpServerResponse response(mime, body, status);
    response.addHeader("Cache-Control", "no-store");
    if (!cookie.isEmpty())
        response.addHeader("Set-Cookie", kSessionCookie + '=' + cookie +
                                             "; Path=/club/; HttpOnly; SameSite=Strict; Max-Age=" +
                                             QByteArray::number(ClubService::kSessionSeconds));
    response.write(std::move(responder));
}

const QByteArray kText = "text/plain; charset=windows-1251";
const QByteArray kHtml = "text/html; charset=utf-8";

void SendAnswer(QHttpServerResponder&& responder, std::string_view answer, const QByteArray& cookie = {}) {
    Send(std::move(responder), kText, QByteArray::fromStdString(Utf8ToCp1251(answer)), Status::Ok, cookie);
}

QByteArray Page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
               "<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;line-height:1.5}"
               "</style></head><body><h1>%1</h1>%2</body></html>\n")
        .arg(title, body)
        .toUtf8();
}

// The file of a multipart body's field "file": its sent name and its bytes.
struct UploadedFile {
    QByteArray fileName;
    QByteArray data;
};

std::optional<UploadedFile> FilePart(const QByteArray& contentType, const QByteArray& body) {
    static const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]{1,70})\"?"));
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data")) return std::nullopt;
    const auto match = boundaryPattern.match(QString::fromLatin1(contentType));
    if (!match.hasMatch()) return std::nullopt;
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    std::optional<UploadedFile> file;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--") break;  // the closing delimiter
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0) return std::nullopt;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0) return std::nullopt;
        const QByteArray headers = body.mid(at, headersEnd - at);
        const QByteArray content = body.mid(headersEnd + 4, next - headersEnd - 4);
        static const QRegularExpression disposition(
            QStringLiteral("content-disposition:\\s*form-data;\\s*name=\"([^\"]*)\"(;\\s*filename=\"([^\"]*)\")?"),
            QRegularExpression::CaseInsensitiveOption);
        const auto d = disposition.match(QString::fromLatin1(headers));
        if (!d.hasMatch()) return std::nullopt;
        if (d.captured(1) == QLatin1String("file")) {
            if (file) return std::nullopt;  // the field twice
            file = UploadedFile{d.captured(3).toLatin1(), content};
        }
        at = next + 2;
    }
    return file;
}

// A JPEG picture of exactly 200 x 250 that decodes.
bool IsMemberPhoto(const QByteArray& data) {
    if (data.size() < 4 || !data.startsWith("\xFF\xD8\xFF")) return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    if (reader.size() != QSize(200, 250)) return false;
    const QImage image = reader.read();
    return !image.isNull() && image.size() == QSize(200, 250);
}

bool IsPhotoNick(const QString& nick) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9!(),\\-.?@_]{2,12}$"));
    return pattern.match(nick).hasMatch() && nick != QLatin1String("..") && !nick.startsWith(QLatin1Char('.'));
}

}  // namespace

ClubHttp::ClubHttp(ClubService& service, const InstallationSettings& settings, const QDir& photoFolder)
    : m_service(service), m_settings(settings), m_photos(photoFolder) {
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        serve(request, std::move(responder));
    });
}

quint16 ClubHttp::listen(const QHostAddress& address, quint16 port) {
    m_address = address;
    m_port = m_server.listen(address, port);
    return m_port;
}

void ClubHttp::serve(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    const QString path = request.url().path();
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const bool get = request.method() == QHttpServerRequest::Method::Get;

    static const QHash<QString, ClubScript> scripts = {{QStringLiteral("/club/accounts"), ClubScript::Accounts},
                                                       {QStringLiteral("/club/stats"), ClubScript::Stats},
                                                       {QStringLiteral("/club/world"), ClubScript::World}};
    if (const auto script = scripts.find(path); script != scripts.end()) {
        const QByteArray body = request.body();
        if (!post || body.size() > kMostFormBody) return SendAnswer(std::move(responder), kAnswerNo);
        const Caller caller{request.remoteAddress().toString(), SessionToken(request)};
        const ServiceAnswer answer = m_service.handle(*script, std::string_view(body.constData(), body.size()), caller);
        return SendAnswer(std::move(responder), answer.text, answer.newSessionToken);
    }

    if (path == QLatin1String("/club/photo-upload")) {
        const QByteArray body = request.body();
        if (!post || body.size() > kMostPhoto + 16 * 1024) return SendAnswer(std::move(responder), kAnswerNo);
        const QString nick = m_service.sessionNick(SessionToken(request));
        if (nick.isEmpty() || !IsPhotoNick(nick)) return SendAnswer(std::move(responder), kAnswerNo);
        const auto file = FilePart(Header(request, "Content-Type"), body);
        // The photo is kept under the session's nick; a file sent under any other name is refused.
        if (!file || file->fileName != (nick + QStringLiteral(".jpg")).toLatin1() || file->data.size() > kMostPhoto ||
            !IsMemberPhoto(file->data))
            return SendAnswer(std::move(responder), kAnswerNo);
        if (!m_photos.mkpath(QStringLiteral("."))) return SendAnswer(std::move(responder), kAnswerNo);
        QSaveFile out(m_photos.filePath(nick + QStringLiteral(".jpg")));
        if (!out.open(QIODevice::WriteOnly) || out.write(file->data) != file->data.size() || !out.commit())
            return SendAnswer(std::move(responder), kAnswerNo);
        return SendAnswer(std::move(responder), kAnswerPhotoOk);
    }

    if (!get) return Send(std::move(responder), kText, "not found\n", Status::NotFound);

    static const QString photoPrefix = QStringLiteral("/club/photos/");
    if (path.startsWith(photoPrefix) && path.endsWith(QLatin1String(".jpg"))) {
        const QString nick = path.mid(photoPrefix.size(), path.size() - photoPrefix.size() - 4);
        QFile file(m_photos.filePath(nick + QStringLiteral(".jpg")));
        if (!IsPhotoNick(nick) || !file.open(QIODevice::ReadOnly))
            return Send(std::move(responder), kText, "not found\n", Status::NotFound);
        return Send(std::move(responder), "image/jpeg", file.read(kMostPhoto + 1));
    }

    if (path == QLatin1String("/club/endpoints.txt")) {
        // The addresses of this club as the caller reached it, coded with the installation's keys.
        static const QRegularExpression hostPattern(
            QStringLiteral("^[A-Za-z0-9.\\-]{1,253}(:[0-9]{1,5})?$|^\\[[0-9A-Fa-f:.]{2,45}\\](:[0-9]{1,5})?$"));
        QString host = QString::fromLatin1(Header(request, "Host"));
        if (!hostPattern.match(host).hasMatch()) {
            const QString address = m_address.protocol() == QAbstractSocket::IPv6Protocol
                                        ? QLatin1Char('[') + m_address.toString() + QLatin1Char(']')
                                        : m_address.toString();
            host = address + QLatin1Char(':') + QString::number(m_port);
        }
        const std::string base = "http://" + host.toStdString() + "/club/";
        std::string text;
        text += "WTGamesPatt=" + EncodeWithKey(base + "world", m_settings.AddressKey, m_settings) + "#\r\n";
        text += "StatPath=" + EncodeWithKey(base + "stats", m_settings.AddressKey, m_settings) + "#\r\n";
        text += "AccPath=" + EncodeWithKey(base + "accounts", m_settings.ClubKey, m_settings) + "#\r\n";
        if (m_service.paused(QStringLiteral("world"))) text += "WTGamesPause#\r\n";
        if (m_service.paused(QStringLiteral("chat"))) text += "CTGamesPause#\r\n";
        return Send(std::move(responder), "text/plain; charset=utf-8", QByteArray::fromStdString(text));
    }

    if (path == QLatin1String("/club/my-address")) {
        QHostAddress address = request.remoteAddress();
        bool mapped = false;
        const QHostAddress v4(address.toIPv4Address(&mapped));
        if (mapped) address = v4;
        return Send(std::move(responder), "text/plain; charset=utf-8", address.toString().toLatin1() + "\r\n");
    }

    if (path.startsWith(QLatin1String("/club/top-up"))) {
        return Send(
            std::move(responder), kHtml,
            Page(QStringLiteral("Add Vyxs to your account"),
                 QStringLiteral("<p>Vyxs are the club's currency. To add Vyxs to your club account, make a payment to "
                                "the club and paste into its comment the text the game has put on your clipboard "
                                "(your nick, then <code>#Refill</code>).</p>"
                                "<p>In case of payment, Vyxs will be credited to the account within 24 hours.</p>"
                                "<p>The club's operator credits the payment with "
                                "<code>korvel-club credit NICK AMOUNT</code>.</p>"
                                "<p><a href=\"/club/help\">Help</a></p>")));
    }

    if (path == QLatin1String("/club/help") || path == QLatin1String("/club/help/")) {
        return Send(
            std::move(responder), kHtml,
            Page(QStringLiteral("The club"),
                 QStringLiteral(
                     "<p>The club keeps your account, your results and rating, the top-ten lists, the chat, the "
                     "online tournament and your Vyxs. Create an account in the game's account window; log in "
                     "there to play for the club rating.</p><ul>"
                     "<li><a href=\"/club/help/router\">Playing the online tournament behind a router</a></li>"
                     "<li><a href=\"/club/top-up\">Adding Vyxs to your account</a></li></ul>")));
    }

    if (path == QLatin1String("/club/help/game")) {
        return Send(
            std::move(responder), kHtml,
            Page(QStringLiteral("Korvel: how to play"),
                 QStringLiteral(
                     "<h2>Russian draughts</h2><ul>"
                     "<li>Men move one square diagonally forward; a man that reaches the far row becomes a king. "
                     "A king moves any number of free squares along a diagonal.</li>"
                     "<li>Capturing is compulsory, forwards and backwards, for men and kings alike. A capture goes "
                     "on while there is something to take; you choose which capture to make.</li>"
                     "<li>A man that reaches the far row during a capture becomes a king at once and goes on "
                     "capturing as a king.</li>"
                     "<li>You win when your opponent has no piece left or cannot move.</li></ul>"
                     "<h2>The menu screen</h2><ul>"
                     "<li>The computer buttons start a single game or a tournament of ten-game series with the "
                     "local club's members; the network buttons play another copy of the game.</li>"
                     "<li>The icons on the right open the world top ten, the club chat, the statistics, the "
                     "online tournament, this help and your club account.</li>"
                     "<li>Drag a piece with the mouse to move it; each jump of a capture is its own drop.</li></ul>"
                     "<p><a href=\"/club/help\">The club</a></p>")));
    }

    if (path == QLatin1String("/club/help/router")) {
        return Send(
            std::move(responder), kHtml,
            Page(QStringLiteral("Opening your port for the online tournament"),
                 QStringLiteral(
                     "<p>When you open a table, your game waits for your opponent on the port shown in the lobby. "
                     "If your computer sits behind a router, the opponent can reach it only when the router "
                     "forwards that port to your computer.</p><ol>"
                     "<li>Open your router's settings page (usually <code>http://192.168.0.1</code> or "
                     "<code>http://192.168.1.1</code>).</li>"
                     "<li>Find <em>Port forwarding</em> (also called <em>Virtual server</em> or <em>NAT</em>).</li>"
                     "<li>Forward the lobby's port (TCP) to your computer's local address, which the lobby lists "
                     "under \"My IP-addresses\".</li>"
                     "<li>Allow the game through your computer's firewall on that port.</li>"
                     "<li>Open the table with your public address, the one the lobby shows after your local "
                     "ones.</li></ol>")));
    }

    Send(std::move(responder), kText, "not found\n", Status::NotFound);
}

}  // namespace korvel::club
