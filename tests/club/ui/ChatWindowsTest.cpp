// The chat and the statistics window against a real club server process (a fresh club for every test),
// and against a server that answers badly: what the player sees on the board and in the rows, what reaches
// the club, and that the windows stay usable whatever comes back.

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "ClubLauncher.h"
#include "KorvelAssets.h"
#include "club/ChatText.h"
#include "club/ClubSession.h"
#include "club/ui/TFStat.h"
#include "club/ui/TFormChat.h"
#include "presentation/AssetNames.h"
#include "presentation/media/Fonts.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"
#include "support/ClubInstallation.h"

using namespace korvel;

namespace {

// Installation and configuration whose club addresses all point at `base`.
struct ClubAt {
    InstallationSettings installation;
    Configuration config;
    explicit ClubAt(const QString& base) : installation(ClubInstallationAt(base)) {
        config = DefaultConfiguration(installation);
        config.TopTenNick = "Nordwind";
        config.TopTenCity = "Krasnodar";
        config.TopTenCountry = "1-024";
        config.TopTenSex.assign(1, 'W');  // assign: GCC 12 at -O3 misreads a one-letter literal (-Wrestrict)
    }
    std::unique_ptr<ClubSession> session() const {
        auto club = std::make_unique<ClubSession>(installation);
        club->UseConfiguration(config);
        return club;
    }
};

// A club that answers every reading of the chat with the same bytes and refuses everything else.
class BadClub : public QTcpServer {
public:
    explicit BadClub(QByteArray body) : m_body(std::move(body)) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->peek(socket->bytesAvailable());
                    const int headerEnd = request.indexOf("\r\n\r\n");
                    if (headerEnd < 0) return;
                    const QRegularExpression length(QStringLiteral("Content-Length: *(\\d+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
                    const auto match = length.match(QString::fromLatin1(request.left(headerEnd)));
                    if (request.size() < headerEnd + 4 + (match.hasMatch() ? match.captured(1).toInt() : 0)) return;
                    const QByteArray posted = socket->readAll().mid(headerEnd + 4);
                    const QByteArray answer = posted == "gid=100" || posted == "gid=24" ? m_body : QByteArray("$no#");
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    QByteArray m_body;
};

// Pixels of the pure red the board writes message numbers in, inside row `row`'s number cell.
int NumberPixels(const QImage& board, int row) {
    int count = 0;
    for (int y = 50 * row - 46; y < 50 * row - 28; ++y)
        for (int x = 5; x < 58; ++x)
            if (board.pixelColor(x, y) == QColor(255, 0, 0)) ++count;
    return count;
}

}  // namespace

class ChatWindowsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<club::ClubLauncher> m_server;

    QString base() const { return m_server->baseUrl(); }

