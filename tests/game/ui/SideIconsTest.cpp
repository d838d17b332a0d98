// The menu screen's club icons and menu items on a started program against a real club server process:
// the world top ten and the chat obey the pauses the club's endpoint directory announced when the program
// started (and only then), the statistics and the chat open their windows, and Help opens the game's help
// page, which the club serves.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ClubLauncher.h"
#include "ClubProgramFolder.h"
#include "club/ui/TFStat.h"
#include "club/ui/TFormChat.h"
#include "game/ProgramFiles.h"
#include "game/ui/TForm1.h"
#include "presentation/widgets/WindowStyle.h"
#include "presentation/windows/MenuScreen.h"
#include "presentation/windows/TitleScreen.h"
#include "storage/Installation.h"
#include "storage/InstallationSettings.h"

using namespace korvel;

namespace {

class Silence : public SoundSink {
public:
    void PlaySoundNamed(const QString&, bool) override {}
    void SpeakSquare(int, int, const std::string&, bool) override {}
    void RainSound(bool) override {}
};

using Folder = ClubProgramFolder;

// A started program whose club windows and links are caught instead of shown.
struct Program {
    Silence sound;
    std::unique_ptr<ProgramFiles> files;  // read before the window exists, as main() does
    std::unique_ptr<TForm1> form;
    QStringList messages;
    QStringList windows;
    QList<QUrl> links;
    explicit Program(const QString& folder) {
        files = std::make_unique<ProgramFiles>(std::filesystem::path(folder.toStdString()));
        files->ReadSettings();
        form = std::make_unique<TForm1>(*files);
        form->setProgramFolder(folder);
        form->setSoundSink(&sound);
        form->setAttentionHandler([this](const QStringList& lines) { messages << lines.join(QLatin1Char('|')); });
        form->setEndProgramHandler([] {});
        form->setClubWindowRunner([this](QDialog& window) { windows << window.objectName(); });
        form->setLinkOpener([this](const QUrl& url) { links << url; });
        form->EnableStartup();
        form->show();
    }
    bool clubDone() {
        return QTest::qWaitFor([this] { return form->clubStartupDone(); }, 10000);
    }
};

QString English(const TLangText& text) { return LangText(text, Language::English); }

}  // namespace

class SideIconsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    club::ClubLauncher m_server;

    QStringList dataArguments() const { return {QStringLiteral("--data"), m_dir.path()}; }
    // `korvel-club pause world|chat on|off` on the test club's database.
    bool Pause(const char* what, bool on) {
        QProcess process;
        process.start(QStringLiteral(KORVEL_CLUB_BINARY),
                      QStringList{QStringLiteral("pause"), QLatin1String(what),
                                  on ? QStringLiteral("on") : QStringLiteral("off")} +
                          dataArguments());
        return process.waitForFinished(30000) && process.exitCode() == 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY), dataArguments());
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
    }

    // A club that paused a service at the program's start: its icon and menu item say it is unavailable for
    // the whole run, even after the club opens it again; the next start finds it open.
    void pausedServicesSayTheirTexts_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("said");
        QTest::newRow("world") << QStringLiteral("world") << static_cast<int>(MenuCommand::WorldTopTen)
                               << English(kTxtWorldTopTenUnavailable);
        QTest::newRow("chat") << QStringLiteral("chat") << static_cast<int>(MenuCommand::Chat)
                              << English(kTxtChatUnavailable);
    }
    void pausedServicesSayTheirTexts() {
        QFETCH(QString, service);
        QFETCH(int, command);
        QFETCH(QString, said);
        const QByteArray what = service.toLatin1();
        Folder folder(m_server.baseUrl());
        QVERIFY(Pause(what.constData(), true));
        {
            Program program(folder.path);
            QVERIFY(program.clubDone());
            QTest::mouseClick(program.form->titleScreen(), Qt::LeftButton);
            program.form->OnMenuCommand(static_cast<MenuCommand>(command));
            QCOMPARE(program.messages, QStringList{said});
            QVERIFY(Pause(what.constData(), false));
            program.form->OnMenuCommand(static_cast<MenuCommand>(command));
            QCOMPARE(program.messages, (QStringList{said, said}));
            QVERIFY(program.windows.isEmpty());
        }
        Program program(folder.path);
        QVERIFY(program.clubDone());
        QTest::mouseClick(program.form->titleScreen(), Qt::LeftButton);
        if (service == QLatin1String("chat")) {
            program.form->OnMenuCommand(static_cast<MenuCommand>(command));
            QCOMPARE(program.windows, QStringList{QStringLiteral("TFormChat")});
            QVERIFY(program.messages.isEmpty());
        }
    }

    // Statistics from its icon and its menu item; Help opens the game's help page, which the club serves.
    void statisticsAndHelp() {
        Folder folder(m_server.baseUrl());
        Program program(folder.path);
        QVERIFY(program.clubDone());
        QTest::mouseClick(program.form->titleScreen(), Qt::LeftButton);
        program.form->OnMenuCommand(MenuCommand::Statistics);
        program.form->findChild<QAction*>(QStringLiteral("MStat"))->trigger();
        QCOMPARE(program.windows, (QStringList{QStringLiteral("TFStat"), QStringLiteral("TFStat")}));
        program.form->findChild<QAction*>(QStringLiteral("MChat"))->trigger();
        QVERIFY2(program.windows.last() == QStringLiteral("TFormChat"),
                 qPrintable(program.messages.join(QLatin1Char('\n'))));

        program.form->OnMenuCommand(MenuCommand::Help);
        program.form->findChild<QAction*>(QStringLiteral("MHelpPage"))->trigger();
        QCOMPARE(program.links.size(), 2);
        QCOMPARE(program.links[0], QUrl(m_server.baseUrl() + QStringLiteral("/club/help/game")));
        QNetworkAccessManager web;
        QNetworkReply* reply = web.get(QNetworkRequest(program.links[0]));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(reply->readAll().contains("Russian draughts"));
        delete reply;
        QVERIFY(program.messages.isEmpty());
    }
};

QTEST_MAIN(SideIconsTest)
#include "SideIconsTest.moc"
