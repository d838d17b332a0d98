// The account window's currency, profile and chairman pages and the profile window, against a real club
// server process: a profile with characters the wire treats specially reads back unchanged, a photo is
// checked, kept, uploaded and fetched back, transfers move Vyxs only as far as the balance goes and the
// club's ledger stays equal to the balances. Beside it a hostile server: every answer it gives fails its
// request cleanly, and a silent one after the read timeout while the window keeps painting.

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include "ClubDatabase.h"
#include "ClubLauncher.h"
#include "KorvelAssets.h"
#include "club/ClubSession.h"
#include "club/RequestValues.h"
#include "club/UserFile.h"
#include "club/ui/MemberPhoto.h"
#include "club/ui/TFAcc1.h"
#include "club/ui/TFAcc2.h"
#include "presentation/AssetNames.h"
#include "presentation/FramePlayer.h"
#include "presentation/widgets/WindowStyle.h"
#include "storage/Configuration.h"
#include "storage/InstallationSettings.h"
#include "support/ClubInstallation.h"
#include "texts/GuideTexts.h"

using namespace korvel;

namespace {

// A server for the client's bad days: every request gets the same broken answer.
class HostileServer : public QTcpServer {
public:
    explicit HostileServer(QByteArray kind) : m_kind(std::move(kind)) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_received += socket->readAll();
                    const qsizetype head = m_received.indexOf("\r\n\r\n");
                    if (head < 0) return;
                    const QByteArray headers = m_received.left(head).toLower();
                    const qsizetype at = headers.indexOf("content-length:");
                    const qsizetype length =
                        at < 0 ? 0 : headers.mid(at + 15).split('\r').value(0).trimmed().toLongLong();
                    if (m_received.size() < head + 4 + length) return;
                    m_received.clear();
                    Answer(socket);
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    static void Send(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                     const QByteArray& extra = {}) {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    void Answer(QTcpSocket* socket) {
        if (m_kind == "empty") return Send(socket, "200 OK", {});
        if (m_kind == "html") return Send(socket, "200 OK", "<html><body>Service moved, not here</body></html>");
        // "no" inside the data: a number, a record and a profile that are no longer what they claim.
        if (m_kind == "no-inside") return Send(socket, "200 OK", "$12no34 1-001 no M no@ok 0$");
        // A record whose date holds spaces: every later token moves one place.
        if (m_kind == "date-spaces")
            return Send(socket, "200 OK", "$Moscow Russia 1-001 M a@b.c 16 12 2026 x x x 0 0 0$");
        if (m_kind == "big") return Send(socket, "200 OK", QByteArray(10 * 1024 * 1024, '$'));
        if (m_kind == "redirect") return Send(socket, "302 Found", "$ ok#", "Location: /elsewhere\r\n");
        if (m_kind == "error") return Send(socket, "500 Internal Server Error", "$ ok#$1000$");
        // "silent": the connection stays open and nothing is ever said.
    }
    QByteArray m_kind;
    QByteArray m_received;
};

// A JPEG (or PNG) picture file of a size, in `dir`.
QString PictureFile(const QTemporaryDir& dir, const char* name, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    const QString path = dir.filePath(QLatin1String(name));
    image.save(path, format);
    return path;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

class AccountWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    club::ClubLauncher m_server;

    QString databasePath() const { return m_dir.filePath(QStringLiteral("club.sqlite")); }

    // A session of the club, logged in as `nick` (created first when `create`).
    std::unique_ptr<ClubSession> Session(const std::string& nick, const std::string& pw, bool create = true,
                                         const std::string& city = "Krasnodar",
                                         const std::string& email = "nord@example.org") {
        auto session = std::make_unique<ClubSession>(ClubInstallationAt(m_server.baseUrl()));
        if (create) {
            TVyxUser user;
            user.Nick = nick;
            user.Pw = pw;
            user.City = city;
            user.Country1 = "Russia";
            user.Country2 = "1-001";
            user.Sex = "M";
            user.EMail = email;
            user.DateR = "16.12.2026";
            user.R01 = user.R02 = user.R03 = "xxx";
            const auto created = Ask(*session, ClubRequest::CreateUser, CreateUserValues(user));
            if (!created || ReadCreateUserAnswer(*created) != 0) return nullptr;
        }
        const auto login = Ask(*session, ClubRequest::LoginUser, {nick, pw, "0"});
        if (!login) return nullptr;
        const auto user = ReadLoginAnswer(*login, LoginDefaults(nick, pw));
        if (!user) return nullptr;
        session->User() = user.value();
        session->SetClubState(kClubIn);
        return session;
    }

    // One request, waited for: the answer, or nothing.
    std::optional<std::string> Ask(ClubSession& session, ClubRequest request, const std::vector<std::string>& values) {
        std::optional<std::string> answer;
        bool done = false;
        session.client().post(session.catalogue().layout(request), values, this, [&](const ClubReply& reply) {
            if (reply.ok) answer = reply.answer;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000)) return std::nullopt;
        return answer;
    }

    int Credit(const QString& nick, int amount) {
        return QProcess::execute(QStringLiteral(KORVEL_CLUB_BINARY),
                                 {QStringLiteral("credit"), nick, QString::number(amount), QStringLiteral("--db"),
                                  databasePath(), QStringLiteral("--data"), m_dir.path()});
    }

    std::optional<qint64> ServerBalance(const QString& nick) {
        auto db = club::ClubDatabase::Open(databasePath());
        if (!db) return std::nullopt;
        const auto v = (*db)->scalar(QStringLiteral("SELECT balance FROM members WHERE nick = ?"), {nick});
        if (!v) return std::nullopt;
        return v->toLongLong();
    }

    // Every balance equals the sum of its ledger rows, none is negative, no debit is left waiting.
    void VerifyLedger() {
        auto db = club::ClubDatabase::Open(databasePath());
        QVERIFY(db.ok());
        auto rows = (*db)->run(QStringLiteral(
            "SELECT m.nick, m.balance, COALESCE((SELECT SUM(amount) FROM ledger l WHERE l.nick = m.nick), 0) FROM "
            "members m"));
        QVERIFY(rows.has_value());
        while (rows->next()) {
            QCOMPARE(rows->value(1).toLongLong(), rows->value(2).toLongLong());
            QVERIFY(rows->value(1).toLongLong() >= 0);
        }
        const auto pending = (*db)->scalar(QStringLiteral("SELECT COUNT(*) FROM pending_debits"));
        QVERIFY(pending.has_value());
        QCOMPARE(pending->toLongLong(), 0LL);
    }

    struct Window {
        std::unique_ptr<TFAcc1> w;
        QStringList messages;
        QStringList news;  // good news, in its own window
        QList<QUrl> opened;
        QStringList questions;
        bool answerYes = true;
    };
    std::unique_ptr<Window> Open(ClubSession& session, const QString& folder) {
        auto window = std::make_unique<Window>();
        Window* raw = window.get();
        window->w = std::make_unique<TFAcc1>(session, folder.toStdString(), false, Language::English);
        connect(window->w.get(), &TFAcc1::attention, this,
                [raw](const QStringList& lines) { raw->messages << lines.join(QLatin1Char('|')); });
        window->w->setNewsHandler([raw](const QString& line) { raw->news << line; });
        window->w->setLinkOpener([raw](const QUrl& url) { raw->opened << url; });
        window->w->setConfirmHandler([raw](const QString& q) {
            raw->questions << q;
            return raw->answerYes;
        });
        window->w->show();
        window->w->ReadOnOpening();
        if (!QTest::qWaitFor([&] { return !window->w->busy(); }, 15000)) return nullptr;
        return window;
    }

private slots:
    void initTestCase() {
        InitKorvelAssets();
        QVERIFY(m_dir.isValid());
        const auto started =
            m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                           {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"), databasePath()});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
    }

    // Before anybody has played a rated game the club's top ten is empty: the chairman's page says nothing
    // (the club answered), and an account without a rated game has no place, so none is shown.
    void aClubWithoutRatedPlayersHasNoChairmanAndNoPlace() {
        auto session = Session("Fresh1", "secret7");
        QVERIFY(session);
        auto window = Open(*session, m_dir.path());
        QVERIFY(window);
        TFAcc1& w = *window->w;
        QVERIFY(w.gameRead());
        QVERIFY(w.top10()[0].Nick.empty());
        QCOMPARE(w.chairmanLines(), QStringList());
        QCOMPARE(w.resultText(2), QStringLiteral("Fresh1"));
        QCOMPARE(w.resultText(4), QString());            // the place
        QCOMPARE(w.resultText(7), QStringLiteral("0"));  // the rounds played
        QVERIFY(w.memberCountText().startsWith(LangText(kTxtClubMembers, Language::English)));
        QVERIFY(window->messages.isEmpty());
    }

    // The profile window saves texts with "&", "%", "+", "=", "not", "$", "~" and Cyrillic letters; they read
    // back as typed ("$" and "~" as spaces), the window and the About me page show what the club holds.
    void profileReadsBackUnchanged() {
        auto session = Session("Profil1", "secret7");
        QVERIFY(session);
        QCOMPARE(session->User().City, std::string("Krasnodar"));
        QCOMPARE(session->User().EMail, std::string("nord@example.org"));
        auto window = Open(*session, m_dir.path());
        QVERIFY(window);
        QVERIFY(window->w->aboutRefreshButton()->isEnabled());
        const QStringList typed = {QStringLiteral("Иван & Co"),
                                   QStringLiteral("Петров-Водкин"),
                                   QStringLiteral("50% + 1 = win, not a no"),
                                   QStringLiteral("+7 (900) 000-00-00"),
                                   QStringLiteral("nord@example.org"),
                                   QStringLiteral("https://example.org/a?b=1&c=%20"),
                                   QStringLiteral("live:nord"),
                                   QStringLiteral("ok.ru/nord"),
                                   QStringLiteral("vk.com/nord"),
                                   QStringLiteral("@nord"),
                                   QStringLiteral("Facebook $100 ~ free"),
                                   QStringLiteral("twitter.com/nord"),
                                   QStringLiteral("Инстаграм"),
                                   QStringLiteral("youtube.com/@nord")};
        QStringList expected = typed;
        expected[10] = QStringLiteral("Facebook  100   free");
        bool ran = false;
        window->w->setProfileRunner([&](TFAcc2& profile) {
            ran = true;
            profile.show();
            QVERIFY(!profile.updateButton()->isEnabled());
            QVERIFY(!profile.photoButton()->isEnabled());
            for (int i = 0; i < 14; ++i) {
                profile.field(i)->selectAll();
                QTest::keyClick(profile.field(i), Qt::Key_Delete);
                profile.field(i)->insert(typed[i]);
            }
            // `insert` is no edit by the user; one typed key is.
            QTest::keyClick(profile.field(0), Qt::Key_End);
            QTest::keyClicks(profile.field(0), QStringLiteral("!"));
            QTest::keyClick(profile.field(0), Qt::Key_Backspace);
            QVERIFY(profile.updateButton()->isEnabled());
            QTest::mouseClick(profile.updateButton(), Qt::LeftButton);
            QVERIFY(profile.busy());
            QVERIFY(QTest::qWaitFor([&] { return !profile.busy(); }, 10000));
            QVERIFY(!profile.updateButton()->isEnabled());
            for (int i = 0; i < 14; ++i) QCOMPARE(profile.field(i)->text(), expected[i]);
        });
        QTest::mouseClick(window->w->aboutRefreshButton(), Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY(QTest::qWaitFor([&] { return !window->w->busy(); }, 10000));
        QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join(QLatin1Char('\n'))));

        // Another session reads the same profile from the club.
        auto other = Session("Profil1", "secret7", false);
        QVERIFY(other);
        const auto answer = Ask(*other, ClubRequest::ReadInfo, {"Profil1", "0"});
        QVERIFY(answer);
        const auto info = ReadInfoAnswer(*answer);
        QVERIFY(info.ok());
        const std::vector<std::string> values = InfoWireValues(info.value());
        for (int i = 0; i < 14; ++i) QCOMPARE(QString::fromStdString(values[static_cast<std::size_t>(i)]), expected[i]);
        QCOMPARE(session->User().Info, info.value());
    }

    // A photo must be a JPEG of exactly 200 x 250: others are refused with the message; an accepted one is
    // kept under "Ava", uploaded and fetched back from the club.
    void photoIsCheckedKeptAndUploaded() {
        auto session = Session("Photo1", "secret7");
        QVERIFY(session);
        QTemporaryDir program;
        auto window = Open(*session, program.path());
        QVERIFY(window);
        QVERIFY(!window->w->ownPhoto().has_value());
        const QString good = PictureFile(program, "good.jpg", QSize(200, 250), "JPG");
        const QStringList refused = {PictureFile(program, "wide.jpg", QSize(201, 250), "JPG"),
                                     PictureFile(program, "tall.jpg", QSize(200, 251), "JPG"),
                                     PictureFile(program, "photo.png", QSize(200, 250), "PNG"),
                                     program.filePath(QStringLiteral("missing.jpg"))};
        QString choice;
        window->w->setProfileRunner([&](TFAcc2& profile) {
            profile.setFileChooser([&] { return choice; });
            profile.show();
            for (const QString& path : refused) {
                window->messages.clear();
                choice = path;
                QTest::mouseClick(&profile, Qt::LeftButton, {}, TFAcc2::PhotoArea().center());
                QCOMPARE(window->messages, QStringList{LangText(kTxtPhotoMustBeJpg, Language::English)});
                QVERIFY(!profile.photoButton()->isEnabled());
            }
            window->messages.clear();
            choice = good;
            QTest::mouseClick(&profile, Qt::LeftButton, {}, TFAcc2::PhotoArea().center());
            QVERIFY(window->messages.isEmpty());
            QVERIFY(profile.photoButton()->isEnabled());
            QTest::mouseClick(profile.photoButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return !profile.busy(); }, 10000));
            QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join(QLatin1Char('\n'))));
            QVERIFY(!profile.photoButton()->isEnabled());
            QVERIFY(profile.ownPhoto().has_value());
            QCOMPARE(profile.ownPhoto()->size(), kMemberPhotoSize);
        });
        QTest::mouseClick(window->w->aboutRefreshButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !window->w->busy(); }, 10000));
        QVERIFY(window->w->ownPhoto().has_value());
        QFile kept(program.filePath(QStringLiteral("Ava/Photo1.jpg")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QFile original(good);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), original.readAll());
        QFile served(m_dir.filePath(QStringLiteral("photos/Photo1.jpg")));
        QVERIFY(served.exists());

        // The next opening fetches the photo from the club.
        window.reset();
        auto again = Open(*session, program.path());
        QVERIFY(again);
        QVERIFY(again->w->ownPhoto().has_value());
    }

    // Transfers: one within the balance moves the Vyxs; one the club's balance no longer covers and one to
    // an unknown nick move nothing; the balance shown is the one read back; the ledger equals the balances.
    void transfersMoveOnlyWhatTheBalanceHolds() {
        auto payee = Session("Payee1", "secret7");
        QVERIFY(payee);
        auto payer = Session("Payer1", "secret7");
        QVERIFY(payer);
        QCOMPARE(Credit(QStringLiteral("Payer1"), 50), 0);
        payer = Session("Payer1", "secret7", false);  // the balance as the login reads it
        QVERIFY(payer);
        QCOMPARE(payer->User().R04, 50);
        auto window = Open(*payer, m_dir.path());
        QVERIFY(window);
        TFAcc1& w = *window->w;
        w.pages()->setCurrentIndex(TFAcc1::PageVyxs);
        QCOMPARE(w.balance(), std::optional<std::int64_t>(50));
        QCOMPARE(w.transferAmount()->maximum(), 50);
        QVERIFY(w.transferAmount()->isEnabled());
        QVERIFY(!w.transferButton()->isEnabled());

        // The nick field takes only what a nick may hold; the own nick cannot be chosen.
        QTest::keyClicks(w.transferNick(), QStringLiteral("Payer 1"));
        QCOMPARE(w.transferNick()->text(), QStringLiteral("Payer1"));
        w.transferAmount()->setValue(20);
        QVERIFY(!w.transferButton()->isEnabled());
        w.transferNick()->setText(QStringLiteral("Payee1"));
        QVERIFY(w.transferButton()->isEnabled());
        w.transferAmount()->setValue(60);
        QCOMPARE(w.transferAmount()->value(), 50);  // never beyond the balance
        w.transferAmount()->setValue(20);

        window->answerYes = false;
        QTest::mouseClick(w.transferButton(), Qt::LeftButton);
        QCOMPARE(window->questions.size(), 1);
        QCOMPARE(window->questions[0],
                 QStringLiteral("Do you really want to transfer to a club member \"Payee1\" 20 Vyxs?"));
        QCOMPARE(ServerBalance(QStringLiteral("Payee1")), std::optional<qint64>(0));

        window->answerYes = true;
        QTest::mouseClick(w.transferButton(), Qt::LeftButton);
        QVERIFY(w.busy());
        QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
        QCOMPARE(window->news, QStringList{LangText(kTxtTransferSuccessful, Language::English)});
        QVERIFY(window->messages.isEmpty());
        QCOMPARE(w.balance(), std::optional<std::int64_t>(30));
        QCOMPARE(ServerBalance(QStringLiteral("Payer1")), std::optional<qint64>(30));
        QCOMPARE(ServerBalance(QStringLiteral("Payee1")), std::optional<qint64>(20));

        // Meanwhile the same account spends 25 elsewhere: the window still believes in 30, the club says 5.
        auto elsewhere = Session("Payer1", "secret7", false);
        QVERIFY(elsewhere);
        QVERIFY(Ask(*elsewhere, ClubRequest::ChangeVyxs, {"Payee1", "0", "25"}).has_value());
        QVERIFY(Ask(*elsewhere, ClubRequest::ChangeVyxs, {"Payer1", "0", "-25"}).has_value());
        QCOMPARE(ServerBalance(QStringLiteral("Payer1")), std::optional<qint64>(5));
        window->messages.clear();
        w.transferAmount()->setValue(10);
        QTest::mouseClick(w.transferButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
        QCOMPARE(window->messages, QStringList{LangText(kTxtNotEnoughVyxs, Language::English)});
        QCOMPARE(w.balance(), std::optional<std::int64_t>(5));
        QCOMPARE(w.transferAmount()->maximum(), 5);
        QCOMPARE(ServerBalance(QStringLiteral("Payee1")), std::optional<qint64>(45));

        // An unknown nick: nothing moves.
        window->messages.clear();
        w.transferNick()->setText(QStringLiteral("Nobody9"));
        w.transferAmount()->setValue(3);
        QTest::mouseClick(w.transferButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
        QCOMPARE(window->messages, QStringList{LangText(kTxtNoMemberWithNick, Language::English)});
        QCOMPARE(w.balance(), std::optional<std::int64_t>(5));
        QCOMPARE(ServerBalance(QStringLiteral("Payer1")), std::optional<qint64>(5));
        VerifyLedger();

        // The transfer survives the window; a balance of 0 leaves nothing to transfer.
        window.reset();
        QCOMPARE(payer->TransferNick, std::string("Nobody9"));
        auto broke = Session("Broke1", "secret7");
        QVERIFY(broke);
        auto empty = Open(*broke, m_dir.path());
        QVERIFY(empty);
        QCOMPARE(empty->w->balance(), std::optional<std::int64_t>(0));
        QVERIFY(!empty->w->transferAmount()->isEnabled());
        QVERIFY(!empty->w->transferNick()->isEnabled());
        QVERIFY(!empty->w->transferButton()->isEnabled());
        QVERIFY(empty->w->addVyxsButton()->isEnabled());
    }

    // Topping up: the comment on the clipboard, the two lines of advice, the top-up page with "100".
    void topUpOpensThePageWithTheComment() {
        auto session = Session("TopUp1", "secret7");
        QVERIFY(session);
        auto window = Open(*session, m_dir.path());
        QVERIFY(window);
        QTest::mouseClick(window->w->addVyxsButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("TopUp1#Refill"));
        QCOMPARE(window->messages,
                 QStringList{LangText(kTxtAddCommentWhenYouPay, Language::English) + QLatin1Char('|') +
                             LangText(kTxtVyxsCreditedWithin24Hours, Language::English)});
        QCOMPARE(window->opened, QList<QUrl>{QUrl(m_server.baseUrl() + QStringLiteral("/club/top-up100"))});
    }

    // The chairman is the first of the top ten: his profile and photo are shown, his links open only when
    // they are web addresses, every other text is copied.
    void chairmanLinksOpenOnlyWebAddresses() {
        auto chair = Session("Chair1", "secret7");
        QVERIFY(chair);
        {
            auto db = club::ClubDatabase::Open(databasePath());
            QVERIFY(db.ok());
            QVERIFY(
                (*db)->run(QStringLiteral("INSERT INTO game_records (nick, prefix, rating, best, kon, win, won, nih, "
                                          "sco, konl, winl, wonl, nihl, scol, r1, r2) "
                                          "VALUES ('Chair1', 'melk5', 2999, 10, 20, 5, 3, 2, "
                                          "12, 0, 0, 0, 0, 0, 0, '#')")));
        }
        TInfo14 info;
        info.Name1 = "Пётр";
        info.Name2 = "Great";
        info.About = "Chairman since 2020";
        info.Telephone = "+7 900";
        info.WebSite = "https://example.org/chair";
        info.VK = "javascript:alert(1)";
        info.FaceBook = "facebook.com/chair";
        info.YouTube = "file:///etc/passwd";
        const auto saved = Ask(*chair, ClubRequest::SaveInfo, SaveInfoValues("Chair1", info));
        QVERIFY(saved && ReadStatusAnswer(*saved, StatusRule::OkAnywhere));

        auto viewer = Session("Viewer1", "secret7");
        QVERIFY(viewer);
        auto window = Open(*viewer, m_dir.path());
        QVERIFY(window);
        TFAcc1& w = *window->w;
        QCOMPARE(w.top10()[0].Nick, std::string("Chair1"));
        QCOMPARE(w.chairmanInfo(), info);
        // On the top ten, his nick opens his page on the club's site.
        w.pages()->setCurrentIndex(TFAcc1::PageTop);
        auto* first = w.findChild<QLabel*>(QStringLiteral("TopNick1"));
        QVERIFY(first);
        QVERIFY2(first->text().contains(QStringLiteral(">Chair1</a>")), qPrintable(first->text()));
        window->opened.clear();
        emit first->linkActivated(QUrl(m_server.baseUrl()).resolved(QUrl(QStringLiteral("/player/Chair1"))).toString());
        QCOMPARE(window->opened,
                 QList<QUrl>{QUrl(m_server.baseUrl()).resolved(QUrl(QStringLiteral("/player/Chair1")))});
        QVERIFY(first->text().contains(
            QUrl(m_server.baseUrl()).resolved(QUrl(QStringLiteral("/player/Chair1"))).toString()));
        w.pages()->setCurrentIndex(TFAcc1::PageChairman);
        QWidget* page = w.pages()->currentWidget();
        const auto click = [&](int row) {
            window->messages.clear();
            window->news.clear();
            window->opened.clear();
            QTest::mouseClick(page, Qt::LeftButton, {}, TFAcc1::ChairmanRow(row).center());
        };
        click(3);  // web site
        QCOMPARE(window->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/chair"))});
        click(8);  // Facebook, without its scheme
        QCOMPARE(window->opened, QList<QUrl>{QUrl(QStringLiteral("https://facebook.com/chair"))});
        struct Copied {
            int row;
            const char* text;
        };
        for (const Copied c : {Copied{0, "Chairman since 2020"}, Copied{1, "+7 900"}, Copied{6, "javascript:alert(1)"},
                               Copied{11, "file:///etc/passwd"}}) {
            click(c.row);
            QVERIFY(window->opened.isEmpty());
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.text));
            QCOMPARE(window->news, QStringList{LangText(kTxtCopiedToClipboard, Language::English)});
            QVERIFY(window->messages.isEmpty());
        }
        click(2);  // an empty e-mail: nothing happens
        QVERIFY(window->messages.isEmpty());
    }

    // While a rated game is under way the account page's buttons and fields are all disabled: the player can
    // neither log out nor switch accounts.
    void ratedGameLocksTheAccountPage() {
        auto session = Session("Rated1", "secret7");
        QVERIFY(session);
        session->SetClubState(kClubRated);
        std::optional<bool> started;
        session->StartRatedGame([&](const ClubResult<>& ok) { started = ok.ok(); });
        QVERIFY(QTest::qWaitFor([&] { return started.has_value(); }, 10000));
        QVERIFY(*started);
        QVERIFY(session->RatedGameOpen());
        auto window = Open(*session, m_dir.path());
        QVERIFY(window);
        TFAcc1& w = *window->w;
        for (QWidget* control :
             std::initializer_list<QWidget*>{w.loginButton(), w.createButton(), w.saveButton(), w.deleteButton(),
                                             w.ratedBox(), w.nickEdit(), w.passwordEdit()})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(session->ClubState(), static_cast<int>(kClubRated));
    }

    // Rated club play is found without help: the box can be ticked wherever the window opens while logged
    // in, the line under the buttons says how the rated game starts, and the header lamp follows the box.
    void ratedPlayIsChosenWhereverTheWindowOpens_data() {
        QTest::addColumn<bool>("fromMembersWindow");
        QTest::newRow("from the menu screen") << false;
        QTest::newRow("from the members window") << true;
    }
    void ratedPlayIsChosenWhereverTheWindowOpens() {
        QFETCH(bool, fromMembersWindow);
        auto session = Session(fromMembersWindow ? "Rater2" : "Rater1", "secret7");
        QVERIFY(session);
        TFAcc1 w(*session, m_dir.path().toStdString(), fromMembersWindow, Language::English);
        w.show();
        w.ReadOnOpening();
        QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
        QVERIFY(w.ratedBox()->isEnabled());
        QVERIFY(!w.ratedBox()->isChecked());
        const QString how = LangText(fromMembersWindow ? kTxtRatedHere : kTxtRatedFromMenu, Language::English);
        QCOMPARE(w.ratedHint()->text(), how);
        QCOMPARE(w.ratedBox()->toolTip(), how);
        QCOMPARE(w.headerIcon()->property("lamp").toInt(), 2);
        QTest::mouseClick(w.ratedBox(), Qt::LeftButton);
        QCOMPARE(session->ClubState(), static_cast<int>(kClubRated));
        QVERIFY(w.ratedBox()->isChecked());
        QCOMPARE(w.headerIcon()->property("lamp").toInt(), 3);
        QVERIFY(w.headerIcon()->toolTip().startsWith(LangText(kTxtGameOnRating, Language::English)));
        QTest::mouseClick(w.ratedBox(), Qt::LeftButton);
        QCOMPARE(session->ClubState(), static_cast<int>(kClubIn));

        // Logged out the box cannot be ticked, and the line says to log in.
        QTest::mouseClick(w.loginButton(), Qt::LeftButton);
        QCOMPARE(session->ClubState(), static_cast<int>(kClubOut));
        QVERIFY(!w.ratedBox()->isEnabled());
        QCOMPARE(w.ratedHint()->text(), LangText(kTxtRatedLogIn, Language::English));
        QCOMPARE(w.headerIcon()->property("lamp").toInt(), 1);
    }

    // Each field lamp explains its colour in its hint: red refused, yellow Cyrillic letters, green accepted.
    void lampsExplainThemselves() {
        ClubSession session(ClubInstallationAt(m_server.baseUrl()));
        TFAcc1 w(session, m_dir.path().toStdString(), false, Language::English);
        w.show();
        struct Row {
            QLineEdit* field;
            int lamp;
            QString typed;
            int colour;
            const TLangText* meaning;
        };
        const Row rows[] = {
            {w.nickEdit(), 0, QStringLiteral("N"), 1, &kTxtFieldLampRed},
            {w.nickEdit(), 0, QStringLiteral("Nordwind"), 3, &kTxtFieldLampGreen},
            {w.cityEdit(), 1, QStringLiteral("\u041E\u043C\u0441\u043A"), 2, &kTxtFieldLampYellow},
            {w.cityEdit(), 1, QStringLiteral("Omsk"), 3, &kTxtFieldLampGreen},
            {w.passwordEdit(), 2, QStringLiteral("abc"), 1, &kTxtFieldLampRed},
        };
        for (const Row& row : rows) {
            row.field->clear();
            // Key by key, letters outside ASCII included (as a keyboard layout would send them).
            for (const QChar c : row.typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(row.field, &press);
            }
            QCOMPARE(row.field->text(), row.typed);
            QCOMPARE(w.lamp(row.lamp)->property("lamp").toInt(), row.colour);
            const QStringList hint = w.lamp(row.lamp)->toolTip().split(QLatin1Char('\n'));
            QCOMPARE(hint.size(), 3);
            QCOMPARE(hint[0], LangText(*row.meaning, Language::English));
            QVERIFY(hint.contains(LangText(kTxtFieldLampYellow, Language::English)));
        }
    }

    // Logged out, "Save" stores a typed nick and password for the automatic login, once both are acceptable;
    // the next start logs in from the file.
    void savingALoginBeforeLoggingIn() {
        QVERIFY(Session("Later1", "secret7"));  // the account exists on the club
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("Korvel"));
        QVERIFY(QDir().mkpath(program));
        ClubSession session(ClubInstallationAt(m_server.baseUrl()));
        auto window = Open(session, program);
        QVERIFY(window);
        TFAcc1& w = *window->w;
        QCOMPARE(session.ClubState(), static_cast<int>(kClubOut));
        QVERIFY(!w.saveButton()->isEnabled());
        QTest::keyClicks(w.nickEdit(), QStringLiteral("Later1"));
        QVERIFY(!w.saveButton()->isEnabled());  // no password yet
        QTest::keyClicks(w.passwordEdit(), QStringLiteral("secret7"));
        QVERIFY(w.saveButton()->isEnabled());
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        QVERIFY2(window->messages.isEmpty(), qPrintable(window->messages.join(QLatin1Char('\n'))));
        const UserFileRead saved = ReadUserFile(UserFilePath(program.toStdString()));
        QCOMPARE(static_cast<int>(saved.state), static_cast<int>(UserFileState::Found));
        QCOMPARE(saved.login.nick, std::string("Later1"));
        QVERIFY(saved.login.codedPassword != "secret7");  // never in the clear
        QVERIFY(!w.saveButton()->isEnabled());
        QVERIFY(w.deleteButton()->isEnabled());
        QCOMPARE(session.ClubState(), static_cast<int>(kClubOut));  // saving is not logging in

        ClubSession next(ClubInstallationAt(m_server.baseUrl()));
        std::optional<QString> problem;
        next.AutoLogin(program.toStdString(), [&](const QString& p) { problem = p; });
        QVERIFY(QTest::qWaitFor([&] { return problem.has_value(); }, 10000));
        QVERIFY2(problem->isEmpty(), qPrintable(*problem));
        QCOMPARE(next.ClubState(), static_cast<int>(kClubIn));
        QCOMPARE(next.User().Nick, std::string("Later1"));
    }

    // The window's decorations: the background picture, the header icon with the lamp, a star after each
    // account button and after the rating box in the lamp's colour, the two framed pictures on "My results".
    void decorationsAreDrawn() {
        auto session = Session("Decor1", "secret7");
        QVERIFY(session);
        auto window = Open(*session, m_dir.path());
        QVERIFY(window);
        TFAcc1& w = *window->w;
        QVERIFY(w.headerIcon()->pixmap().toImage().size() == QSize(48, 48));
        for (int i = 1; i <= 5; ++i) {
            auto* star = w.findChild<FramePlayer*>(QStringLiteral("Star%1").arg(i));
            QVERIFY2(star, qPrintable(QString::number(i)));
            QCOMPARE(star->animationName(), QStringLiteral("StarY0"));
            QVERIFY(star->frameCount() > 0);
            QCOMPARE(star->size(), star->frameSize());  // whole, not squeezed by the layout
        }
        for (const char* name : {"FramedWindows", "FramedAndroid"}) {
            auto* picture = w.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(picture && !picture->pixmap().isNull(), name);
        }
        // The margin beside the pages shows the background picture.
        const QImage shot = w.grab().toImage();
        const QImage background =
            QImage(PicturePath(QStringLiteral("BGAccount"))).scaled(w.size()).convertToFormat(shot.format());
        QVERIFY(!background.isNull());
        QCOMPARE(shot.pixelColor(2, 300), background.pixelColor(2, 300));
    }

    // Saving the login where it cannot be written: the reason is said and the window keeps no false hope.
    void unwritableUserFileIsSaid() {
        auto session = Session("Saver1", "secret7");
        QVERIFY(session);
        QTemporaryDir root;
        // The user file lies in the parent of the program folder; a parent that does not exist cannot take
        // it even for the superuser.
        const QString program = root.filePath(QStringLiteral("gone/Korvel"));
        auto window = Open(*session, program);
        QVERIFY(window);
        QVERIFY(window->w->saveButton()->isEnabled());
        QTest::mouseClick(window->w->saveButton(), Qt::LeftButton);
        QCOMPARE(window->messages.size(), 1);
        QVERIFY(window->messages[0].contains(QStringLiteral("VyxUser.vyx")));
        QVERIFY(!session->UserFileFound());
        QVERIFY(window->w->saveButton()->isEnabled());
        QVERIFY(!window->w->deleteButton()->isEnabled());
    }

    // Every broken answer fails its request: the lists show "No Connect", nothing is read as a record, a
    // transfer and a profile save fail with "No Connect!", and the window is free again.
    void hostileAnswersFailCleanly_data() {
        QTest::addColumn<QByteArray>("kind");
        for (const char* kind : {"empty", "html", "no-inside", "date-spaces", "big", "redirect", "error"})
            QTest::newRow(kind) << QByteArray(kind);
    }
    void hostileAnswersFailCleanly() {
        QFETCH(QByteArray, kind);
        HostileServer hostile(kind);
        ClubSession session(ClubInstallationAt(hostile.base()));
        // Logged in as far as the window knows, with a balance it has read.
        session.User() = LoginDefaults("Hostile1", "secret7");
        session.User().R04 = 40;
        session.SetClubState(kClubIn);
        auto window = Open(session, m_dir.path());
        QVERIFY(window);
        TFAcc1& w = *window->w;
        QVERIFY(!w.gameRead());
        QVERIFY(!w.ownPhoto().has_value());
        QVERIFY(!w.chairmanPhoto().has_value());
        QCOMPARE(w.chairmanInfo(), TInfo14{});
        QCOMPARE(session.User().Info, TInfo14{});

        w.transferNick()->setText(QStringLiteral("Other1"));
        w.transferAmount()->setValue(10);
        QVERIFY(w.transferButton()->isEnabled());
        QTest::mouseClick(w.transferButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
        QCOMPARE(window->messages, QStringList{LangText(kTxtNoConnectExclaim, Language::English)});
        QCOMPARE(w.balance(), std::nullopt);  // not read back: no balance is shown
        QVERIFY(!w.transferButton()->isEnabled());

        window->messages.clear();
        w.setProfileRunner([&](TFAcc2& profile) {
            profile.field(0)->setText(QStringLiteral("Name"));
            emit profile.field(0)->textEdited(QStringLiteral("Name"));
            QTest::mouseClick(profile.updateButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return !profile.busy(); }, 10000));
            QVERIFY(profile.updateButton()->isEnabled());
        });
        QTest::mouseClick(w.aboutRefreshButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
        QCOMPARE(window->messages, QStringList{LangText(kTxtNoConnectExclaim, Language::English)});
        QCOMPARE(session.ClubState(), static_cast<int>(kClubIn));
    }

    // A server that never answers: the window's first request (the top ten) fails after about three
    // seconds, all that time the window is busy and keeps painting; then nothing more is asked and every
    // value says "No Connect".
    void silentServerKeepsTheWindowPainting() {
        HostileServer hostile("silent");
        ClubSession session(ClubInstallationAt(hostile.base()));
        TFAcc1 w(session, m_dir.path().toStdString(), false, Language::English);
        w.show();
        PaintCounter counter;
        w.pages()->currentWidget()->installEventFilter(&counter);
        QTimer repaint;
        connect(&repaint, &QTimer::timeout, &w, [&] { w.pages()->currentWidget()->update(); });
        repaint.start(100);
        QElapsedTimer clock;
        clock.start();
        w.ReadOnOpening();
        QVERIFY(w.busy());
        QVERIFY(!w.pages()->isEnabled());
        QTest::qWait(2500);
        QVERIFY(w.busy());
        QVERIFY2(counter.paints >= 15, qPrintable(QString::number(counter.paints)));
        QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 15000));
        const qint64 failedAfter = clock.elapsed();
        QVERIFY2(failedAfter >= 2800 && failedAfter < 5500, qPrintable(QString::number(failedAfter)));
        QVERIFY(w.pages()->isEnabled());
        const QString noConnect = LangText(kTxtNoConnect, Language::English);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LabelMembers"))->text(),
                 LangText(kTxtClubMembers, Language::English) + noConnect);
        QCOMPARE(w.chairmanLines(), QStringList{noConnect});
    }
};

QTEST_MAIN(AccountWindowTest)
#include "AccountWindowTest.moc"
