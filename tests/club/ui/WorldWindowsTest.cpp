// The passport window and the world top-ten windows against a real club server process seeded through its
// own requests, and against a hostile server that answers badly.

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ClubLauncher.h"
#include "KorvelAssets.h"
#include "club/ClubRating.h"
#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "club/ui/TFormServerInfo.h"
#include "club/ui/TFormServerRead.h"
#include "club/ui/TFormServerWrite.h"
#include "presentation/AssetNames.h"
#include "presentation/widgets/CountryPicker.h"
#include "presentation/windows/TFormLink.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"

using namespace korvel;

namespace {

// Answers every request with the same body; "big" answers 10 MB.
class HostileServer : public QTcpServer {
public:
    // Listens on a free localhost port chosen by the system. For each connection it waits until
    // the request headers have ended, then answers with the fixed body and closes. Any request
    // body after the headers is not waited for.
    explicit HostileServer(QByteArray body) : m_body(std::move(body)) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Peeking rather than reading keeps a partial header block buffered, so the
                    // next readyRead sees all of it and tests again for the blank line.
                    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n")) return;
                    socket->readAll();
                    // Content-Length matches the body, so the client reads exactly the body.
                    // Connection: close and the disconnect give one answer per connection. An
                    // empty body sends headers with length 0.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // Uses the port picked at listen, so it is only meaningful while the server listens.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/club/world").arg(serverPort())); }

private:
    // Sent unchanged as the answer to every request.
    QByteArray m_body;
};

// Passes each request to the real club and holds its answer back for `delayMs`: an answer that arrives
// after the client has given up.
class LateProxy : public QTcpServer {
public:
    // Listens like HostileServer, but each readyRead goes to Forward. Forward returns without
    // consuming anything until the whole request, headers and body, has arrived.
    LateProxy(quint16 clubPort, int delayMs) : m_clubPort(clubPort), m_delayMs(delayMs) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Forward(socket); });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/club/world").arg(serverPort())); }
    // Counts complete requests passed to the club. The late-answer test expects 1, which shows
    // that the second Send did not pass through the proxy.
    int forwarded = 0;

private:
    // Forwards one complete request over a fresh socket to the club. When the club closes that
    // socket, its whole answer is held for m_delayMs, then written back to the player and the
    // connection closed.
    void Forward(QTcpSocket* socket) {
        const QByteArray request = socket->peek(socket->bytesAvailable());
        const int end = request.indexOf("\r\n\r\n");
        if (end < 0) return;
        // The search is done on a lowered copy, so any case of the header name matches. 15 is the
        // length of "content-length:". For "Content-Length: 42\r\n", mid takes " 42", which trims
        // to 42. With no header the body is taken as empty.
        const int lengthAt = request.toLower().indexOf("content-length:");
        const int length =
            lengthAt < 0
                ? 0
                : request.mid(lengthAt + 15, request.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toInt();
        // end + 4 skips the blank line. Until that many bytes plus the body are buffered, nothing
        // is read, and a later readyRead retries with the larger peek.
        if (request.size() < end + 4 + length) return;
        socket->readAll();
        // The club socket is a child of the player's socket, so it is deleted along with it. The
        // write is issued before the connection completes and goes out once connected.
        auto* club = new QTcpSocket(socket);
        club->connectToHost(QHostAddress::LocalHost, m_clubPort);
        club->write(request);
        ++forwarded;
        // The club's closing marks the end of its answer, so readAll here takes all of it. The
        // player's socket is the context, so the slot is dropped if that socket is gone.
        connect(club, &QTcpSocket::disconnected, socket, [this, socket, club] {
            const QByteArray answer = club->readAll();
            // The delay runs from the club's answer, not from the request. With 900 ms here and a
            // 300 ms client timeout, the client has already given up when the answer arrives.
            QTimer::singleShot(m_delayMs, socket, [socket, answer] {
                socket->write(answer);
                socket->disconnectFromHost();
            });
        });
    }
    quint16 m_clubPort;
    int m_delayMs;
};

