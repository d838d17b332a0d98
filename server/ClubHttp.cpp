#include "ClubHttp.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ClubLog.h"
#include "ClubPages.h"
#include "club/AnswerVocabulary.h"
#include "club/FormBody.h"
#include "storage/Cp1251.h"

namespace korvel::club {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using error_code = boost::system::error_code;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kSessionCookie = "korvel_session";
const std::string kText = "text/plain; charset=windows-1251";
const std::string kPlain = "text/plain; charset=utf-8";
const std::string kHtml = "text/html; charset=utf-8";

// A request as the handlers see it.
struct HttpCall {
    http::verb method = http::verb::unknown;
    QString path;
    std::string address;  // the peer; an IPv4 peer on an IPv6 socket as IPv4
    QByteArray session;   // the session cookie's value
    QByteArray contentType;
    std::string acceptLanguage;
    std::string body;
};

// An answer, and what the access log says of it.
struct HttpAnswer {
    http::status status = http::status::ok;
    std::string mime;
    std::string body;
    QByteArray cookie;       // a session opened by this request
    std::string kind = "-";  // the request of the catalogue, where the body names one
    std::string nick;
    std::string answer;  // ok, no, taken, data, ... or the status
    std::string cacheControl = "no-store";
    bool page = false;  // a web page: its security policy, and it varies with the language
};

std::string AnswerKind(std::string_view text) {
    if (text == kAnswerNo) return "no";
    if (text == kAnswerOk) return "ok";
    if (text == kAnswerNickTaken) return "taken";
    if (text == kAnswerPhotoOk) return "photo-ok";
    return text.empty() ? "empty" : "data";
}

HttpAnswer Answer(std::string_view text, const QByteArray& cookie = {}) {
    HttpAnswer answer;
    answer.mime = kText;
    answer.body = Utf8ToCp1251(text);
    answer.cookie = cookie;
    answer.answer = AnswerKind(text);
    return answer;
}

HttpAnswer Plain(http::status status, const std::string& mime, std::string body) {
    HttpAnswer answer;
    answer.status = status;
    answer.mime = mime;
    answer.body = std::move(body);
    answer.answer = std::to_string(static_cast<int>(status));
    return answer;
}

HttpAnswer NotFound() { return Plain(http::status::not_found, kText, "not found\n"); }

std::string Page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
               "<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;line-height:1.5}"
               "</style></head><body><h1>%1</h1>%2</body></html>\n")
        .arg(title, body)
        .toStdString();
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
        if (d.captured(1).toStdString() == field::kFile) {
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

std::string PeerAddress(const tcp::endpoint& endpoint) {
    net::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

// An address as the server compares and logs it; nothing when the text is not an address.
std::optional<std::string> NormalAddress(std::string_view text) {
    error_code ec;
    net::ip::address address = net::ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The client of a request: the address a trusted proxy names for it, else the peer itself. Only the
// proxy's own entry is taken, the last of X-Forwarded-For (the entries before it are whatever the client
// sent); a header that names no valid address leaves the peer.
std::string ClientAddress(const http::request<http::string_body>& request, const std::string& peer,
                          const std::unordered_set<std::string>& trusted) {
    if (trusted.count(peer) == 0) return peer;
    if (request.count("X-Real-IP") == 1) {
        if (auto real = NormalAddress(Trimmed(request["X-Real-IP"]))) return *real;
        return peer;
    }
    std::string_view last;
    const auto [from, to] = request.equal_range("X-Forwarded-For");
    for (auto field = from; field != to; ++field) {
        std::string_view value(field->value().data(), field->value().size());
        const auto comma = value.rfind(',');
        last = comma == std::string_view::npos ? value : value.substr(comma + 1);
    }
    if (auto forwarded = NormalAddress(Trimmed(last))) return *forwarded;
    return peer;
}

QString PathOf(beast::string_view target) {
    return QUrl::fromEncoded(QByteArray(target.data(), static_cast<qsizetype>(target.size()))).path();
}

QByteArray SessionToken(const http::request<http::string_body>& request) {
    for (const auto& field : request) {
        if (field.name() != http::field::cookie) continue;
        for (QByteArray part :
             QByteArray(field.value().data(), static_cast<qsizetype>(field.value().size())).split(';')) {
            part = part.trimmed();
            if (part.startsWith(QByteArray::fromStdString(kSessionCookie) + '='))
                return part.mid(static_cast<qsizetype>(kSessionCookie.size()) + 1);
        }
    }
    return {};
}

// The serving threads: each opens its own state and takes jobs from one queue.
class ServingPool {
public:
    using Job = std::function<void(ServingState&)>;

    ~ServingPool() { stop(); }

    Result<void> start(int count, const ServingFactory& factory) {
        std::vector<std::future<std::string>> opened;
        for (int i = 0; i < count; ++i) {
            std::promise<std::string> promise;
            opened.push_back(promise.get_future());
            m_threads.emplace_back([this, &factory, promise = std::move(promise)]() mutable {
                std::string error;
                std::unique_ptr<ServingState> state = factory(error);
                if (!state) {
                    promise.set_value(error.empty() ? std::string("cannot open the database") : error);
                    return;
                }
                promise.set_value({});
                serve(*state);
                state->service.reset();
                state->db.reset();
            });
        }
        std::string error;
        for (auto& result : opened)
            if (std::string text = result.get(); !text.empty() && error.empty()) error = text;
        if (!error.empty()) {
            stop();
            return Result<void>::Fail(error);
        }
        return Result<void>::Ok();
    }

    void post(Job job) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    // Runs the jobs still queued, then ends the threads (each closes its database).
    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            if (thread.joinable()) thread.join();
        m_threads.clear();
    }

private:
    void serve(ServingState& state) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty()) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job(state);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

class Session;

}  // namespace

bool IsPublicAddress(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(https?://)?([A-Za-z0-9.\\-]{1,253}(:[0-9]{1,5})?|\\[[0-9A-Fa-f:.]{2,45}\\](:[0-9]{1,5})?)$"));
    return pattern.match(text).hasMatch();
}

class ClubHttp::Impl {
public:
    // Where a route is answered: on the I/O thread (a fixed page) or on a serving thread (the club).
    enum class Where { Io, Serving };
    struct Route {
        QString path;
        bool prefix = false;
        std::size_t bodyLimit = 0;     // 0: no body
        bool refusesAsScript = false;  // an oversized body is answered as the scripts refuse
        Where where = Where::Io;
        std::function<HttpAnswer(const HttpCall&, ServingState*)> handle;
    };

    Impl(const InstallationSettings& installation, const QDir& photoFolder, ServingFactory makeState)
        : settings(installation),
          photos(photoFolder),
          catalogue(installation.GamePrefix),
          pages(installation, photoFolder),
          factory(std::move(makeState)),
          acceptStrand(net::make_strand(ioc)),
          acceptPause(acceptStrand),
          stopDeadline(acceptStrand),
          signalSet(acceptStrand, SIGTERM, SIGINT, SIGHUP) {
        buildRoutes();
    }
    ~Impl() {
        pool.stop();
        std::lock_guard lock(connectionsMutex);
        destroying = true;
    }

    const Route* find(const QString& path) const {
        for (const Route& route : routes)
            if (route.prefix ? path.startsWith(route.path) : path == route.path) return &route;
        return nullptr;
    }

    void accept();
    void admit(tcp::socket socket);
    void release(Session* session, const std::string& address);
    void requestStop();
    void waitForSignal();

    InstallationSettings settings;
    QDir photos;
    RequestCatalogue catalogue;
    ClubPages pages;
    ServingFactory factory;
    HttpOptions options;
    std::string publicBase;  // "http://HOST:PORT/club/", or as --public names it with a scheme
    std::unordered_set<std::string> trustedProxies;
    std::vector<Route> routes;
    ServingPool pool;

    // Declared before the io_context: connections whose handlers it still holds when it is destroyed
    // release their place here.
    std::mutex connectionsMutex;
    std::unordered_map<std::string, int> perAddress;
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
    std::atomic<bool> stopping{false};
    bool destroying = false;

    net::io_context ioc;
    net::strand<net::io_context::executor_type> acceptStrand;
    std::optional<tcp::acceptor> acceptor;
    net::steady_timer acceptPause;
    net::steady_timer stopDeadline;
    net::signal_set signalSet;

private:
    void buildRoutes();
    HttpAnswer script(ClubScript script, const HttpCall& call, ServingState& state) const;
    HttpAnswer photoUpload(const HttpCall& call, ServingState& state) const;
    HttpAnswer photo(const HttpCall& call) const;
    HttpAnswer endpoints(ServingState& state) const;
    HttpAnswer web(const HttpCall& call, ServingState* state);
};

namespace {

// One connection: reads a request, has it answered, writes the answer, and waits for the next one. Every
// step runs on the connection's strand and under a deadline.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(ClubHttp::Impl& server, tcp::socket&& socket, std::string address)
        : m_server(server), m_stream(std::move(socket)), m_address(std::move(address)) {}
    ~Session() { m_server.release(this, m_address); }

    void start() {
        net::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->readHeader(); });
    }

    // The server stops: a connection waiting for its next request closes now, one in a request after it. A
    // request whose first bytes have already reached the server counts as begun.
    void stop() {
        net::dispatch(m_stream.get_executor(), [self = shared_from_this()] {
            error_code ec;
            const bool arrived = self->m_buffer.size() > 0 || self->m_stream.socket().available(ec) > 0;
            const bool started =
                arrived || (self->m_state == State::Reading && self->m_parser && self->m_parser->got_some());
            if ((self->m_state == State::Idle || self->m_state == State::Reading) && !started) self->close();
        });
    }

private:
    enum class State { Idle, Reading, Serving, Writing, Closed };

    void waitForRequest() {
        if (m_server.stopping) return close();
        if (m_buffer.size() > 0) return readHeader();
        m_state = State::Idle;
        m_stream.expires_after(m_server.options.idleTimeout);
        m_stream.async_read_some(m_buffer.prepare(4096), [self = shared_from_this()](error_code ec, std::size_t n) {
            self->m_buffer.commit(n);
            if (ec) return self->close();
            self->readHeader();
        });
    }

    void readHeader() {
        m_state = State::Reading;
        m_route = nullptr;
        m_parser.emplace();
        m_parser->header_limit(ClubHttp::kMostHeader);
        m_parser->body_limit(ClubHttp::kMostUpload);
        m_stream.expires_after(m_server.options.headerTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](error_code ec, std::size_t) { self->onHeader(ec); });
    }

    void onHeader(error_code ec) {
        if (ec) return failed(ec, "header");
        m_started = Clock::now();
        auto& request = m_parser->get();
        const auto target = request.target();
        m_call.method = request.method();
        m_call.path = PathOf(target);
        m_call.address = ClientAddress(request, m_address, m_server.trustedProxies);
        m_route = m_server.find(m_call.path);
        const std::size_t limit = m_route ? m_route->bodyLimit : 0;
        // One length, stated once: a request that states two may be read differently by a proxy in front.
        const auto lengths = request.count(http::field::content_length);
        if (lengths > 1 || (lengths == 1 && request[http::field::content_length].find(',') != beast::string_view::npos))
            return refuse(http::status::bad_request, "duplicate length");
        if (const auto length = m_parser->content_length(); length && *length > limit) return tooLarge();
        m_parser->body_limit(limit);
        if (m_parser->is_done()) return dispatch();
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            m_stream.expires_after(m_server.options.headerTimeout);
            return net::async_write(m_stream, net::buffer(kContinue),
                                    [self = shared_from_this()](error_code written, std::size_t) {
                                        if (written) return self->close();
                                        self->readBody();
                                    });
        }
        readBody();
    }

    void readBody() {
        m_stream.expires_after(m_server.options.headerTimeout);
        http::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->failed(ec, "body");
            self->dispatch();
        });
    }

    // A read that failed: a closed or timed-out connection closes; a malformed request is answered first.
    void failed(error_code ec, const char* during) {
        if (ec == http::error::body_limit) {
            // A declared length past every route's limit is found with the head: the head is whole.
            if (!m_route) m_route = m_server.find(PathOf(m_parser->get().target()));
            return tooLarge();
        }
        if (ec == http::error::header_limit) return refuse(http::status::request_header_fields_too_large, "header");
        if (ec.category() == http::make_error_code(http::error::end_of_stream).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return refuse(http::status::bad_request, ec.message());
        if (ec == beast::error::timeout && m_parser && m_parser->got_some())
            LogEvent("timeout", {{"address", m_address}, {"during", during}});
        close();
    }

    void tooLarge() {
        m_unread = true;
        if (m_route && m_route->refusesAsScript) {
            HttpAnswer answer = Answer(kAnswerNo);
            answer.answer = "too-large";
            return send(std::move(answer), true);
        }
        refuse(http::status::payload_too_large, "too large");
    }

    void refuse(http::status status, const std::string& why) {
        m_unread = true;
        LogEvent("refused", {{"address", m_address}, {"why", why}});
        HttpAnswer answer = Plain(status, kText, std::string(http::obsolete_reason(status)) + "\n");
        send(std::move(answer), true);
    }

    void dispatch() {
        auto& request = m_parser->get();
        m_keepAlive = request.keep_alive();
        m_version = request.version();
        m_call.session = SessionToken(request);
        const auto type = request[http::field::content_type];
        m_call.contentType = QByteArray(type.data(), static_cast<qsizetype>(type.size()));
        m_call.acceptLanguage = std::string(request[http::field::accept_language]);
        m_call.body = std::move(request.body());
        m_parser.reset();
        if (!m_route) return send(NotFound(), false);
        if (m_route->where == ClubHttp::Impl::Where::Io) return send(m_route->handle(m_call, nullptr), false);
        m_state = State::Serving;
        m_server.pool.post([self = shared_from_this()](ServingState& state) {
            HttpAnswer answer;
            try {
                answer = self->m_route->handle(self->m_call, &state);
            } catch (const std::exception& e) {
                LogEvent("failed", {{"address", self->m_address}, {"why", e.what()}});
                answer = Plain(http::status::internal_server_error, kText, "internal error\n");
            }
            net::post(self->m_stream.get_executor(),
                      [self, answer = std::move(answer)]() mutable { self->send(std::move(answer), false); });
        });
    }

    void send(HttpAnswer answer, bool closeAfter) {
        m_state = State::Writing;
        const bool keep = m_keepAlive && !closeAfter && !m_server.stopping;
        m_response = {};
        m_response.version(m_version == 10 ? 10 : 11);
        m_response.result(answer.status);
        m_response.set(http::field::content_type, answer.mime);
        m_response.set(http::field::cache_control, answer.cacheControl);
        m_response.set("X-Content-Type-Options", "nosniff");
        if (answer.page) {
            m_response.set("Content-Security-Policy", ClubPages::kContentSecurityPolicy);
            m_response.set(http::field::vary, "Accept-Language");
            m_response.set("Referrer-Policy", "no-referrer");
        }
        if (!answer.cookie.isEmpty())
            m_response.set(http::field::set_cookie, kSessionCookie + '=' + answer.cookie.toStdString() +
                                                        "; Path=/club/; HttpOnly; SameSite=Strict; Max-Age=" +
                                                        std::to_string(ClubService::kSessionSeconds));
        m_response.body() = std::move(answer.body);
        m_response.keep_alive(keep);
        m_response.prepare_payload();
        logAccess(answer);
        m_stream.expires_after(m_server.options.headerTimeout);
        http::async_write(m_stream, m_response, [self = shared_from_this(), keep](error_code ec, std::size_t) {
            if (!ec && self->m_unread) return self->drain();
            if (ec || !keep) return self->close();
            self->m_call = {};
            self->waitForRequest();
        });
    }

    // After refusing a request whose body was not read: the client may still be sending it and would lose
    // the answer to a reset if the connection closed now. Its bytes are read and dropped for a short while.
    void drain() {
        error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_unread = false;
        m_stream.expires_after(
            std::min<std::chrono::milliseconds>(m_server.options.headerTimeout, std::chrono::seconds(5)));
        drainMore();
    }
    void drainMore() {
        m_stream.async_read_some(net::buffer(m_drainBuffer), [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->close();
            self->drainMore();
        });
    }

    void logAccess(const HttpAnswer& answer) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - m_started).count();
        char took[32];
        std::snprintf(took, sizeof took, "%.1f", ms);
        std::string line = "access address=" + ClubLog::Escaped(m_call.address.empty() ? m_address : m_call.address);
        line += " script=" + ClubLog::Escaped(m_call.path.toStdString());
        line += " kind=" + ClubLog::Escaped(answer.kind);
        line += " nick=" + ClubLog::Escaped(answer.nick);
        line += " answer=" + ClubLog::Escaped(answer.answer);
        line += " ms=";
        line += took;
        ClubLog::Instance().line(line);
    }

    void close() {
        if (m_state == State::Closed) return;
        m_state = State::Closed;
        error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.close();
    }

    ClubHttp::Impl& m_server;
    beast::tcp_stream m_stream;
    std::string m_address;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    http::response<http::string_body> m_response;
    const ClubHttp::Impl::Route* m_route = nullptr;
    HttpCall m_call;
    State m_state = State::Idle;
    bool m_keepAlive = false;
    bool m_unread = false;  // a refused request's body may still be coming
    std::array<char, 8192> m_drainBuffer;
    unsigned m_version = 11;
    Clock::time_point m_started = Clock::now();
};

