#pragma once
// The club server's HTTP front: the routes under /club/, cookies, body limits, the photo upload and the
// small pages. Requests to the three scripts go to ClubService; everything else is served here.
//
//   POST /club/accounts, /club/stats, /club/world   the scripts (form bodies, answers in Windows-1251)
//   POST /club/photo-upload                          a member's photo (multipart, one field "file")
//   GET  /club/photos/NICK.jpg                       a member's photo
//   GET  /club/endpoints.txt                         the endpoint directory
//   GET  /club/my-address                            the caller's address as plain text
//   GET  /club/top-up...                             the top-up page (the game appends the amount)
//   GET  /club/help, /club/help/router               help pages

#include <QDir>
#include <QHttpServer>
#include <QString>
#include <memory>

#include "ClubService.h"

namespace korvel::club {

class ClubHttp {
public:
    ClubHttp(ClubService& service, const InstallationSettings& settings, const QDir& photoFolder);

    // The port it listens on, or 0 when it could not.
    quint16 listen(const QHostAddress& address, quint16 port);

    static constexpr qsizetype kMostFormBody = 16 * 1024;
    static constexpr qsizetype kMostPhoto = 256 * 1024;

private:
    void serve(const QHttpServerRequest& request, QHttpServerResponder&& responder);

    ClubService& m_service;
    InstallationSettings m_settings;
    QDir m_photos;
    QHostAddress m_address;
    quint16 m_port = 0;
    QHttpServer m_server;
};

}  // namespace korvel::club