// Runs `act` on the next modal window that opens (the passport, the attention window).
void OnNextModal(std::function<void(QWidget*)> act) {
    // Polls every 20 ms for the active modal window. The timer has no parent and is deleted only
    // after a match, so it keeps polling until a fitting modal opens.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // The property marks a modal already handled, so a window still open from an earlier call
        // is not acted on twice. Only passport (TFormServerInfo) and TFormLink windows are taken.
        if (!modal || modal->property("korvelSeen").toBool()) return;
        if (!qobject_cast<TFormServerInfo*>(modal) && !qobject_cast<TFormLink*>(modal)) return;
        modal->setProperty("korvelSeen", true);
        // The timer is stopped and scheduled for deletion before act runs. act executes inside the
        // modal's own event loop while the code that opened it is still blocked.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// A player's click: the pointer moves over the button first (the buttons act only then).
void Click(QWidget* button) {
    // The move event carries both the local point (5, 5) and its global position. The click that
    // follows lands on the same point.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}

// Clears the field by selecting all and pressing Backspace. Each character is then sent as a
// KeyPress whose text is that character, so the field's per-key filtering and length limit apply
// as for real typing.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

// Scans the area including its right and bottom edges. Returns true at the first pixel whose red,
// green and blue all fall below the thresholds. An empty rectangle yields false.
bool HasInk(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.red() < 100 && c.green() < 110 && c.blue() < 100)
                return true;
    return false;
}

// The strip of the picture where a row is drawn.
QRect RowStrip(int y) { return {100, y, 425, 20}; }

}  // namespace

// Runs one club server process for the whole test run in a temporary directory. Entries are seeded
// through the club's own requests on m_seeder, and each test reads them back through new sessions
// and the windows under test.
class WorldWindowsTest : public QObject {
    Q_OBJECT

private:
    // Holds the club's data directory and its SQLite file, removed with the test object.
    QTemporaryDir m_dir;
    // Started in initTestCase; its base URL feeds script() and its port feeds LateProxy.
    club::ClubLauncher m_server;
    // Session that writes entries and reads back own rows, apart from the sessions the windows
    // use.
    std::unique_ptr<ClubSession> m_seeder;
    // One set of installation settings shared by every session created here.
    InstallationSettings m_installation = DefaultInstallationSettings();

    // Joins the club's base URL, "/club/" and the script name, e.g. base URL followed by
    // "/club/world".
    QUrl script(const char* name) const {
        return QUrl(m_server.baseUrl() + QStringLiteral("/club/") + QLatin1String(name));
    }

    // Points the World, Accounts and Stats scripts at the running club. Tests may then redirect
    // World to a proxy or a hostile server.
    std::unique_ptr<ClubSession> NewSession() {
        auto session = std::make_unique<ClubSession>(m_installation);
        session->client().setScriptUrl(ClubScript::World, script("world"));
        session->client().setScriptUrl(ClubScript::Accounts, script("accounts"));
        session->client().setScriptUrl(ClubScript::Stats, script("stats"));
        return session;
    }

    // One request through a session; the answer, or "" when it failed.
    std::string Ask(ClubSession& session, ClubRequest request, const std::vector<std::string>& values) {
        // Posts with the catalogue's layout for the request. The callback stores the answer, or an
        // empty string when the reply failed, and the caller waits up to 10 s. QVERIFY sits in a
        // lambda because it returns from its enclosing function, which must return void.
        std::string answer;
        bool done = false;
        session.client().post(session.catalogue().layout(request), values, this, [&](const ClubReply& reply) {
            answer = reply.ok ? reply.answer : std::string();
            done = true;
        });
        [&] { QVERIFY(QTest::qWaitFor([&] { return done; }, 10000)); }();
        return answer;
    }

    // The request's last four values are fixed ("4.0", "#", "#", with the sex before them). When
    // no session is given, m_seeder writes. A failure message shows nick, country and the club's
    // answer.
    void Enter(int list, const std::string& nick, const std::string& city, const std::string& country, int score,
               const std::string& sex = "M", ClubSession* session = nullptr) {
        const std::string answer =
            Ask(session ? *session : *m_seeder, ClubRequest::WriteWorldEntry,
                {std::to_string(list), nick, city, country, std::to_string(score), sex, "4.0", "#", "#"});
        QVERIFY2(ReadNumberAnswer(answer).ok(), (nick + " " + country + " " + answer).c_str());
    }

