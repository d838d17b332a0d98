// The club in the program's start-up, against a real club server process: the launch notice of a fresh
// installation, the login from the stored user file with its lamp, a damaged user file, and the menu
// screen that never waits for a silent server. Beside it the HTTP client against a hostile server: every
// bad answer fails its request, and a silent one after the read timeout while the program keeps running.

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <memory>

#include "ClubLauncher.h"
#include "ClubProgramFolder.h"
#include "club/ClubSession.h"
#include "club/UserFile.h"
#include "club/ui/TFAcc1.h"
#include "game/ProgramFiles.h"
#include "game/ui/TForm1.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/MenuScreen.h"
#include "presentation/windows/TitleScreen.h"
#include "storage/Configuration.h"
#include "storage/Installation.h"
#include "storage/InstallationSettings.h"
#include "texts/GuideTexts.h"
#include "texts/Texts.h"

using namespace korvel;

namespace {

class Silence : public SoundSink {
public:
    void PlaySoundNamed(const QString&, bool) override {}
    void SpeakSquare(int, int, const std::string&, bool) override {}
    void RainSound(bool) override {}
};

// A server for the client's bad days: each path answers in its own broken way.
class HostileServer : public QTcpServer {
public:
    HostileServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->peek(socket->bytesAvailable());
                    if (!request.contains("\r\n\r\n")) return;
                    const QByteArray path = request.split(' ').value(1);
                    socket->readAll();
                    Answer(socket, path);
                });
            }
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }

private:
    static void Send(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                     const QByteArray& extra = {}) {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n" + extra + "Connection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    static void Answer(QTcpSocket* socket, const QByteArray& path) {
        if (path == "/empty") return Send(socket, "200 OK", {});
        if (path == "/html") return Send(socket, "200 OK", "<html><body>Service moved</body></html>");
        if (path == "/big") return Send(socket, "200 OK", QByteArray(10 * 1024 * 1024, '$'));
        if (path == "/redirect") return Send(socket, "302 Found", "$ ok#", "Location: /empty\r\n");
        if (path == "/error") return Send(socket, "500 Internal Server Error", "$Moscow 1-001 M a@b.c$");
        if (path == "/ok") return Send(socket, "200 OK", "$Moscow Russia 1-001 M a@b.c 01.02.2026 x x x 0 0 0$");
        // "/silent": the connection stays open and nothing is ever said.
    }
};

// A fresh program folder (no configuration yet) whose installation points at `base`.
struct ProgramFolder : ClubProgramFolder {
    explicit ProgramFolder(const QString& base, const QString& endpointDirectory = QString())
        : ClubProgramFolder(base, endpointDirectory) {
        QFile::remove(path + QStringLiteral("/Korvel.cfg"));
    }
    std::filesystem::path file(std::string_view name) const {
        return std::filesystem::path(path.toStdString()) / std::string(name);
    }
    std::filesystem::path userFile() const { return UserFilePath(path.toStdString()); }
    InstallationSettings installation() const { return ReadInstallationSettings(file(kSettingsFileName)).settings; }
    Configuration configuration() const { return ReadConfiguration(file(kConfigurationFileName), installation()); }
};

struct Program {
    Silence sound;
    std::unique_ptr<ProgramFiles> files;  // read before the window exists, as main() does
    std::unique_ptr<TForm1> form;
    QStringList messages;
    explicit Program(const QString& folder) {
        files = std::make_unique<ProgramFiles>(std::filesystem::path(folder.toStdString()));
        files->ReadSettings();
        form = std::make_unique<TForm1>(*files);
        form->setProgramFolder(folder);
        form->setSoundSink(&sound);
        form->setAttentionHandler([this](const QStringList& lines) { messages << lines.join(QLatin1Char('|')); });
        form->setEndProgramHandler([] {});
        form->EnableStartup();
        form->show();
    }
    bool clubDone() {
        return QTest::qWaitFor([this] { return form->clubStartupDone(); }, 10000);
    }
};

// Types a text key by key, letters outside ASCII included (as a keyboard layout would send them).
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