bool IsResourceShortage(const error_code& ec) {
    return ec == net::error::no_descriptors || ec == boost::system::errc::too_many_files_open_in_system ||
           ec == net::error::no_buffer_space || ec == net::error::no_memory;
}

}  // namespace

void ClubHttp::Impl::buildRoutes() {
    const auto scriptRoute = [this](const char* path, ClubScript which) {
        return Route{QString::fromLatin1(path),
                     false,
                     ClubHttp::kMostFormBody,
                     true,
                     Where::Serving,
                     [this, which](const HttpCall& call, ServingState* state) { return script(which, call, *state); }};
    };
    const auto page = [](const char* path, bool prefix, QString title, QString body) {
        std::string html = Page(title, body);
        return Route{
            QString::fromLatin1(path), prefix, 0, false, Where::Io, [html](const HttpCall& call, ServingState*) {
                return call.method == http::verb::get ? Plain(http::status::ok, kHtml, html) : NotFound();
            }};
    };
    routes.push_back(scriptRoute("/club/accounts", ClubScript::Accounts));
    routes.push_back(scriptRoute("/club/stats", ClubScript::Stats));
    routes.push_back(scriptRoute("/club/world", ClubScript::World));
    routes.push_back(Route{QStringLiteral("/club/photo-upload"), false, ClubHttp::kMostUpload, true, Where::Serving,
                           [this](const HttpCall& call, ServingState* state) { return photoUpload(call, *state); }});
    routes.push_back(Route{QStringLiteral("/club/photos/"), true, 0, false, Where::Serving,
                           [this](const HttpCall& call, ServingState*) { return photo(call); }});
    routes.push_back(Route{QStringLiteral("/club/endpoints.txt"), false, 0, false, Where::Serving,
                           [this](const HttpCall& call, ServingState* state) {
                               return call.method == http::verb::get ? endpoints(*state) : NotFound();
                           }});
    routes.push_back(
        Route{QStringLiteral("/club/my-address"), false, 0, false, Where::Io, [](const HttpCall& call, ServingState*) {
                  if (call.method != http::verb::get) return NotFound();
                  return Plain(http::status::ok, kPlain, call.address + "\r\n");
              }});
    // The club's web pages read the club on a serving thread; their style and pictures are answered at once.
    routes.push_back(Route{QStringLiteral("/"), false, 0, false, Where::Serving,
                           [this](const HttpCall& call, ServingState* state) { return web(call, state); }});
    routes.push_back(Route{QStringLiteral("/chat"), false, 0, false, Where::Serving,
                           [this](const HttpCall& call, ServingState* state) { return web(call, state); }});
    for (const char* prefix : {"/player/", "/photos/"})
        routes.push_back(Route{QString::fromLatin1(prefix), true, 0, false, Where::Serving,
                               [this](const HttpCall& call, ServingState* state) { return web(call, state); }});
    routes.push_back(Route{QStringLiteral("/club.css"), false, 0, false, Where::Io,
                           [this](const HttpCall& call, ServingState* state) { return web(call, state); }});
    for (const char* prefix : {"/flags/", "/img/"})
        routes.push_back(Route{QString::fromLatin1(prefix), true, 0, false, Where::Io,
                               [this](const HttpCall& call, ServingState* state) { return web(call, state); }});
    routes.push_back(
        page("/club/top-up", true, QStringLiteral("Add Vyxs to your account"),
             QStringLiteral("<p>Vyxs are the club's currency. To add Vyxs to your club account, make a payment to "
                            "the club and paste into its comment the text the game has put on your clipboard "
                            "(your nick, then <code>#Refill</code>).</p>"
                            "<p>In case of payment, Vyxs will be credited to the account within 24 hours.</p>"
                            "<p>The club's operator credits the payment with "
                            "<code>korvel-club credit NICK AMOUNT</code>.</p>"
                            "<p><a href=\"/club/help\">Help</a></p>")));
    const QString help = QStringLiteral(
        "<p>The club keeps your account, your results and rating, the top-ten lists, the chat, the "
        "online tournament and your Vyxs. Create an account in the game's account window; log in "
        "there to play for the club rating.</p><ul>"
        "<li><a href=\"/club/help/router\">Playing the online tournament behind a router</a></li>"
        "<li><a href=\"/club/top-up\">Adding Vyxs to your account</a></li></ul>");
    routes.push_back(page("/club/help", false, QStringLiteral("The club"), help));
    routes.push_back(page("/club/help/", false, QStringLiteral("The club"), help));
    routes.push_back(page(
        "/club/help/game", false, QStringLiteral("Korvel: how to play"),
        QStringLiteral("<h2>Russian draughts</h2><ul>"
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
    routes.push_back(page(
        "/club/help/router", false, QStringLiteral("Opening your port for the online tournament"),
        QStringLiteral("<p>When you open a table, your game waits for your opponent on the port shown in the lobby. "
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

HttpAnswer ClubHttp::Impl::script(ClubScript which, const HttpCall& call, ServingState& state) const {
    if (call.method != http::verb::post) return Answer(kAnswerNo);
    std::string kind = "-", nick;
    if (const auto decoded = DecodeRequest(catalogue, which, call.body); decoded) {
        kind = std::string(decoded->layout->name);
        nick = decoded->value(field::kNick);
    }
    const Caller caller{QString::fromStdString(call.address), call.session};
    const ServiceAnswer served = state.service->handle(which, call.body, caller);
    HttpAnswer answer = Answer(served.text, served.newSessionToken);
    answer.kind = std::move(kind);
    answer.nick = std::move(nick);
    return answer;
}

HttpAnswer ClubHttp::Impl::web(const HttpCall& call, ServingState* state) {
    if (call.method != http::verb::get) return NotFound();
    const WebAnswer served = pages.serve(call.path, call.acceptLanguage, state ? state->service.get() : nullptr,
                                         state ? state->db.get() : nullptr, QString::fromStdString(call.address));
    HttpAnswer answer = Plain(static_cast<http::status>(served.status), served.mime, served.body);
    answer.cacheControl = served.cacheControl;
    answer.page = served.html;
    answer.kind = "page";
    return answer;
}

HttpAnswer ClubHttp::Impl::photoUpload(const HttpCall& call, ServingState& state) const {
    if (call.method != http::verb::post) return Answer(kAnswerNo);
    const QString nick = state.service->sessionNick(call.session);
    if (nick.isEmpty() || !IsPhotoNick(nick)) return Answer(kAnswerNo);
    const auto file = FilePart(call.contentType, QByteArray::fromStdString(call.body));
    // The photo is kept under the session's nick; a file sent under any other name is refused.
    HttpAnswer refused = Answer(kAnswerNo);
    refused.kind = "UploadPhoto";
    refused.nick = nick.toStdString();
    if (!file || file->fileName != (nick + QStringLiteral(".jpg")).toLatin1() ||
        file->data.size() > static_cast<qsizetype>(ClubHttp::kMostPhoto) || !IsMemberPhoto(file->data))
        return refused;
    if (!photos.mkpath(QStringLiteral("."))) return refused;
    QSaveFile out(photos.filePath(nick + QStringLiteral(".jpg")));
    if (!out.open(QIODevice::WriteOnly) || out.write(file->data) != file->data.size() || !out.commit()) return refused;
    HttpAnswer answer = Answer(kAnswerPhotoOk);
    answer.kind = refused.kind;
    answer.nick = refused.nick;
    return answer;
}

HttpAnswer ClubHttp::Impl::photo(const HttpCall& call) const {
    static const QString prefix = QStringLiteral("/club/photos/");
    if (call.method != http::verb::get || !call.path.endsWith(QLatin1String(".jpg"))) return NotFound();
    const QString nick = call.path.mid(prefix.size(), call.path.size() - prefix.size() - 4);
    QFile file(photos.filePath(nick + QStringLiteral(".jpg")));
    if (!IsPhotoNick(nick) || !file.open(QIODevice::ReadOnly)) return NotFound();
    HttpAnswer answer =
        Plain(http::status::ok, "image/jpeg", file.read(static_cast<qint64>(ClubHttp::kMostPhoto) + 1).toStdString());
    answer.kind = "FetchPhoto";
    answer.nick = nick.toStdString();
    return answer;
}

// The addresses of this club, coded with the installation's keys. They name the configured public address,
// never what a caller put in its Host header.
HttpAnswer ClubHttp::Impl::endpoints(ServingState& state) const {
    std::string text;
    text += "WTGamesPatt=" + EncodeWithKey(publicBase + "world", settings.AddressKey, settings) + "#\r\n";
    text += "StatPath=" + EncodeWithKey(publicBase + "stats", settings.AddressKey, settings) + "#\r\n";
    text += "AccPath=" + EncodeWithKey(publicBase + "accounts", settings.ClubKey, settings) + "#\r\n";
    if (state.service->paused(QStringLiteral("world"))) text += "WTGamesPause#\r\n";
    if (state.service->paused(QStringLiteral("chat"))) text += "CTGamesPause#\r\n";
    return Plain(http::status::ok, kPlain, std::move(text));
}

void ClubHttp::Impl::accept() {
    acceptor->async_accept(net::make_strand(ioc), [this](error_code ec, tcp::socket socket) {
        if (stopping || ec == net::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors: every further accept would fail at once. Wait for connections to close.
            if (IsResourceShortage(ec)) {
                LogEvent("accept-paused", {{"why", ec.message()}});
                acceptPause.expires_after(std::chrono::milliseconds(250));
                acceptPause.async_wait([this](error_code waited) {
                    if (!waited && !stopping) accept();
                });
                return;
            }
            return accept();
        }
        admit(std::move(socket));
        accept();
    });
}

void ClubHttp::Impl::admit(tcp::socket socket) {
    error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return;
    std::string address = PeerAddress(peer);
    {
        std::lock_guard lock(connectionsMutex);
        int& count = perAddress[address];
        const bool proxy = trustedProxies.count(address) > 0;
        if ((!proxy && count >= options.connectionsPerAddress) ||
            static_cast<int>(sessions.size()) >= options.connections) {
            if (count == 0) perAddress.erase(address);
            LogEvent("connection-refused", {{"address", address}, {"why", "too many connections"}});
            socket.close(ec);
            return;
        }
        ++count;
    }
    auto session = std::make_shared<Session>(*this, std::move(socket), address);
    {
        std::lock_guard lock(connectionsMutex);
        sessions.emplace(session.get(), session);
    }
    session->start();
}

void ClubHttp::Impl::release(Session* session, const std::string& address) {
    bool last = false;
    {
        std::lock_guard lock(connectionsMutex);
        sessions.erase(session);
        if (auto it = perAddress.find(address); it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
        last = sessions.empty() && !destroying;
    }
    if (last && stopping) net::post(acceptStrand, [this] { stopDeadline.cancel(); });
}

void ClubHttp::Impl::requestStop() {
    net::post(acceptStrand, [this] {
        if (stopping.exchange(true)) return;
        error_code ignored;
        if (acceptor) acceptor->close(ignored);
        acceptPause.cancel();
        signalSet.cancel();
        std::vector<std::shared_ptr<Session>> open;
        {
            std::lock_guard lock(connectionsMutex);
            for (auto& [pointer, weak] : sessions)
                if (auto session = weak.lock()) open.push_back(std::move(session));
        }
        if (open.empty()) return;
        for (auto& session : open) session->stop();
        // Requests still arriving get until their deadline; after it nothing is waited for.
        stopDeadline.expires_after(options.headerTimeout + std::chrono::seconds(5));
        stopDeadline.async_wait([this](error_code ec) {
            if (!ec) ioc.stop();
        });
    });
}

void ClubHttp::Impl::waitForSignal() {
    signalSet.async_wait([this](error_code ec, int number) {
        if (ec) return;
        if (number == SIGHUP) {
            if (!ClubLog::Instance().reopen()) std::fprintf(stderr, "korvel-club: cannot reopen the log file\n");
            LogEvent("log-reopened", {});
            return waitForSignal();
        }
        LogEvent("stopping", {{"signal", number == SIGTERM ? "TERM" : "INT"}});
        requestStop();
    });
}

ClubHttp::ClubHttp(const InstallationSettings& settings, const QDir& photoFolder, ServingFactory factory)
    : m_impl(std::make_unique<Impl>(settings, photoFolder, std::move(factory))) {}

ClubHttp::~ClubHttp() { m_impl->pool.stop(); }

Result<int> ClubHttp::start(const HttpOptions& options) {
    Impl& d = *m_impl;
    d.options = options;
    d.options.ioThreads = std::max(1, options.ioThreads);
    d.options.servingThreads = std::max(1, options.servingThreads);
    error_code ec;
    const net::ip::address address = net::ip::make_address(options.listen.toStdString(), ec);
    if (ec) return Result<int>::Fail("not an address: " + options.listen.toStdString());
    d.trustedProxies.clear();
    for (const QString& proxy : options.trustedProxies) {
        const auto normal = NormalAddress(proxy.toStdString());
        if (!normal) return Result<int>::Fail("not an address: " + proxy.toStdString());
        d.trustedProxies.insert(*normal);
    }
    if (auto opened = d.pool.start(d.options.servingThreads, d.factory); !opened) return Result<int>::FailWith(opened);

    const tcp::endpoint endpoint(address, static_cast<unsigned short>(options.port));
    d.acceptor.emplace(d.acceptStrand);
    d.acceptor->open(endpoint.protocol(), ec);
    if (!ec) d.acceptor->set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) d.acceptor->bind(endpoint, ec);
    if (!ec) d.acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        d.pool.stop();
        return Result<int>::Fail("cannot listen on " + options.listen.toStdString() + ":" +
                                 std::to_string(options.port) + ": " + ec.message());
    }
    const int port = d.acceptor->local_endpoint().port();

    std::string host;
    std::string scheme = "http://";
    if (options.publicAddress.contains(QLatin1String("://"))) {
        // A scheme named: the address as the clients reach it (a proxy's TLS on its usual port).
        const qsizetype at = options.publicAddress.indexOf(QLatin1String("://")) + 3;
        scheme = options.publicAddress.left(at).toStdString();
        host = options.publicAddress.mid(at).toStdString();
    } else if (options.publicAddress.isEmpty()) {
        host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
        host += ":" + std::to_string(port);
    } else {
        host = options.publicAddress.toStdString();
        static const QRegularExpression withPort(QStringLiteral(":[0-9]{1,5}$"));
        if (!withPort.match(options.publicAddress).hasMatch() || options.publicAddress.endsWith(QLatin1Char(']')))
            host += ":" + std::to_string(port);
    }
    d.publicBase = scheme + host + "/club/";
    return Result<int>::Ok(port);
}

void ClubHttp::run() {
    Impl& d = *m_impl;
    d.waitForSignal();
    d.accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < d.options.ioThreads; ++i) threads.emplace_back([&d] { d.ioc.run(); });
    d.ioc.run();
    for (std::thread& thread : threads) thread.join();
    d.pool.stop();
}

void ClubHttp::stop() { m_impl->requestStop(); }

}  // namespace korvel::club