    // Ten rated games scoring `score` (wins or losses, then draws), saved as the game saves them: the loss
    // when a game begins, then its result.
    void PlaySeries(ClubSession& session, const std::string& nick, const std::string& pw, int score) {
        // Each of the ten games reads the record, saves a provisional loss, then saves the result
        // on top of the record as read before that game began.
        for (int game = 0; game < 10; ++game) {
            // For score 3, games 0 to 2 are wins (+1) and games 3 to 9 draws. For -3 the first
            // three are losses. For 10 all are wins.
            const int end = game < std::abs(score) ? (score > 0 ? 1 : -1) : 0;
            const auto before =
                ReadGameRecordAnswer(Ask(session, ClubRequest::ReadGameRecord, {nick, pw, "0"}), TVyxGame{});
            QVERIFY(before.ok());
            const std::string started = Ask(session, ClubRequest::SaveGameRecord,
                                            SaveGameRecordValues(nick, pw, WithProvisionalLoss(before.value())));
            QVERIFY2(ReadStatusAnswer(started, StatusRule::OkAnywhere), started.c_str());
            // The totals and the series counters both get one game and one result, and both scores
            // change by end.
            TPlayerSlot slot = GameToSlot(nick, before.value());
            slot.Games += 1;
            slot.SeriesGames += 1;
            (end > 0 ? slot.Wins : end < 0 ? slot.Losses : slot.Draws) += 1;
            (end > 0 ? slot.SeriesWins : end < 0 ? slot.SeriesLosses : slot.SeriesDraws) += 1;
            slot.Score += end;
            slot.SeriesScore += end;
            const std::string finished = Ask(session, ClubRequest::SaveGameRecord,
                                             SaveGameRecordValues(nick, pw, WithSlotResult(before.value(), slot)));
            QVERIFY2(ReadStatusAnswer(finished, StatusRule::OkAnywhere), finished.c_str());
        }
    }

    // An account of the club, logged in on its own session, entering a series it played into the accounts'
    // list.
    void EnterAsAccount(const std::string& nick, int score) {
        // Creates an account with password "secret7", city Omsk, country "Russia" and sex "W". The
        // creation answer must be 0 and the login must succeed before the series is played. The
        // entry goes to list 324 through the account's own session.
        auto session = NewSession();
        const std::string created = Ask(*session, ClubRequest::CreateUser,
                                        {nick, "secret7", "Omsk", "Russia", "1-001", "W", "a@b.org", "16.12.2026",
                                         "xxx", "xxx", "xxx", "0", "0", "0"});
        QCOMPARE(ReadCreateUserAnswer(created), 0);
        QVERIFY(ReadLoginAnswer(Ask(*session, ClubRequest::LoginUser, {nick, "secret7", "0"}), TVyxUser{}).ok());
        PlaySeries(*session, nick, "secret7", score);
        Enter(324, nick, "Omsk", "Russia", score, "W", session.get());
    }

    // Only the three top-ten fields are set; every other field keeps the Configuration default.
    static Configuration Passport(const std::string& nick, const std::string& city, const std::string& country) {
        Configuration c;
        c.TopTenNick = nick;
        c.TopTenCity = city;
        c.TopTenCountry = country;
        return c;
    }

    // A failed wait marks the test failed but returns only from Open, so the caller carries on.
    static void Open(QWidget& window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // True once the window stops being busy within 10 s.
    static bool Settled(TFormServerRead& window) {
        return QTest::qWaitFor([&] { return !window.busy(); }, 10000);
    }

    // Reads list `kind` in a new window: the picture and the window.
    std::unique_ptr<TFormServerRead> ReadList(ClubSession& session, Configuration& config, int kind) {
        // The list kind is static and is set before construction, so the window reads it from the
        // start. The window is returned even when it did not settle, after recording the failure.
        TFormServerRead::SetWorldListKind(kind);
        auto window = std::make_unique<TFormServerRead>(session, config, Language::English, 0);
        window->show();
        [&] { QVERIFY(Settled(*window)); }();
        return window;
    }

private slots:
    // Starts the club with its data directory and database inside the temporary directory, then
    // creates the seeding session. Both the game-length minimum and the rate limit are set to 0.
    void initTestCase() {
        InitKorvelAssets();
        QVERIFY(m_dir.isValid());
        // The accounts' series are played here faster than real games could be, and faster than the
        // writers without a login may write.
        const auto started =
            m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                           {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                            m_dir.filePath(QStringLiteral("club.sqlite")), QStringLiteral("--min-game-seconds"),
                            QStringLiteral("0"), QStringLiteral("--rate-limit"), QStringLiteral("0")});
        // error() is read only when start failed.
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
        m_seeder = NewSession();
    }