QByteArray FileBytes(const std::filesystem::path& path) {
    QFile f(QString::fromStdString(path.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ClubStartupTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    club::ClubLauncher m_server;
    RequestCatalogue m_catalogue;

    QString base() const { return m_server.baseUrl(); }

    // One request to the real server through the game's client; the answer, or nothing.
    std::optional<std::string> Ask(const ProgramFolder& folder, ClubRequest request,
                                   const std::vector<std::string>& values) {
        ClubSession session(folder.installation());
        session.UseConfiguration(folder.configuration());
        std::optional<std::string> answer;
        bool done = false;
        session.client().post(session.catalogue().layout(request), values, this, [&](const ClubReply& reply) {
            if (reply.ok) answer = reply.answer;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000)) return std::nullopt;
        return answer;
    }
    TVyxStat Stats(const ProgramFolder& folder) {
        const auto answer = Ask(folder, ClubRequest::ReadStats, {"24"});
        if (!answer) return {};
        const auto stats = ReadStatsAnswer(*answer, 24);
        return stats ? stats.value() : TVyxStat{};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                                            {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                                             m_dir.filePath(QStringLiteral("club.sqlite"))});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
    }

    // A fresh installation (no configuration file) counts a unique start once; later starts count only
    // as starts.
    void freshInstallationCountsOneUniqueStart() {
        ProgramFolder folder(base());
        const TVyxStat before = Stats(folder);
        {
            Program program(folder.path);
            QVERIFY(program.clubDone());
            QVERIFY(program.messages.isEmpty());
        }
        TVyxStat after = Stats(folder);
        QCOMPARE(after.Stat1, before.Stat1 + 1);
        QCOMPARE(after.Stat2, before.Stat2 + 1);
        QVERIFY(folder.configuration().LaunchNoticeSent);
        {
            Program program(folder.path);
            QVERIFY(program.clubDone());
        }
        after = Stats(folder);
        QCOMPARE(after.Stat1, before.Stat1 + 2);
        QCOMPARE(after.Stat2, before.Stat2 + 1);
    }

    // An account saved in the user file logs in by itself on the next start and lights the lamp.
    void storedAccountLogsInByItself() {
        ProgramFolder folder(base());
        const auto created = Ask(folder, ClubRequest::CreateUser,
                                 {"Nordwind", "secret7", "Krasnodar", "Russia", "1-001", "M", "nord@example.org",
                                  "16.12.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
        QVERIFY(created);
        QCOMPARE(ReadCreateUserAnswer(*created), 0);
        const InstallationSettings s = folder.installation();
        QVERIFY(WriteUserFile(folder.userFile(), {"Nordwind", EncodeWithKey("secret7", s.ClubKey, s)}).ok());
        struct stat info {};
        QCOMPARE(::stat(folder.userFile().c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);

        Program program(folder.path);
        QVERIFY(program.clubDone());
        QVERIFY2(program.messages.isEmpty(), qPrintable(program.messages.join(QLatin1Char('\n'))));
        QCOMPARE(program.form->club().ClubState(), kClubIn);
        QCOMPARE(program.form->club().User().City, std::string("Krasnodar"));
        QCOMPARE(program.form->club().User().EMail, std::string("nord@example.org"));
        QCOMPARE(program.form->menuScreen()->clubLamp(), 2);
        // The lamp's hint says what it shows and what each colour means.
        QCOMPARE(program.form->menuScreen()->sideIcon(MenuCommand::Account)->toolTip(),
                 LangText(kTxtLoggedIn, Language::English) + QLatin1Char('\n') +
                     LangText(kTxtClubLampKey, Language::English));
    }

    // A damaged or short user file: a clear message, nobody logs in, and the file stays as it was.
    void damagedUserFileIsSaidAndKept_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("header only") << QByteArray("Vyx User File\r\n");
        QTest::newRow("no password") << QByteArray("Vyx User File\r\nNordwind\r\n");
        QTest::newRow("another file") << QByteArray("\x89PNG\r\n\x1a\n");
    }
    void damagedUserFileIsSaidAndKept() {
        QFETCH(QByteArray, bytes);
        ProgramFolder folder(base());
        QFile file(QString::fromStdString(folder.userFile().string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Program program(folder.path);
        QVERIFY(program.clubDone());
        QCOMPARE(program.messages.size(), 1);
        QVERIFY(program.messages[0].startsWith(LangText(kTxtUserFileUnreadable, Language::English)));
        QVERIFY(program.messages[0].contains(QStringLiteral("VyxUser.vyx")));
        QCOMPARE(program.form->club().ClubState(), kClubOut);
        QCOMPARE(FileBytes(folder.userFile()), bytes);
    }

    // A parent folder the program cannot write to: saving the login fails with a reason and leaves
    // nothing behind. (The superuser writes into read-only folders, so a missing one stands in for it.)
    void unwritableFolderRefusesTheSave() {
        ProgramFolder folder(base());
        const QString parent = folder.root.path();
        std::filesystem::path target = folder.userFile();
        if (::geteuid() == 0) target = std::filesystem::path(parent.toStdString()) / "gone" / "VyxUser.vyx";
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner);
        const auto written = WriteUserFile(target, {"Nordwind", "coded"});
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!written.ok());
        QVERIFY(QString::fromStdString(written.error()).contains(QStringLiteral("VyxUser.vyx")));
        QVERIFY(!std::filesystem::exists(target));
    }

    // A directory server that never answers holds up neither the title nor the menu screen; the club's
    // start-up gives up after the read timeout and keeps both services open on the stored addresses.
    void silentDirectoryHoldsNothingUp() {
        HostileServer hostile;
        ProgramFolder folder(base(), hostile.url("/silent"));
        Program program(folder.path);
        QVERIFY(QTest::qWaitFor([&] { return program.form->startupDone(); }, 5000));
        QVERIFY(!program.form->clubStartupDone());
        QTest::mouseClick(program.form->titleScreen(), Qt::LeftButton, {}, QPoint(450, 300));
        QVERIFY(program.form->menuScreen()->isVisible());
        QVERIFY(program.clubDone());
        QVERIFY(program.form->configuration().WorldOn);
        QVERIFY(program.form->configuration().ChatOn);
    }

    // Every answer a broken or hostile server may give fails the request cleanly.
    void hostileAnswersFail_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty body, status 200") << QStringLiteral("/empty");
        QTest::newRow("an HTML page") << QStringLiteral("/html");
        QTest::newRow("10 MB") << QStringLiteral("/big");
        QTest::newRow("a redirect") << QStringLiteral("/redirect");
        QTest::newRow("status 500") << QStringLiteral("/error");
    }
    void hostileAnswersFail() {
        QFETCH(QString, path);
        HostileServer hostile;
        ClubClient client;
        client.setScriptUrl(ClubScript::Accounts, QUrl(hostile.url(path.toLatin1().constData())));
        std::optional<ClubReply> got;
        client.post(m_catalogue.layout(ClubRequest::LoginUser), {"Nordwind", "secret7", "0"}, this,
                    [&](const ClubReply& reply) { got = reply; });
        QVERIFY(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
        const bool loggedIn = got->ok && ReadLoginAnswer(got->answer, LoginDefaults("Nordwind", "secret7")).ok();
        QVERIFY(!loggedIn);
    }

    // The account window from the menu screen: an account typed in (the typing filters at work), created,
    // its login saved in the user file; signing out drops the session, logging in again reads the record.
    void accountWindowCreatesSavesAndLogsIn() {
        ProgramFolder folder(base());
        Program program(folder.path);
        QVERIFY(program.clubDone());
        program.messages.clear();
        bool ran = false;
        QStringList news;
        program.form->setAccountRunner([&](TFAcc1& w) {
            ran = true;
            w.setNewsHandler([&](const QString& line) { news << line; });
            w.show();
            QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
            QVERIFY(!w.createButton()->isEnabled());
            QVERIFY(!w.ratedBox()->isEnabled());
            QTest::keyClicks(w.nickEdit(), QStringLiteral("Yug Ost"));  // the space is refused
            QCOMPARE(w.nickEdit()->text(), QStringLiteral("YugOst"));
            TypeText(w.passwordEdit(), QStringLiteral("Пароль") + QStringLiteral("pass12"));
            QCOMPARE(w.passwordEdit()->text(), QStringLiteral("pass12"));
            TypeText(w.cityEdit(), QStringLiteral("Краснодар"));
            QTest::keyClicks(w.emailEdit(), QStringLiteral("nord@example.org"));
            QVERIFY(w.createButton()->isEnabled());
            QTest::mouseClick(w.createButton(), Qt::LeftButton);
            QVERIFY(w.busy());
            QVERIFY(!w.pages()->isEnabled());
            QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
            QCOMPARE(program.form->club().ClubState(), kClubIn);
            QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"))
                        .match(QString::fromStdString(program.form->club().User().DateR))
                        .hasMatch());
            QCOMPARE(program.form->club().User().City, std::string("Краснодар"));
            QVERIFY(w.gameRead());
            // Opened from the icon while logged in: rated play may be chosen here too, and the line says how
            // the rated game then starts.
            QVERIFY(w.ratedBox()->isEnabled());
            QCOMPARE(w.ratedHint()->text(), LangText(kTxtRatedFromMenu, Language::English));
            QVERIFY(w.saveButton()->isEnabled());
            QTest::mouseClick(w.saveButton(), Qt::LeftButton);
            QVERIFY(std::filesystem::exists(folder.userFile()));
            QVERIFY(w.deleteButton()->isEnabled());

            QTest::mouseClick(w.loginButton(), Qt::LeftButton);  // sign out
            QCOMPARE(program.form->club().ClubState(), kClubOut);
            QTest::mouseClick(w.loginButton(), Qt::LeftButton);  // log in again with the typed fields
            QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
            QCOMPARE(program.form->club().ClubState(), kClubIn);
            QCOMPARE(program.form->club().User().EMail, std::string("nord@example.org"));
        });
        program.form->OpenAccountWindow(false);
        QVERIFY(ran);
        // Good news comes in its own window, not as an attention message.
        QVERIFY2(program.messages.isEmpty(), qPrintable(program.messages.join(QLatin1Char('\n'))));
        QCOMPARE(news, QStringList{LangText(kTxtAccountHasBeenCreated, Language::English)});
        QCOMPARE(program.form->menuScreen()->clubLamp(), 2);
        const UserFileRead saved = ReadUserFile(folder.userFile());
        QCOMPARE(saved.login.nick, std::string("YugOst"));

        // A wrong password is refused with "Login failed!".
        Program again(folder.path);
        QVERIFY(again.clubDone());
        QCOMPARE(again.form->club().ClubState(), kClubIn);
        again.messages.clear();
        again.form->setAccountRunner([&](TFAcc1& w) {
            QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
            QTest::mouseClick(w.loginButton(), Qt::LeftButton);  // sign out
            w.passwordEdit()->clear();
            QTest::keyClicks(w.passwordEdit(), QStringLiteral("wrong9"));
            QTest::mouseClick(w.loginButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, 10000));
            QCOMPARE(again.form->club().ClubState(), kClubOut);
        });
        again.form->OpenAccountWindow(false);
        QCOMPARE(again.messages, QStringList{LangText(kTxtLoginFailed, Language::English)});
    }

    // A server that accepts the connection and never answers: the request fails after about three
    // seconds (the first request of the client, so no earlier one set the timeout), the program's timers
    // go on ticking meanwhile, and the request queued behind it is served after it.
    void silentServerFailsAfterTheReadTimeout() {
        HostileServer hostile;
        ClubClient client;
        client.setScriptUrl(ClubScript::Accounts, QUrl(hostile.url("/silent")));
        client.setScriptUrl(ClubScript::Stats, QUrl(hostile.url("/ok")));
        std::optional<ClubReply> silent, next;
        QElapsedTimer clock;
        clock.start();
        qint64 failedAfter = 0;
        client.post(m_catalogue.layout(ClubRequest::LoginUser), {"Nordwind", "secret7", "0"}, this,
                    [&](const ClubReply& reply) {
                        failedAfter = clock.elapsed();
                        silent = reply;
                    });
        client.post(m_catalogue.layout(ClubRequest::SendGameCounters),
                    {"24", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, this,
                    [&](const ClubReply& reply) { next = reply; });
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(100);
        QCOMPARE(client.pendingCount(), 2);
        QVERIFY(QTest::qWaitFor([&] { return next.has_value(); }, 10000));
        QVERIFY(!silent->ok);
        QVERIFY2(failedAfter >= 2900 && failedAfter < 6000, qPrintable(QString::number(failedAfter)));
        QVERIFY(ticks >= 25);
        QVERIFY(next->ok);
        QCOMPARE(client.pendingCount(), 0);
    }
};

QTEST_MAIN(ClubStartupTest)
#include "ClubStartupTest.moc"
