// The online tournament participant on this computer, against a real club server process: the key, the
// account window that registers a participant and only then writes the participant file, and the check
// of that file when the lobby opens (codes 0..3).

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "KorvelAssets.h"
#include "LobbyTestSupport.h"
#include "lobby/TFAcCreate.h"

using namespace korvel;
using namespace korvel::test;

class TourAccountTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    club::ClubLauncher m_server;
    std::unique_ptr<ClubSession> m_club;

    // The check of the file in `folder`: the code and the record.
    std::pair<int, TVyxTour> Check(ClubSession& club, const QString& folder) {
        int code = -1;
        TVyxTour record;
        QObject context;
        ReadParticipantFile(club, folder.toStdString(), &context, [&](int c, const TVyxTour& r) {
            code = c;
            record = r;
        });
        (void)QTest::qWaitFor([&] { return code >= 0; }, 10000);
        return {code, record};
    }

private slots:
    void initTestCase() {
        InitKorvelAssets();
        QVERIFY(m_dir.isValid());
        const auto started = m_server.start(QStringLiteral(KORVEL_CLUB_BINARY),
                                            {QStringLiteral("--data"), m_dir.path(), QStringLiteral("--db"),
                                             m_dir.filePath(QStringLiteral("club.sqlite"))});
        QVERIFY2(started.ok(), started.ok() ? "" : started.error().c_str());
        m_club = SessionFor(m_server.baseUrl());
    }

    // Thirty characters of the 62, every one of them drawn in a long run, and no two keys alike.
    void keysAreLongRandomAndOfTheSixtyTwoCharacters() {
        QSet<QString> keys;
        QSet<QChar> seen;
        for (int i = 0; i < 400; ++i) {
            const QString key = QString::fromStdString(MakeParticipantKey(30));
            QCOMPARE(key.size(), 30);
            for (const QChar c : key) {
                QVERIFY2(c.isLetterOrNumber() && c.unicode() < 128, qPrintable(key));
                seen.insert(c);
            }
            keys.insert(key);
        }
        QCOMPARE(keys.size(), 400);
        QCOMPARE(seen.size(), 62);
    }

    // The window: typed characters outside the set are refused, the lamps follow the texts, "Create"
    // registers the participant, writes the file, and the file reads back confirmed by the server.
    void accountWindowRegistersAndWritesTheFileAfterwards() {
        QTemporaryDir folder;
        TVyxTour record = DefaultTourRecord();
        bool loggedIn = false;
        QStringList messages;
        QStringList news;
        TFAcCreate window(*m_club, folder.path().toStdString(), record, loggedIn, Language::English, 0);
        window.setAttention([&](const QString& text) { messages << text; });
        window.setNews([&](const QString& text) { news << text; });
        window.show();
        QCOMPARE(record.Key.size(), std::size_t(30));
        QCOMPARE(window.keyEdit()->text(), QString::fromStdString(record.Key));
        QVERIFY(window.keyEdit()->isReadOnly());
        QVERIFY(!window.createButton()->isEnabled());

        TypeText(window.nickEdit(), QStringLiteral("am ber"));  // the space is refused
        QCOMPARE(window.nickEdit()->text(), QStringLiteral("amber"));
        QCOMPARE(window.lamp(0), 3);
        TypeText(window.cityEdit(), QStringLiteral("Остал"));
        QCOMPARE(window.lamp(1), 2);
        TypeText(window.emailEdit(), QStringLiteral("amber@"));
        QCOMPARE(window.lamp(2), 1);
        QVERIFY(!window.createButton()->isEnabled());
        TypeText(window.emailEdit(), QStringLiteral("ex.org"));
        QCOMPARE(window.lamp(2), 3);
        QVERIFY(window.createButton()->isEnabled());
        window.continentBox()->setCurrentIndex(1);
        emit window.continentBox()->activated(1);
        window.countryBox()->setCurrentIndex(5);
        emit window.countryBox()->activated(5);
        window.sexBox()->setCurrentIndex(1);
        emit window.sexBox()->activated(1);
        QCOMPARE(record.Country, std::string("2-005"));
        QCOMPARE(record.Sex, std::string("W"));

        QTest::mouseClick(window.createButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !window.busy(); }, 10000));
        // Good news in its own window, not as an attention message.
        QVERIFY(messages.isEmpty());
        QCOMPARE(news, QStringList{QStringLiteral("Your account was successfully created!")});
        QVERIFY(loggedIn);
        QVERIFY(!window.createButton()->isEnabled());
        QVERIFY(!window.nickEdit()->isEnabled());

        const auto [code, read] = Check(*m_club, folder.path());
        QCOMPARE(code, int(kTourConfirmed));
        QCOMPARE(read.Nick, std::string("amber"));
        QCOMPARE(read.City, std::string("Остал"));
        QCOMPARE(read.Country, std::string("2-005"));
        QCOMPARE(read.Sex, std::string("W"));
        QCOMPARE(read.Key, record.Key);
        QCOMPARE(read.Rating, 1000.0);
        QCOMPARE(read.Sessions, 0);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"))
                    .match(QString::fromStdString(read.Date1))
                    .hasMatch());

        // A window opened again keeps the key and takes no input.
        TFAcCreate again(*m_club, folder.path().toStdString(), record, loggedIn, Language::English, 0);
        QCOMPARE(again.keyEdit()->text(), QString::fromStdString(read.Key));
        QVERIFY(!again.createButton()->isEnabled());
    }

    // A refusal, an outage or an existing file writes nothing (and replaces nothing).
    void failedRegistrationsWriteNoFile_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("nick taken") << "taken"
                                    << "Failed to create account on server!";
        QTest::newRow("server down") << "down"
                                     << "Failed to create account on server!";
        QTest::newRow("file there") << "file"
                                    << "File \"Korvel.wot\" already exists!";
    }
    void failedRegistrationsWriteNoFile() {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Korvel.wot"));
        QVERIFY(Register(*m_club, Participant("jade" + situation.toStdString())));
        if (situation == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("somebody else's\r\n");
        }
        auto down = SessionFor(QString());
        ClubSession& club = situation == QLatin1String("down") ? *down : *m_club;
        TVyxTour record =
            Participant(situation == QLatin1String("taken") ? "jadetaken" : "fresh" + situation.toStdString());
        bool loggedIn = false;
        QStringList messages;
        TFAcCreate window(club, folder.path().toStdString(), record, loggedIn, Language::English, 0);
        window.setAttention([&](const QString& text) { messages << text; });
        QVERIFY(window.createButton()->isEnabled());
        window.CreateClick();
        QVERIFY(QTest::qWaitFor([&] { return !window.busy(); }, 10000));
        QCOMPARE(messages, QStringList{message});
        QVERIFY(!loggedIn);
        QVERIFY(window.createButton()->isEnabled());
        if (situation == QLatin1String("file"))
            QCOMPARE(FileBytes(path), QByteArray("somebody else's\r\n"));
        else
            QVERIFY(!QFile::exists(path));
    }

    // The check when the lobby opens: a good file (0), a server that does not answer (1), a key the
    // server refuses (2), no file, a damaged file, another game's file, one changed byte in any of the
    // first nine lines (3).
    void participantFileChecks() {
        const TVyxTour p = Participant("ostal");
        QVERIFY(Register(*m_club, p));
        const InstallationSettings& s = m_club->installation();
        const std::string good = FormatParticipantFile(p, kClubGameId, s.ParticipantKey, s.Cipher);
        auto down = SessionFor(QString());
        TVyxTour wrongKey = p;
        wrongKey.Key = MakeParticipantKey(30);
        struct Case {
            const char* name;
            std::string bytes;  // empty: no file
            ClubSession* club;
            int code;
        };
        std::vector<Case> cases = {
            {"good", good, m_club.get(), kTourConfirmed},
            {"server down", good, down.get(), kTourNoAnswer},
            {"refused key", FormatParticipantFile(wrongKey, kClubGameId, s.ParticipantKey, s.Cipher), m_club.get(),
             kTourRefused},
            {"no file", "", m_club.get(), kTourNoFile},
            {"nine lines", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2), m_club.get(), kTourNoFile},
            {"another game", FormatParticipantFile(p, 25, s.ParticipantKey, s.Cipher), m_club.get(), kTourNoFile},
            {"another coding key", FormatParticipantFile(p, kClubGameId, s.ParticipantKey + 1, s.Cipher), m_club.get(),
             kTourNoFile},
        };
        // One changed byte in each of the first nine lines.
        std::size_t start = 0;
        for (int line = 0; line < 9; ++line) {
            std::string changed = good;
            changed[start] = changed[start] == 'A' ? 'B' : 'A';
            cases.push_back({"changed byte", changed, m_club.get(), kTourNoFile});
            start = good.find("\r\n", start) + 2;
        }
        for (const Case& c : cases) {
            QTemporaryDir folder;
            if (!c.bytes.empty()) {
                QFile f(folder.filePath(QStringLiteral("Korvel.wot")));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray::fromStdString(c.bytes));
            }
            const auto [code, record] = Check(*c.club, folder.path());
            QVERIFY2(code == c.code, c.name);
            if (code == kTourConfirmed) {
                QCOMPARE(record.Nick, p.Nick);
                QCOMPARE(record.Key, p.Key);
                QCOMPARE(record.GID, kClubGameId);
            } else {
                QVERIFY2(record.Nick.empty() && record.Key.empty(), c.name);
            }
            if (code == kTourNoFile) QVERIFY2(record == DefaultTourRecord(), c.name);
        }
    }
};

QTEST_MAIN(TourAccountTest)
#include "TourAccountTest.moc"