    // Each list with 0, 3 and 12 entries: as many rows as there are entries (ten at most), the rest of the
    // list untouched, the count line, and the flags of this game's list only for codes of the tables.
    void listsDrawTheirRows() {
        // The blank picture of each empty list is the reference. entered carries over between
        // rounds, so round 12 adds entries 3 to 11 to the three already there. Scores run 10 -
        // entered, from 10 down to -1.
        auto viewer = NewSession();
        for (int kind = 1; kind <= 3; ++kind) {
            const int list = TFormServerRead::ListNumber(kind);
            Configuration config = Passport("Nobody", "Nowhere", "1-001");
            const auto empty = ReadList(*viewer, config, kind);
            QVERIFY(empty->rows());
            QCOMPARE(empty->count(), std::optional<std::uint64_t>(0));
            const QImage blank = empty->picture();
            int entered = 0;
            for (int wanted : {3, 12}) {
                for (; entered < wanted; ++entered) {
                    const std::string nick = "Player" + std::to_string(kind) + "x" + std::to_string(entered);
                    // The first three of this game's list carry codes outside the tables but one.
                    const char* country = entered == 0   ? "5-011"
                                          : entered == 1 ? "9-001"
                                          : entered == 2 ? "x"
                                                         : "1-001";
                    if (kind == 3) {
                        EnterAsAccount(nick, 10 - entered);
                    } else {
                        Enter(list, nick, "Tver", country, 10 - entered, entered % 2 ? "W" : "M");
                    }
                }
                const auto window = ReadList(*viewer, config, kind);
                QCOMPARE(TFormServerRead::WorldListKind(), kind);
                QVERIFY(window->rows());
                // The count shows all entries, 12 in the second round, while at most ten rows are
                // held and drawn.
                QCOMPARE(window->count(), std::optional<std::uint64_t>(wanted));
                const QImage& picture = window->picture();
                for (int i = 1; i <= 10; ++i) {
                    // Row i's strip starts at y = 55 + 20 * i, so row 1 is at 75 and row 10 at
                    // 255. Rows beyond the entries must match the blank picture and carry nick
                    // "#".
                    const QRect strip = RowStrip(55 + 20 * i);
                    const bool drawn = picture.copy(strip) != blank.copy(strip);
                    QCOMPARE(drawn, i <= wanted);
                    QCOMPARE((*window->rows())[static_cast<size_t>(i - 1)].Nick != "#", i <= wanted);
                }
                // The count line's area must differ from the blank picture, which showed a count
                // of 0.
                QVERIFY(picture.copy(0, 355, 630, 22) != blank.copy(0, 355, 630, 22));
                if (kind == 1) {
                    // Row 1's flag is New Zealand's; rows 2 and 3 ("9-001", "x") show no flag.
                    const QImage flag = QImage(FlagPath(5, 11)).convertToFormat(QImage::Format_ARGB32);
                    QCOMPARE(picture.pixelColor(135 + 7, 75 + 4 + 6), flag.pixelColor(7, 6));
                    // Rows 2 and 3 have a 14 by 12 flag spot at the same offset, which must stay
                    // as blank.
                    for (int i : {2, 3}) {
                        const QRect spot(135, 55 + 20 * i + 4, 14, 12);
                        QCOMPARE(picture.copy(spot), blank.copy(spot));
                    }
                }
            }
        }
    }

