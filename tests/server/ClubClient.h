#pragma once
// A club client for the tests: posts the catalogue's requests, built by the club library, to a real club
// server and hands back the answer as UTF-8 text. It keeps cookies like the game's HTTP client does.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <string>
#include <tuple>
#include <vector>

#include "club/ClubRequests.h"

namespace korvel::club::test {

struct HttpReply {
    int status = 0;  // 0 when no answer came
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        return {};
    }
};

class ClubClient {
public:
    ClubClient(QString baseUrl, const RequestCatalogue& catalogue);

    // The request built from its values in catalogue order; the answer as UTF-8 (from Windows-1251).
    std::string call(ClubRequest request, const std::vector<std::string>& values);
    // The same, the answer as the game's readers take it: the Windows-1251 bytes of the body.
    std::string callRaw(ClubRequest request, const std::vector<std::string>& values);
    // A raw body posted to one of the scripts.
    std::string post(ClubScript script, const QByteArray& body);
    HttpReply postRaw(const QString& path, const QByteArray& body,
                      const QByteArray& contentType = "application/x-www-form-urlencoded");
    HttpReply upload(const QByteArray& fileName, const QByteArray& data, const QByteArray& mime = "image/jpeg");
    HttpReply get(const QString& path, const QByteArray& acceptLanguage = {});

    // The session cookie this client holds, and taking over another client's cookies.
    QNetworkCookieJar* cookies() { return m_nam.cookieJar(); }
    void shareCookiesFrom(ClubClient& other, const QString& otherBaseUrl);

    static QString scriptPath(ClubScript script);

private:
    HttpReply wait(QNetworkReply* reply);

    QString m_base;
    const RequestCatalogue& m_catalogue;
    QNetworkAccessManager m_nam;
};

// One form post: the whole address, the session cookie's value and the body.
using FormPost = std::tuple<QString, QByteArray, QByteArray>;

// Sends every post at once, each with its own cookie, and waits for all; the answers in the same order.
std::vector<std::string> PostAtOnce(const std::vector<FormPost>& posts);

}  // namespace korvel::club::test