    // A window with its board read.
    std::unique_ptr<TFormChat> OpenChat(ClubSession& club, const Configuration& config) {
        auto chat = std::make_unique<TFormChat>(club, config, std::function<void()>(), Language::English, 0);
        chat->DrawChat();
        if (!QTest::qWaitFor([&] { return !chat->busy(); }, 10000)) return nullptr;
        return chat;
    }
    static bool Send(TFormChat& chat, const QString& text) {
        chat.messageEdit()->setText(text);
        chat.SendChatMessage();
        return QTest::qWaitFor([&] { return !chat.busy(); }, 10000);
    }

private slots:
    void initTestCase() {
        InitKorvelAssets();
        InstallFontSubstitutions();
    }
    void init() {
        QVERIFY(m_dir.isValid());
        const QString data = m_dir.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()));
        m_server = std::make_unique<club::ClubLauncher>();
        const auto started =
            m_server->start(QStringLiteral(KORVEL_CLUB_BINARY),
                            {QStringLiteral("--data"), data, QStringLiteral("--rate-limit"), QStringLiteral("0")});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
    }
    void cleanup() { m_server.reset(); }

    // What the player types arrives without spaces and outside characters, and shows them as spaces; the
    // first message of an empty board is number 1, stamped with the fixed time tag.
    void messageIsSanitisedAndNumbered_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("___") << QStringLiteral("   ");
        QTest::newRow("quotes and semicolons")
            << QStringLiteral("say \"hi\"; ok") << QStringLiteral("say__hi___ok") << QStringLiteral("say  hi   ok");
        QTest::newRow("Cyrillic") << QStringLiteral("Привет, всем!") << QStringLiteral("Привет,_всем!")
                                  << QStringLiteral("Привет, всем!");
    }
    void messageIsSanitisedAndNumbered() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const ClubAt at(base());
        auto club = at.session();
        auto chat = OpenChat(*club, at.config);
        QVERIFY(chat);
        QVERIFY(chat->boardRead());
        QCOMPARE(chat->records()[0].Nick, std::string("#"));
        QVERIFY(chat->messageEdit()->isEnabled());
        QVERIFY(chat->advert()->isVisibleTo(chat.get()));

        QVERIFY(Send(*chat, typed));
        const TVyxRecord& m = chat->records()[0];
        QCOMPARE(m.Score, 1);
        QCOMPARE(QString::fromStdString(m.R10), stored);
        QCOMPARE(QString::fromStdString(ChatMessageText(m)), shown);
        QCOMPARE(m.Nick, std::string("Nordwind"));
        QCOMPARE(m.City, std::string("Krasnodar"));
        QCOMPARE(m.Country, std::string("1-024"));
        QCOMPARE(m.R07, std::string("W"));
        QCOMPARE(m.R08, std::string("4.0"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d_\\d\\d\\.\\d\\d\\.\\d{4}_Korvel$"))
                     .match(QString::fromStdString(m.R09))
                     .hasMatch(),
                 m.R09.c_str());
        // Sent: the field is empty and shut until the next tick, the advert gone.
        QVERIFY(chat->messageEdit()->text().isEmpty());
        QVERIFY(!chat->messageEdit()->isEnabled());
        QVERIFY(!chat->sendButton()->isEnabled());
        QVERIFY(!chat->advert()->isVisibleTo(chat.get()));
    }

    // One message per tick of the 15-second timer; the tick opens the field again and brings the advert back.
    void oneMessagePerTick() {
        const ClubAt at(base());
        auto club = at.session();
        auto chat = OpenChat(*club, at.config);
        QVERIFY(chat);
        QCOMPARE(chat->timer()->interval(), 15000);
        QVERIFY(chat->timer()->isActive());
        QVERIFY(Send(*chat, QStringLiteral("first")));
        chat->messageEdit()->setText(QStringLiteral("second"));
        chat->SendChatMessage();
        QVERIFY(!chat->busy());  // nothing went out
        QCOMPARE(chat->records()[1].Nick, std::string("#"));

        chat->Timer1Timer();
        QVERIFY(QTest::qWaitFor([&] { return !chat->reading(); }, 10000));
        QVERIFY(chat->messageEdit()->isEnabled());
        QVERIFY(chat->advert()->isVisibleTo(chat.get()));
        QCOMPARE(chat->messageEdit()->text(), QStringLiteral("second"));
        QVERIFY(Send(*chat, QStringLiteral("second")));
        QCOMPARE(chat->records()[0].R10, std::string("second"));
        QCOMPARE(chat->records()[0].Score, 2);
    }

    // Two players with the window open see each other's lines on the next tick, without sending; the tick's
    // reading leaves the field open with what the player is typing, and the newest reading is the one drawn.
    void othersLinesShowOnTheTick() {
        ClubAt at(base());
        ClubAt other(base());
        other.config.TopTenNick = "Zoe";
        other.config.TopTenCity = "Omsk";
        auto clubA = at.session();
        auto clubB = other.session();
        auto a = OpenChat(*clubA, at.config);
        auto b = OpenChat(*clubB, other.config);
        QVERIFY(a && b);
        QVERIFY(Send(*a, QStringLiteral("hello_from_a")));
        QVERIFY(Send(*b, QStringLiteral("hello_from_b")));
        QCOMPARE(a->records()[0].R10, std::string("hello_from_a"));

        a->messageEdit()->setText(QStringLiteral("half typed"));
        a->Timer1Timer();
        QVERIFY(a->reading());
        QVERIFY(a->messageEdit()->isEnabled());
        QVERIFY(!a->busy());
        QVERIFY(QTest::qWaitFor([&] { return !a->reading(); }, 10000));
        QCOMPARE(a->records()[0].R10, std::string("hello_from_b"));
        QCOMPARE(a->records()[0].Nick, std::string("Zoe"));
        QCOMPARE(a->records()[1].R10, std::string("hello_from_a"));
        QCOMPARE(a->messageEdit()->text(), QStringLiteral("half typed"));
        QVERIFY(a->messageEdit()->isEnabled());
        QCOMPARE(NumberPixels(a->board()->grab().toImage(), 10) > 0, true);

        b->Timer1Timer();
        QVERIFY(QTest::qWaitFor([&] { return !b->reading(); }, 10000));
        QCOMPARE(b->records()[0].R10, std::string("hello_from_b"));
        QCOMPARE(b->records()[1].R10, std::string("hello_from_a"));

        // The timer itself does it, not only a call from here.
        QVERIFY(Send(*a, QStringLiteral("third")));
        b->timer()->setInterval(50);
        QTRY_COMPARE_WITH_TIMEOUT(b->records()[0].R10, std::string("third"), 10000);
    }

    // Fewer than ten messages: the newest stands at the bottom, the upper rows show only their bands.
    void fewMessagesFillFromTheBottom() {
        const ClubAt at(base());
        auto club = at.session();
        auto chat = OpenChat(*club, at.config);
        QVERIFY(chat);
        for (const char* text : {"one", "two", "three"}) {
            QVERIFY(Send(*chat, QString::fromLatin1(text)));
            chat->Timer1Timer();
        }
        QCOMPARE(chat->records()[0].R10, std::string("three"));
        QCOMPARE(chat->records()[2].R10, std::string("one"));
        QCOMPARE(chat->records()[3].Nick, std::string("#"));
        const QImage board = chat->board()->grab().toImage();
        for (int row = 1; row <= 7; ++row) QCOMPARE(NumberPixels(board, row), 0);
        for (int row = 8; row <= 10; ++row) QVERIFY2(NumberPixels(board, row) > 0, qPrintable(QString::number(row)));
        // Row 1's bands are bare gradients to white: line 6 of 25 is a quarter of the way.
        QCOMPARE(board.pixelColor(300, 6), QColor(255, 214, 214));
        QCOMPARE(board.pixelColor(300, 31), QColor(214, 214, 255));
    }

    // A passport the club would refuse keeps the field shut; nothing is sent.
    void invalidPassportKeepsTheFieldShut_data() {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("city");
        QTest::newRow("one-letter nick") << QStringLiteral("N") << QStringLiteral("Krasnodar");
        QTest::newRow("nick with a space") << QStringLiteral("Nord wind") << QStringLiteral("Krasnodar");
        QTest::newRow("nick with a quote") << QStringLiteral("Nord\"") << QStringLiteral("Krasnodar");
        QTest::newRow("one-letter city") << QStringLiteral("Nordwind") << QStringLiteral("K");
    }
    void invalidPassportKeepsTheFieldShut() {
        QFETCH(QString, nick);
        QFETCH(QString, city);
        ClubAt at(base());
        at.config.TopTenNick = nick.toStdString();
        at.config.TopTenCity = city.toStdString();
        auto club = at.session();
        auto chat = OpenChat(*club, at.config);
        QVERIFY(chat);
        QVERIFY(!chat->messageEdit()->isEnabled());
        QVERIFY(!chat->sendButton()->isEnabled());
        chat->Timer1Timer();
        QVERIFY(!chat->messageEdit()->isEnabled());
        chat->messageEdit()->setText(QStringLiteral("hello"));
        chat->SendChatMessage();
        QVERIFY(!chat->busy());
        // A valid passport (the passport window changed it) opens the field at the next tick.
        at.config.TopTenNick = "Nordwind";
        at.config.TopTenCity = "Krasnodar";
        chat->Timer1Timer();
        QVERIFY(chat->messageEdit()->isEnabled());
    }

    // The field takes 80 characters, and all 80 reach the club.
    void eightyCharacters() {
        const ClubAt at(base());
        auto club = at.session();
        auto chat = OpenChat(*club, at.config);
        QVERIFY(chat);
        QCOMPARE(chat->messageEdit()->maxLength(), 80);
        const QString typed = QString(85, QLatin1Char('x'));
        QTest::keyClicks(chat->messageEdit(), typed);
        QCOMPARE(chat->messageEdit()->text().size(), 80);
        chat->SendChatMessage();
        QVERIFY(QTest::qWaitFor([&] { return !chat->busy(); }, 10000));
        QCOMPARE(chat->records()[0].R10, std::string(80, 'x'));
    }

    // Two copies sending at the same moment both propose number 1; the club numbers them 1 and 2.
    void twoClientsGetDifferentNumbers() {
        ClubAt at(base());
        ClubAt other(base());
        other.config.TopTenNick = "Zoe";
        other.config.TopTenCity = "Omsk";
        auto clubA = at.session();
        auto clubB = other.session();
        auto a = OpenChat(*clubA, at.config);
        auto b = OpenChat(*clubB, other.config);
        QVERIFY(a && b);
        a->messageEdit()->setText(QStringLiteral("from_a"));
        b->messageEdit()->setText(QStringLiteral("from_b"));
        a->SendChatMessage();
        b->SendChatMessage();
        QVERIFY(QTest::qWaitFor([&] { return !a->busy() && !b->busy(); }, 10000));
        a->DrawChat();
        QVERIFY(QTest::qWaitFor([&] { return !a->busy(); }, 10000));
        const auto& r = a->records();
        QCOMPARE(r[2].Nick, std::string("#"));
        QVERIFY(r[0].Score != r[1].Score);
        QCOMPARE(std::min(r[0].Score, r[1].Score), 1);
        QCOMPARE(std::max(r[0].Score, r[1].Score), 2);
    }

    // Bad answers: the board says "No Connect" or shows what it could read, a message that cannot go out
    // says so and stays in the field, and the window stays usable.
    void badAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("readable");
        QTest::newRow("record without its text")
            << QByteArray("$1 7 12 Nord 1-001 Moscow M 4.0 09:00:00_01.02.2026_Korvel*") << true;
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'x') << false;
        QTest::newRow("refusal") << QByteArray("$no#") << false;
        QTest::newRow("server down") << QByteArray() << false;
    }
    void badAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, readable);
        BadClub bad(answer);
        QString address = bad.base();
        if (answer.isEmpty()) bad.close();  // nobody listens there any more
        const ClubAt at(address);
        auto club = at.session();
        QStringList said;
        auto chat = OpenChat(*club, at.config);
        QVERIFY(chat);
        connect(chat.get(), &TFormChat::attention, this, [&](const QString& line) { said << line; });
        QCOMPARE(chat->boardRead(), readable);
        if (readable) {
            QCOMPARE(chat->records()[0].Nick, std::string("Nord"));
            QCOMPARE(ChatMessageText(chat->records()[0]), std::string());
        }
        chat->board()->grab();  // draws without trouble
        chat->messageEdit()->setText(QStringLiteral("hello"));
        chat->SendChatMessage();
        QVERIFY(QTest::qWaitFor([&] { return !chat->busy(); }, 10000));
        QCOMPARE(said, QStringList{LangText(kTxtUnableToSendMessage, Language::English)});
        QCOMPARE(chat->messageEdit()->text(), QStringLiteral("hello"));
        QVERIFY(chat->messageEdit()->isEnabled());
    }

    // The statistics rows as the club counts them.
    void statisticsRows() {
        const ClubAt at(base());
        auto club = at.session();
        bool counted = false;
        club->SendLaunchNotice(false, [&](bool) { counted = true; });
        QVERIFY(QTest::qWaitFor([&] { return counted; }, 10000));
        bool sent = false;
        club->client().post(club->catalogue().layout(ClubRequest::SendGameCounters),
                            {"24", "1", "1", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0"}, this,
                            [&](const ClubReply&) { sent = true; });
        QVERIFY(QTest::qWaitFor([&] { return sent; }, 10000));
        Configuration config = at.config;
        TFStat stat(*club, config, {}, Language::English, 1);
        stat.ReadOnOpening();
        QVERIFY(QTest::qWaitFor([&] { return !stat.busy(); }, 10000));
        QVERIFY(stat.statsRead());
        const QStringList expected{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QString(),
                                   QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")};
        for (int row = 0; row < TFStat::kRows; ++row) QCOMPARE(stat.valueText(row), expected[row]);
        QCOMPARE(stat.labelText(0), QStringLiteral("Number of starts:"));
        QCOMPARE(stat.labelText(10), QStringLiteral("Played games Net:"));
    }

    // "I like this game!" without a passport nick asks for one until it is acceptable, then votes once; the
    // vote is kept, so the button stays off in a later window.
    void likeAsksForANickAndVotesOnce() {
        const ClubAt at(base());
        auto club = at.session();
        Configuration config = at.config;
        config.TopTenNick = "Incognito";
        config.StatsVoted = false;
        int writes = 0;
        QStringList proposed;
        QStringList answers{QStringLiteral("N"), QStringLiteral("Ёжик_13")};
        {
            TFStat stat(
                *club, config, [&] { ++writes; }, Language::Russian, 0);
            stat.setNickPrompt([&](const QString& p) -> std::optional<QString> {
                proposed << p;
                return answers.takeFirst();
            });
            stat.ReadOnOpening();
            QVERIFY(QTest::qWaitFor([&] { return !stat.busy(); }, 10000));
            QVERIFY(stat.likeButton()->isEnabled());
            stat.LikeClick();
            QVERIFY(QTest::qWaitFor([&] { return !stat.busy(); }, 10000));
            QCOMPARE(proposed, (QStringList{QStringLiteral("Incognito"), QStringLiteral("N")}));
            QVERIFY(!stat.likeButton()->isEnabled());
            QCOMPARE(stat.valueText(2), QStringLiteral("1"));
            QCOMPARE(stat.valueText(3), QStringLiteral("Ёжик_13"));
            QVERIFY(config.StatsVoted);
            QCOMPARE(config.TopTenNick, std::string("Ёжик_13"));
            QCOMPARE(writes, 1);
        }
        TFStat again(*club, config, {}, Language::English, 0);
        again.ReadOnOpening();
        QVERIFY(QTest::qWaitFor([&] { return !again.busy(); }, 10000));
        QVERIFY(!again.likeButton()->isEnabled());
        QCOMPARE(again.valueText(2), QStringLiteral("1"));
        QCOMPARE(again.valueText(3), QStringLiteral("Ёжик_13"));
    }

    // A stored nick the club refuses: the player is asked again; giving up leaves the button on and nothing
    // stored.
    void refusedNickLeavesTheButtonOn() {
        const ClubAt at(base());
        auto club = at.session();
        Configuration config = at.config;
        config.TopTenNick = "N o";
        config.StatsVoted = false;
        int writes = 0;
        TFStat stat(
            *club, config, [&] { ++writes; }, Language::English, 0);
        QStringList proposed;
        stat.setNickPrompt([&](const QString& p) -> std::optional<QString> {
            proposed << p;
            return std::nullopt;
        });
        stat.LikeClick();
        QVERIFY(QTest::qWaitFor([&] { return !stat.busy(); }, 10000));
        QCOMPARE(proposed, QStringList{QStringLiteral("N o")});
        QVERIFY(stat.likeButton()->isEnabled());
        QVERIFY(!config.StatsVoted);
        QCOMPARE(writes, 0);
    }

    // No club: "No Connect" in the first cell; a vote says it could not connect and can be tried again.
    void statisticsWithoutTheClub_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, '$');
        QTest::newRow("empty") << QByteArray(" ");
        QTest::newRow("server down") << QByteArray();
    }
    void statisticsWithoutTheClub() {
        QFETCH(QByteArray, answer);
        BadClub bad(answer);
        const QString address = bad.base();
        if (answer.isEmpty()) bad.close();
        const ClubAt at(address);
        auto club = at.session();
        Configuration config = at.config;
        config.StatsVoted = false;
        TFStat stat(*club, config, {}, Language::English, 0);
        QStringList said;
        connect(&stat, &TFStat::attention, this, [&](const QString& line) { said << line; });
        stat.ReadOnOpening();
        QVERIFY(QTest::qWaitFor([&] { return !stat.busy(); }, 10000));
        QVERIFY(!stat.statsRead());
        QCOMPARE(stat.valueText(0), QStringLiteral("No Connect"));
        for (int row = 1; row < TFStat::kRows; ++row) QVERIFY(stat.valueText(row).isEmpty());
        stat.grab();
        stat.setNickPrompt([](const QString&) -> std::optional<QString> { return std::nullopt; });
        stat.LikeClick();
        QVERIFY(QTest::qWaitFor([&] { return !stat.busy(); }, 10000));
        // A refused vote asks for another nick (given up here); a vote that got no answer says so.
        if (answer.isEmpty()) QCOMPARE(said, QStringList{LangText(kTxtCouldNotConnectToServer, Language::English)});
        QVERIFY(stat.likeButton()->isEnabled());
        QVERIFY(!config.StatsVoted);
    }

    // Both windows with a full board and real statistics, in English and Russian and both themes: every row
    // shows its message, the last like shows its nick. With KORVEL_SHOTS_DIR set the pictures are kept there to be
    // looked at.
    void windowsWithRealData() {
        struct Writer {
            const char* nick;
            const char* city;
            const char* country;
            const char* sex;
            QString text;
        };
        const Writer writers[] = {
            {"Ёжик", "Москва", "1-001", "M", QStringLiteral("Привет всем! Кто сыграет партию?")},
            {"Nordwind", "Krasnodar", "1-016", "W", QStringLiteral("Good game, \"Ёжик\"; see you tomorrow.")},
            {"Zoe", "Omsk", "3-034", "W", QString(74, QLatin1Char('W'))},
            {"Capablanca12", "Vladivosto", "2-010", "M", QStringLiteral("   ")},
        };
        const ClubAt at(base());
        for (int i = 0; i < 12; ++i) {
            const Writer& w = writers[i % 4];
            ClubAt who(base());
            who.config.TopTenNick = w.nick;
            who.config.TopTenCity = w.city;
            who.config.TopTenCountry = w.country;
            who.config.TopTenSex = w.sex;
            auto club = who.session();
            auto chat = OpenChat(*club, who.config);
            QVERIFY(chat);
            QVERIFY(Send(*chat, (w.text + (i >= 4 ? QStringLiteral(" (%1)").arg(i) : QString())).left(80)));
        }
        auto club = at.session();
        bool counted = false;
        club->SendLaunchNotice(false, [&](bool) { counted = true; });
        QVERIFY(QTest::qWaitFor([&] { return counted; }, 10000));
        bool liked = false;
        club->client().post(club->catalogue().layout(ClubRequest::SendLike), {"24", "1", "Ёжик"}, this,
                            [&](const ClubReply&) { liked = true; });
        QVERIFY(QTest::qWaitFor([&] { return liked; }, 10000));

        const QString shots = qEnvironmentVariable("KORVEL_SHOTS_DIR");
        for (const Language language : {Language::English, Language::Russian}) {
            for (const int theme : {0, 1}) {
                const QString name = QStringLiteral("%1-theme%2")
                                         .arg(QLatin1String(language == Language::English ? "en" : "ru"))
                                         .arg(theme);
                TFormChat chat(
                    *club, at.config, [] {}, language, theme);
                chat.DrawChat();
                QVERIFY(QTest::qWaitFor([&] { return !chat.busy(); }, 10000));
                QVERIFY(chat.boardRead());
                QCOMPARE(chat.records()[9].Nick == "#", false);
                chat.show();
                const QImage board = chat.board()->grab().toImage();
                for (int row = 1; row <= 10; ++row) QVERIFY(NumberPixels(board, row) > 0);
                Configuration config = at.config;
                config.StatsVoted = false;
                TFStat stat(*club, config, {}, language, theme);
                stat.ReadOnOpening();
                QVERIFY(QTest::qWaitFor([&] { return !stat.busy(); }, 10000));
                QCOMPARE(stat.valueText(3), QStringLiteral("Ёжик"));
                stat.show();
                if (!shots.isEmpty()) {
                    QVERIFY(chat.grab().save(shots + QStringLiteral("/chat-") + name + QStringLiteral(".png")));
                    QVERIFY(stat.grab().save(shots + QStringLiteral("/stat-") + name + QStringLiteral(".png")));
                }
            }
        }
    }
};

QTEST_MAIN(ChatWindowsTest)
#include "ChatWindowsTest.moc"