    // The player's own best two rows under the list, for the passport (and the account in list 3); the
    // passport window redraws them.
    void ownRowsFollowThePassport() {
        // "Ownrows" enters twice, -3 and then 2. The own rows come best first, so 2 is expected
        // before -3. "Otherone" gives the later passport change one entry.
        Enter(24, "Ownrows", "Pskov", "1-016", -3);
        Enter(24, "Ownrows", "Pskov", "1-016", 2);
        Enter(24, "Otherone", "Pskov", "1-016", 1);
        auto viewer = NewSession();
        Configuration config = Passport("Ownrows", "Pskov", "1-016");
        const auto window = ReadList(*viewer, config, 1);
        QVERIFY(window->ownRows());
        const auto& own = *window->ownRows();
        QCOMPARE(own[0].Score, 2);
        QCOMPARE(own[1].Score, -3);
        QCOMPARE(own[0].Nick, std::string("Ownrows"));
        const QImage before = window->picture();
        // The first own row is drawn in the strip starting at y 295.
        QVERIFY(HasInk(before, RowStrip(295)));

        // The passport opens modally from the button. The helper types the new nick and presses OK
        // inside that modal loop, so the Click below returns after the passport has closed.
        OnNextModal([](QWidget* modal) {
            auto* passport = static_cast<TFormServerInfo*>(modal);
            TypeInto(passport->nickEdit(), QStringLiteral("Otherone"));
            Click(passport->okButton());
        });
        Click(window->passportButton());
        QVERIFY(Settled(*window));
        // The window rereads its own rows for the new nick. "Otherone" has a single entry scoring
        // 1, so the second own row becomes "#" and its strip at y 315 changes.
        QCOMPARE(config.TopTenNick, std::string("Otherone"));
        QVERIFY(window->ownRows());
        QCOMPARE((*window->ownRows())[0].Score, 1);
        QCOMPARE((*window->ownRows())[1].Nick, std::string("#"));
        QVERIFY(window->picture().copy(RowStrip(315)) != before.copy(RowStrip(315)));
    }

