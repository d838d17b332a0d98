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
//
// Threads: a few I/O threads read and write the connections (Boost.Beast over one io_context); the
// requests that touch the club go to a pool of serving threads, each with its own database connection and
// its own ClubService, so a request waiting for the database or for a password check holds one serving
// thread and the others go on. The small pages are answered on the I/O threads.
//
// Bounded resources, whoever connects: a request's head may hold at most kMostHeader bytes and must arrive
// within the header timeout; a body longer than its route allows is refused from its declared length
// before it is read (chunked bodies as soon as they pass the limit); a kept-alive connection is closed after
// the idle timeout; an address may hold only so many connections at once; at the open-file limit the
// server pauses accepting instead of spinning.
//
// Behind a reverse proxy every connection comes from the proxy: a request from a configured trusted proxy
// is taken to be from the address the proxy names (X-Real-IP, else the last address of X-Forwarded-For,
// the one the proxy appended), so the limits per address, the log and my-address see the real client.
// The same headers from anyone else are ignored.

#include <QDir>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ClubDatabase.h"
#include "ClubService.h"

namespace korvel::club {

// What one serving thread owns: its database connection and the service over it.
struct ServingState {
    std::unique_ptr<ClubDatabase> db;
    std::unique_ptr<ClubService> service;
};

// Makes a serving thread's state; called on that thread, since a database connection may be used only by
// the thread that opened it. Nothing, and `error` set, when the database cannot be opened.
using ServingFactory = std::function<std::unique_ptr<ServingState>(std::string& error)>;

struct HttpOptions {
    QString listen = QStringLiteral("127.0.0.1");
    int port = 0;
    // The address handed out in endpoints.txt, "HOST" or "HOST:PORT" (on this server's port unless given),
    // or "https://HOST[:PORT]" (as given: a proxy in front); empty: the listening address.
    QString publicAddress;
    int ioThreads = 2;
    int servingThreads = 8;
    std::chrono::milliseconds headerTimeout{10'000};  // a request's head, and then its body
    std::chrono::milliseconds idleTimeout{30'000};    // between requests on a kept-alive connection
    int connectionsPerAddress = 64;
    int connections = 20'000;  // all addresses together
    // The reverse proxies in front (addresses, IPv4 or IPv6), whose forwarded client address is believed;
    // a proxy's own connections are not held to the per-address cap, which then applies at the proxy.
    QStringList trustedProxies;
};

class ClubHttp {
public:
    ClubHttp(const InstallationSettings& settings, const QDir& photoFolder, ServingFactory factory);
    ~ClubHttp();
    ClubHttp(const ClubHttp&) = delete;
    ClubHttp& operator=(const ClubHttp&) = delete;

    // Opens the serving threads' databases and listens; the port it listens on, or an error.
    Result<int> start(const HttpOptions& options);
    // Serves until SIGTERM or SIGINT (then stops accepting, answers the requests in flight and closes the
    // databases); SIGHUP reopens the log file.
    void run();
    // Asks a running server to stop as on SIGTERM; any thread.
    void stop();

    static constexpr std::size_t kMostFormBody = 16 * 1024;
    static constexpr std::size_t kMostPhoto = 256 * 1024;
    static constexpr std::size_t kMostUpload = kMostPhoto + 16 * 1024;  // the photo and its multipart frame
    static constexpr std::size_t kMostHeader = 8 * 1024;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Whether `text` is a host name or address with an optional port and scheme, as endpoints.txt may hand out.
bool IsPublicAddress(const QString& text);

}  // namespace korvel::club