    // A click on another list's icon shows that list; the choice outlives the window.
    void listKindKeptForTheRun() {
        auto viewer = NewSession();
        Configuration config = Passport("Nobody", "Nowhere", "1-001");
        {
            const auto window = ReadList(*viewer, config, 1);
            // Clicking the centre of icon 2 on the picture widget switches the static kind at
            // once, before the new list has finished loading.
            const QPoint icon = TFormServerRead::IconRect(2).center();
            QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("WorldPicture")), Qt::LeftButton,
                              Qt::NoModifier, icon);
            QCOMPARE(TFormServerRead::WorldListKind(), 2);
            QVERIFY(Settled(*window));
            QVERIFY(window->rows());
        }
        // No SetWorldListKind here: the new window starts with kind 2, kept from the click in the
        // closed window.
        TFormServerRead window(*viewer, config, Language::English, 0);
        Open(window);
        QVERIFY(Settled(window));
        QCOMPARE(TFormServerRead::WorldListKind(), 2);
        // The red frame stands around the phone edition's icon.
        const QRect frame = TFormServerRead::IconRect(2).adjusted(-3, -3, 3, 3);
        QCOMPARE(window.picture().pixelColor(frame.center().x(), frame.top()), QColor(255, 0, 0));
        QVERIFY(window.picture().pixelColor(TFormServerRead::IconRect(1).center().x(),
                                            TFormServerRead::IconRect(1).top() - 3) != QColor(255, 0, 0));
    }

    // Bad answers: every one leaves the window usable; a list that cannot be read says "No Connect".
    void badAnswers_data() {
        // body is the hostile answer. listRead says whether a list results. rows is the number of
        // records whose nick is not "#".
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("listRead");
        QTest::addColumn<int>("rows");
        // Three records with country codes outside the tables are still read, giving three rows.
        QTest::newRow("codes outside the tables")
            << QByteArray(
                   "$1 1 9 Ann 9-001 Tver M 4.0 # #*$2 2 8 Bob 1-999 Tver W 4.0 # #*$3 3 7 Cid x Tver M 4.0 # #*")
            << true << 3;
        // Two spaces where the sex token would be still give one row.
        QTest::newRow("empty sex token") << QByteArray("$1 1 9 Ann 1-001 Tver  4.0 # #*") << true << 1;
        // A refusal answer leaves no list.
        QTest::newRow("refusal") << QByteArray("$no#") << false << 0;
        // Ten megabytes of '$' leave no list.
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, '$') << false << 0;
        // An empty body selects the server-down case in badAnswers.
        QTest::newRow("server down") << QByteArray() << false << 0;
    }
    void badAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(bool, listRead);
        QFETCH(int, rows);
        // A new hostile server per data row, stopped when the row ends.
        HostileServer hostile(body);
        auto viewer = NewSession();
        QUrl url = hostile.url();
        // Keeps the port just assigned, then closes the server, so the window connects to a port
        // with nothing listening.
        if (body.isEmpty()) {
            url.setPort(hostile.serverPort());
            hostile.close();
        }
        viewer->client().setScriptUrl(ClubScript::World, url);
        Configuration config = Passport("Nobody", "Nowhere", "1-001");
        const auto window = ReadList(*viewer, config, 1);
        QCOMPARE(bool(window->rows()), listRead);
        if (listRead && rows >= 0) {
            int drawn = 0;
            // Counts only records with a real nick; "#" marks an empty row.
            for (const TVyxRecord& r : *window->rows()) drawn += r.Nick != "#";
            QCOMPARE(drawn, rows);
        }
        // After any failure both buttons stay enabled, no override cursor is left, and OK still
        // closes the window.
        QVERIFY(window->passportButton()->isEnabled());
        QVERIFY(window->okButton()->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        Click(window->okButton());
        QVERIFY(!window->isVisible());
    }

    // The passport window's rules for its fields, its country and its closing.
    void passportShortNickKeepsTheWindowOpen() {
        // A one-character nick gives lamp 1, a disabled OK and an invalid passport. Escape and
        // close() are then both refused, and focus moves back to the nick field. The four-letter
        // Cyrillic nick gives lamp 2 and is stored as soon as it is typed, after which Escape
        // closes.
        Configuration config = Passport("Mara", "Pskov", "1-001");
        TFormServerInfo window(config, Language::English, 0);
        Open(window);
        TypeInto(window.nickEdit(), QStringLiteral("M"));
        QCOMPARE(window.nickLamp(), 1);
        QVERIFY(!window.okButton()->isEnabled());
        QVERIFY(!window.PassportValid());
        window.cityEdit()->setFocus();
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), window.nickEdit());
        QCOMPARE(config.TopTenNick, std::string("Mara"));  // the stored nick stays as it was
        window.close();
        QVERIFY(window.isVisible());
        TypeInto(window.nickEdit(), QStringLiteral("Мара"));
        QCOMPARE(window.nickLamp(), 2);
        QVERIFY(window.okButton()->isEnabled());
        QCOMPARE(config.TopTenNick, std::string("Мара"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void passportFields() {
        Configuration config = Passport("Mara", "Pskov", "1-001");
        TFormServerInfo window(config, Language::English, 0);
        Open(window);
        // Digits pass in a city. "Novosibirsk-14" stays whole in the field (14 characters) with
        // lamp 3, but the stored city is cut to its first 10 characters, "Novosibirs".
        TypeInto(window.cityEdit(), QStringLiteral("Novosibirsk14"));
        QCOMPARE(window.cityEdit()->text(), QStringLiteral("Novosibirsk14"));
        TypeInto(window.cityEdit(), QStringLiteral("Novosibirsk-14"));
        QCOMPARE(window.cityEdit()->text().size(), 14);
        QCOMPARE(window.cityLamp(), 3);
        QCOMPARE(config.TopTenCity, std::string("Novosibirs"));
        // A space and a quote are refused as they are typed; the rest passes.
        TypeInto(window.nickEdit(), QStringLiteral("Ma ra\""));
        // The space and the quote are dropped, so "Ma ra\"" becomes "Mara".
        QCOMPARE(window.nickEdit()->text(), QStringLiteral("Mara"));
        // A typed nick beyond 12 characters is cut by the field.
        TypeInto(window.nickEdit(), QStringLiteral("Abcdefghijklmnop"));
        // 16 letters are typed and the first 12 are stored.
        QCOMPARE(config.TopTenNick, std::string("Abcdefghijkl"));
        // Continent, country, sex.
        CountryPicker* picker = window.picker();
        // setCurrentIndex alone does not emit activated, so the test emits it as a player's choice
        // would. Continent index 4 gives "5-000" with country "Unknown", and country index 11
        // gives "5-011".
        picker->continentBox()->setCurrentIndex(4);
        emit picker->continentBox()->activated(4);
        QCOMPARE(config.TopTenCountry, std::string("5-000"));
        QCOMPARE(picker->countryBox()->currentText(), QStringLiteral("Unknown"));
        picker->countryBox()->setCurrentIndex(11);
        emit picker->countryBox()->activated(11);
        QCOMPARE(config.TopTenCountry, std::string("5-011"));
        // Sex index 1 stores "W" and index 0 stores "M".
        window.sexBox()->setCurrentIndex(1);
        emit window.sexBox()->activated(1);
        QCOMPARE(config.TopTenSex, std::string("W"));
        window.sexBox()->setCurrentIndex(0);
        emit window.sexBox()->activated(0);
        QCOMPARE(config.TopTenSex, std::string("M"));
    }

    // The country box speaks the interface language; a stored "d-000" shows its continent.
    void passportInRussian() {
        // A stored "5-000" selects its continent with country "Unknown". Opening the window leaves
        // the stored code unchanged. Item 11 is the same entry that gave "5-011" in
        // passportFields.
        Configuration config = Passport("Mara", "Pskov", "5-000");
        TFormServerInfo window(config, Language::Russian, 1);
        Open(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Паспорт"));
        QCOMPARE(window.picker()->continentBox()->currentText(), QStringLiteral("Океания"));
        QCOMPARE(window.picker()->countryBox()->currentText(), QStringLiteral("Неизвестно"));
        QCOMPARE(window.picker()->countryBox()->itemText(11), QStringLiteral("Новая Зеландия"));
        QCOMPARE(config.TopTenCountry, std::string("5-000"));
        QCOMPARE(window.sexBox()->itemText(0), QStringLiteral("Мужской"));
    }

    // A Cyrillic passport enables Send; the entry lands once and the place is shown.
    void submissionWithCyrillicPassport() {
        // The passport is valid from the start, so Send is enabled at once. After the send the
        // place is at least 1, Send is disabled and the picture is redrawn. The club then holds
        // one entry with score 7 and sex "W" in R07.
        auto session = NewSession();
        Configuration config = Passport("Ёлкин", "Тверь", "1-001");
        config.TopTenSex = "W";
        TFormServerWrite window(*session, config, 7, Language::Russian, 1);
        Open(window);
        QVERIFY(window.sendButton()->isEnabled());
        const QImage before = window.picture();
        Click(window.sendButton());
        QVERIFY(QTest::qWaitFor([&] { return window.WorldSent(); }, 10000));
        QVERIFY(window.WorldPlace() >= 1);
        QVERIFY(!window.sendButton()->isEnabled());
        QVERIFY(window.picture() != before);
        const auto own = ReadWorldListAnswer(Ask(*m_seeder, ClubRequest::ReadWorldOwn, {"24", "Ёлкин", "Тверь"}), 24);
        QVERIFY(own.ok());
        QCOMPARE(own.value()[0].Score, 7);
        QCOMPARE(own.value()[0].R07, std::string("W"));
        QCOMPARE(own.value()[1].Nick, std::string("#"));
    }

    // A passport never filled in is asked for first; Send waits for a valid one.
    void submissionAsksForThePassportFirst() {
        // The default Configuration needs the passport, which opens by itself when the window is
        // shown. The wait also requires the modal to be gone before checking the stored nick, city
        // and Send.
        auto session = NewSession();
        Configuration config;  // "Incognito"
        bool asked = false;
        OnNextModal([&](QWidget* modal) {
            asked = true;
            auto* passport = static_cast<TFormServerInfo*>(modal);
            TypeInto(passport->nickEdit(), QStringLiteral("Firstone"));
            TypeInto(passport->cityEdit(), QStringLiteral("Vologda"));
            Click(passport->okButton());
        });
        TFormServerWrite window(*session, config, 4, Language::English, 0);
        Open(window);
        QVERIFY(QTest::qWaitFor([&] { return asked && !QApplication::activeModalWidget(); }, 5000));
        QCOMPARE(config.TopTenNick, std::string("Firstone"));
        QCOMPARE(config.TopTenCity, std::string("Vologda"));
        QVERIFY(window.sendButton()->isEnabled());
    }

    // The answer comes after the client gave up: the player is told, presses Send again, and the club
    // keeps one entry with the place of the first.
    void lateAnswerThenSendAgainLandsOnce() {
        // The 900 ms hold against a 300 ms read timeout makes the first send fail on the client
        // side while the club still stores it. The 1200 ms wait lets the held answer go out.
        LateProxy proxy(m_server.port(), 900);
        auto session = NewSession();
        session->client().setReadTimeoutMs(300);
        session->client().setScriptUrl(ClubScript::World, proxy.url());
        Configuration config = Passport("Lateone", "Kirov", "1-001");
        TFormServerWrite window(*session, config, 9, Language::English, 0);
        Open(window);
        QString message;
        OnNextModal([&](QWidget* modal) {
            message = static_cast<TFormLink*>(modal)->line(0)->text();
            modal->close();
        });
        Click(window.sendButton());
        QVERIFY(QTest::qWaitFor([&] { return !message.isEmpty() && !QApplication::activeModalWidget(); }, 10000));
        QCOMPARE(message, QStringLiteral("Unable to write the result of the game!"));
        QVERIFY(!window.WorldSent());
        QVERIFY(window.sendButton()->isEnabled());
        QTest::qWait(1200);  // the club has stored the late one meanwhile

        // The second send goes straight to the club with a 3 s timeout. forwarded staying 1, a
        // single own entry scoring 9 and a place equal to the window's show that the club kept one
        // entry.
        session->client().setReadTimeoutMs(3000);
        session->client().setScriptUrl(ClubScript::World, script("world"));
        Click(window.sendButton());
        QVERIFY(QTest::qWaitFor([&] { return window.WorldSent(); }, 10000));
        QCOMPARE(proxy.forwarded, 1);
        const auto own = ReadWorldListAnswer(Ask(*m_seeder, ClubRequest::ReadWorldOwn, {"24", "Lateone", "Kirov"}), 24);
        QVERIFY(own.ok());
        QCOMPARE(own.value()[0].Score, 9);
        QCOMPARE(own.value()[1].Nick, std::string("#"));
        QCOMPARE(window.WorldPlace(), own.value()[0].Place);
    }

    // The server down: the message, and the window stays for another try.
    void submissionServerDown() {
        // Listening and then closing yields a port with nothing listening behind it. The path "/w"
        // is never reached.
        auto session = NewSession();
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        session->client().setScriptUrl(ClubScript::World, QUrl(QStringLiteral("http://127.0.0.1:%1/w").arg(port)));
        Configuration config = Passport("Downone", "Kirov", "1-001");
        TFormServerWrite window(*session, config, 3, Language::English, 0);
        Open(window);
        QString message;
        OnNextModal([&](QWidget* modal) {
            message = static_cast<TFormLink*>(modal)->line(0)->text();
            modal->close();
        });
        Click(window.sendButton());
        QVERIFY(QTest::qWaitFor([&] { return !message.isEmpty() && !QApplication::activeModalWidget(); }, 10000));
        QCOMPARE(message, QStringLiteral("Unable to write the result of the game!"));
        QVERIFY(window.isVisible());
        QVERIFY(window.sendButton()->isEnabled());
        // A place of -1 is what the window shows when nothing was written.
        QCOMPARE(window.WorldPlace(), -1);
        Click(window.closeButton());
        QVERIFY(!window.isVisible());
    }
};

// QTEST_MAIN creates the QApplication the widgets need. The moc include supplies the meta-object
// code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(WorldWindowsTest)
#include "WorldWindowsTest.moc"
