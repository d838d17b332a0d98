// The club server as the game meets it: a real korvel-club process, every request of the catalogue built by
// the club library, and the club's rules on what it refuses.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QUrl>

#include "ClubServerFixture.h"
#include "club/FormBody.h"
#include "storage/InstallationSettings.h"

namespace korvel::club::test {
namespace {

using R = ClubRequest;

// participant() remembers each key as a secret, so TearDown checks that no stored key hash
// contains it.
const std::string kKeyAmber = "AbCdEfGhIjKlMnOpQrStUvWxYz1234";
const std::string kKeyJade = "ZyXwVuTsRqPoNmLkJiHgFeDcBa9876";

// Draws one plain colour in the requested format, so tests can vary size and format separately;
// e.g. Picture(201, 250, "JPEG") is a valid JPEG of the wrong width.
QByteArray Picture(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ClubServerTest : public ClubServerFixture {
protected:
    // Two members, amber (with a balance of `amberBalance`) and jade; amber logged in on m_client.
    void twoMembers(qint64 amberBalance) {
        createMember("amber", "secret1");
        createMember("jade", "secret2");
        // ChangeVyxs refuses a positive change to oneself, so starting money goes through the
        // credit command; a balance of 0 skips it.
        if (amberBalance > 0) {
            ASSERT_EQ(command({QStringLiteral("credit"), QStringLiteral("amber"), QString::number(amberBalance)}), 0);
        }
        // The login comes after both members exist, so m_client's session is amber's for the rest
        // of the test.
        login(*m_client, "amber", "secret1");
    }
    void participant(const std::string& nick, const std::string& key) {
        // Remembered before the call, so TearDown checks the key even if registration is refused.
        rememberSecret(key);
        ASSERT_EQ(m_client->call(R::CreateTourParticipant, {"24", nick, "1-001", "Ostal", "M", nick + "@a.org", key,
                                                            "01.02.2026", "5000", "99", "02.02.2026", "0", "0", "#"}),
                  "$1ok#");
    }
    // A request that must be refused without a trace.
    void expectRefused(R request, const std::vector<std::string>& values, const char* what) {
        SCOPED_TRACE(what);
        // A request answered "$no#" that still wrote a row or a file changes the fingerprint and
        // fails here.
        const QString before = fingerprint();
        EXPECT_EQ(m_client->call(request, values), "$no#");
        EXPECT_EQ(fingerprint(), before);
    }
};

TEST_F(ClubServerTest, AccountIsCreatedLoggedInAndKeepsItsProfileAndResults) {
    createMember("amber", "secret1");
    // "Amber" differs from the existing "amber" only in case, so creation answers "$is#".
    EXPECT_EQ(m_client->call(R::CreateUser, {"Amber", "other12", "Ostal", "Russia", "1-001", "M", "a@b.org",
                                             "01.02.2026", "xxx", "xxx", "xxx", "0", "0", "0"}),
              "$is#")
        << "nicks differing only in case are the same member";
    EXPECT_EQ(m_client->call(R::LoginUser, {"amber", "wrong", "0"}), "$no#");
    EXPECT_EQ(m_client->call(R::LoginUser, {"amber", "secret1", "0"}),
              "$Ostal Russia 1-001 M amber@club.org 01.02.2026 xxx xxx xxx 0 0 0$");
    EXPECT_EQ(m_client->call(R::ReadMemberCount, {"0"}), "$1#");
    // A fresh member's info is fourteen empty fields joined by thirteen '~'.
    EXPECT_EQ(m_client->call(R::ReadInfo, {"amber", "0"}), "$~~~~~~~~~~~~~$");

    // The profile keeps Cyrillic letters, spaces and the characters a raw form body must escape.
    std::vector<std::string> info = {"amber", "0", "Анна", "Ray", "Plays 100% & wins = fun + more", "12345"};
    // Makes sixteen values: the nick, "0" and fourteen profile fields, which match the fourteen
    // that ReadInfo returns.
    for (const char* field : {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"}) info.push_back(field);
    EXPECT_EQ(m_client->call(R::SaveInfo, info), "$1ok#");
    EXPECT_EQ(m_client->call(R::ReadInfo, {"amber", "0"}),
              "$Анна~Ray~Plays 100% & wins = fun + more~12345~f0~f1~f2~f3~f4~f5~f6~f7~f8~f9$");

    EXPECT_EQ(m_client->call(R::ReadGameRecord, {"amber", "secret1", "0"}), "$0 0 0 0 0 0 0 0 0 0 0 0 0 #$");
    // A rated game opens with a provisional loss, and its real result (a win) replaces it.
    EXPECT_EQ(m_client->call(R::SaveGameRecord, {"amber", "secret1", "-0.999", "0", "1", "0", "1", "0", "-1", "1", "0",
                                                 "1", "0", "-1", "0", "#"}),
              "$1ok#");
    EXPECT_EQ(m_client->call(R::SaveGameRecord, {"amber", "secret1", "1.001", "0", "1", "1", "0", "0", "1", "1", "1",
                                                 "0", "0", "1", "0", "#"}),
              "$1ok#");
    // The read-back equals the second save field for field, so the provisional loss leaves nothing
    // behind.
    EXPECT_EQ(m_client->call(R::ReadGameRecord, {"amber", "secret1", "0"}), "$1.001 0 1 1 0 0 1 1 1 0 0 1 0 #$");
    EXPECT_EQ(m_client->call(R::ReadGameRecord, {"amber", "wrong", "0"}), "$no#");
    // The place a rating would take: 1.001 ties amber's rating and gets place 1, while 0.5 falls
    // below her to place 2.
    EXPECT_EQ(m_client->call(R::ReadPlaceOfRating, {"1.001"}), "$1#");
    EXPECT_EQ(m_client->call(R::ReadPlaceOfRating, {"0.5"}), "$2#");
    EXPECT_EQ(m_client->call(R::ReadClubTopTen, {"0"}), "$1 amber Ostal Russia 1-001 M 1.001*");
    EXPECT_EQ(m_client->call(R::ReadVyxs, {"amber", "0"}), "$0#");

    // Results only as the game's rules make them.
    expectRefused(R::SaveGameRecord,
                  {"amber", "secret1", "2.003", "0", "3", "3", "0", "0", "3", "3", "3", "0", "0", "3", "0", "#"},
                  "two games at once");
    expectRefused(R::SaveGameRecord,
                  {"amber", "secret1", "9", "0", "2", "2", "0", "0", "2", "2", "2", "0", "0", "2", "0", "#"},
                  "a rating its results do not give");
    expectRefused(R::SaveGameRecord,
                  {"amber", "secret1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "#"},
                  "games taken back");
    expectRefused(R::SaveGameRecord,
                  {"amber", "wrong", "2.002", "0", "2", "2", "0", "0", "2", "2", "2", "0", "0", "2", "0", "#"},
                  "a wrong password");
}

TEST_F(ClubServerTest, CurrencyMovesOnlyAsTransfersFromTheLoggedInAccount) {
    twoMembers(100);
    EXPECT_EQ(m_client->call(R::ReadVyxs, {"amber", "0"}), "$100#");
    // The game's transfer: credit the other member, then debit its own nick.
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"jade", "0", "30"}), "$1ok#");
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "-30"}), "$1ok#");
    EXPECT_EQ(m_client->call(R::ReadVyxs, {"amber", "0"}), "$70#");
    auto jade = newClient();
    login(*jade, "jade", "secret2");
    EXPECT_EQ(jade->call(R::ReadVyxs, {"jade", "0"}), "$30#");

    // The pair is already complete, so a second -30 has no credit to match.
    expectRefused(R::ChangeVyxs, {"amber", "0", "-30"}, "a debit with no transfer");
    expectRefused(R::ChangeVyxs, {"amber", "0", "5"}, "a positive change to oneself");
    // Amber holds 70 after the transfer, so 71 exceeds her balance by one.
    expectRefused(R::ChangeVyxs, {"jade", "0", "71"}, "a transfer beyond the balance");
    expectRefused(R::ChangeVyxs, {"nobody", "0", "1"}, "a transfer to no member");
    expectRefused(R::ChangeVyxs, {"jade", "0", "-5"}, "a debit of another member");
    expectRefused(R::ReadVyxs, {"jade", "0"}, "another member's balance");
    auto stranger = newClient();
    // expectRefused always uses the logged-in m_client, so the stranger's requests are checked
    // with their own fingerprint.
    const QString before = fingerprint();
    EXPECT_EQ(stranger->call(R::ChangeVyxs, {"jade", "0", "10"}), "$no#") << "a change without login";
    EXPECT_EQ(stranger->call(R::ReadVyxs, {"amber", "0"}), "$no#");
    EXPECT_EQ(fingerprint(), before);

    QString output;
    // Exit code 2 and exactly one line of output, both for an unknown member and for a negative
    // amount.
    EXPECT_EQ(command({QStringLiteral("credit"), QStringLiteral("nobody"), QStringLiteral("5")}, &output), 2);
    EXPECT_EQ(output.count(QLatin1Char('\n')), 1) << output.toStdString();
    EXPECT_EQ(command({QStringLiteral("credit"), QStringLiteral("jade"), QStringLiteral("-5")}), 2);
    EXPECT_EQ(command({QStringLiteral("credit"), QStringLiteral("jade"), QStringLiteral("5")}, &output), 0);
    // Jade held 30 from the transfer, so crediting 5 reports balance 35.
    EXPECT_TRUE(output.contains(QLatin1String("balance 35"))) << output.toStdString();
}

TEST_F(ClubServerTest, WorldListsPlaceEntriesAndTheChatNumbersItsMessages) {
    // An empty list is an empty body, with no "$" framing.
    EXPECT_EQ(m_client->call(R::ReadWorldTopTen, {"24"}), "");
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, {"24", "Ivan", "Moscow", "1-001", "7", "M", "4.0", "#", "#"}), "$1#");
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, {"24", "Олег", "Тверь", "1-001", "9", "M", "4.0", "#", "#"}), "$1#");
    // The same entry again within two minutes is the first one, at its place now.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, {"24", "Ivan", "Moscow", "1-001", "7", "M", "4.0", "#", "#"}), "$2#");
    EXPECT_EQ(m_client->call(R::ReadWorldCount, {"24"}), "$2#");
    const std::string list = m_client->call(R::ReadWorldTopTen, {"24"});
    // Олег, with 9, comes first, so the "$2 " of the second entry follows his entry.
    EXPECT_NE(list.find(" 9 Олег 1-001 Тверь M 4.0 # #*$2 "), std::string::npos) << list;
    EXPECT_EQ(list.rfind("$1 ", 0), 0u) << list;
    const std::string own = m_client->call(R::ReadWorldOwn, {"24", "Ivan", "Moscow"});
    EXPECT_EQ(own.rfind("$2 ", 0), 0u) << own;
    EXPECT_NE(own.find(" 7 Ivan 1-001 Moscow M 4.0 # #*"), std::string::npos) << own;
    // Score 99 and a nick with a space are both refused by value checks.
    expectRefused(R::WriteWorldEntry, {"24", "Ivan", "Moscow", "1-001", "99", "M", "4.0", "#", "#"}, "score 99");
    expectRefused(R::WriteWorldEntry, {"24", "I van", "Moscow", "1-001", "7", "M", "4.0", "#", "#"},
                  "a nick with a space");

    // Chat: the club numbers the messages whatever number the client proposes; newest first.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, {"100", "Ivan", "Moscow", "1-001", "999", "M", "4.0",
                                                  "12:00_01.02.2026_Korvel", "Hello world & more"}),
              "$1#");
    EXPECT_EQ(m_client->call(R::WriteWorldEntry,
                             {"100", "Олег", "Тверь", "1-001", "1", "M", "4.0", "12:01_01.02.2026_Korvel", "Привет"}),
              "$1#");
    const std::string chat = m_client->call(R::ReadWorldTopTen, {"100"});
    EXPECT_NE(chat.find(" 2 Олег 1-001 Тверь M 4.0 12:01_01.02.2026_Korvel Привет*$2 "), std::string::npos) << chat;
    // Spaces and '&' come back as underscores: "Hello world & more" reads "Hello_world___more".
    EXPECT_NE(chat.find(" 1 Ivan 1-001 Moscow M 4.0 12:00_01.02.2026_Korvel Hello_world___more*"), std::string::npos)
        << chat;
}

TEST_F(ClubServerTest, ClubSeriesEntryNeedsTheLoginAndPaysItsBonusOnce) {
    twoMembers(0);
    // kSevenWins has seven wins, two losses and one draw, a score of 5, which is the score the
    // entries below claim.
    playSeries(*m_client, "amber", "secret1", kSevenWins);
    auto stranger = newClient();
    const QString before = fingerprint();
    EXPECT_EQ(stranger->call(R::WriteWorldEntry, {"324", "amber", "Ostal", "Russia", "5", "M", "4.0", "#", "#"}),
              "$no#")
        << "a list-324 entry without login";
    // Amber is logged in, yet an entry under jade's nick is still refused.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, {"324", "jade", "Ostal", "Russia", "5", "M", "4.0", "#", "#"}), "$no#")
        << "a list-324 entry for another nick";
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, {"324", "amber", "Ostal", "Russia", "5", "M", "4.0", "#", "#"}),
              "$1#");
    // Amber is alone in list 324, so she holds place 1 and the place bonus is 25; 10, the bonus
    // for places 2 to 10, is refused.
    expectRefused(R::ChangeVyxs, {"amber", "0", "10"}, "a bonus not matching the place");
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "25"}), "$1ok#");
    // After the first claim the series counts as bonus_paid, so TearDown's bonus check expects
    // exactly 25.
    expectRefused(R::ChangeVyxs, {"amber", "0", "25"}, "a bonus claimed twice");
    // Amber started at 0, so her whole balance is the one bonus.
    EXPECT_EQ(m_client->call(R::ReadVyxs, {"amber", "0"}), "$25#");
}

TEST_F(ClubServerTest, StatisticsCountLaunchesLikesAndGameCounters) {
    EXPECT_EQ(m_client->call(R::ReadStats, {"24"}), "$0 0 0 # 0 0 0 0 0 0 0 0 0 0 0 0 0 #*");
    EXPECT_EQ(m_client->call(R::CountLaunch, {"24", "1", "1"}), "$1ok#");
    EXPECT_EQ(m_client->call(R::CountLaunch, {"24", "1", "0"}), "$1ok#");
    EXPECT_EQ(m_client->call(R::SendLike, {"24", "1", "Ivan"}), "$1ok#");
    EXPECT_EQ(m_client->call(R::SendGameCounters, {"24", "1", "1", "0", "0", "1", "0", "0", "0", "0", "0", "0", "2"}),
              "$1ok#");
    // The two CountLaunch calls give the leading 2, and the liked nick Ivan appears as the fourth
    // field.
    EXPECT_EQ(m_client->call(R::ReadStats, {"24"}), "$2 1 1 Ivan 1 1 0 0 1 0 0 0 0 0 0 2 0 #*");
    expectRefused(R::CountLaunch, {"24", "50", "1"}, "fifty launches at once");
    expectRefused(R::SendGameCounters, {"24", "1", "1", "0", "0", "1", "0", "0", "0", "0", "0", "0", "-4"},
                  "a negative counter");
}

TEST_F(ClubServerTest, TournamentParticipantsTablesAndRatings) {
    participant("amber", kKeyAmber);
    participant("jade", kKeyJade);
    // "Amber" is the same nick as "amber", whatever key is sent.
    expectRefused(
        R::CreateTourParticipant,
        {"24", "Amber", "1-001", "Ostal", "M", "x@a.org", kKeyJade, "01.02.2026", "1000", "0", "#", "0", "0", "#"},
        "a nick already registered");
    // Every participant starts at 1000 with no games, whatever the client sent.
    EXPECT_EQ(m_client->call(R::ReadTourParticipant, {"24", "amber", kKeyAmber}),
              "$01.02.2026 1000 0 00.00.0000 0 0 #*");
    expectRefused(R::ReadTourParticipant, {"24", "amber", kKeyJade}, "a wrong participant key");
    // The first update gives game count 1. Below, count 2 with a jump of 500 is refused, and count
    // 3 is refused for skipping a game.
    EXPECT_EQ(m_client->call(R::UpdateTourRating, {"24", "amber", kKeyAmber, "985.5", "1", "03.02.2026"}), "$1ok#");
    expectRefused(R::UpdateTourRating, {"24", "amber", kKeyAmber, "1485.5", "2", "04.02.2026"}, "a rating jump of 500");
    expectRefused(R::UpdateTourRating, {"24", "amber", kKeyAmber, "990", "3", "04.02.2026"}, "two games at once");
    expectRefused(R::UpdateTourRating, {"24", "amber", kKeyJade, "990", "2", "04.02.2026"}, "another's key");

    // A table shows the rating the club keeps.
    EXPECT_EQ(m_client->call(R::CreateTourTable, {"24", "amber", "3000", "10.0.0.5", "2000", kKeyAmber, "0", "0", "#"}),
              "$1ok#");
    expectRefused(R::CreateTourTable, {"24", "jade", "1000", "10.0.0.6", "2001", kKeyAmber, "0", "0", "#"},
                  "a table with another nick's key");
    // A line break in the address is refused even though jade's own key is sent.
    expectRefused(R::CreateTourTable, {"24", "jade", "1000", "10.0.0.6\n", "2001", kKeyJade, "0", "0", "#"},
                  "an address with a line break");
    EXPECT_EQ(m_client->call(R::ReadTourTables, {"24"}), "$1 amber 985.5 10.0.0.5 2000*");
    // Jade's 1000 ranks above amber's 985.5, so amber is second.
    EXPECT_EQ(m_client->call(R::ReadTourPlace, {"24", "amber", kKeyAmber}), "$2#");
    EXPECT_EQ(m_client->call(R::ReadTourPlace, {"24", "amber", kKeyJade}), "$no#");
    EXPECT_EQ(m_client->call(R::ReadTourTopTen, {"24"}),
              "$1 jade 1-001 Ostal M 1000 0*$2 amber 1-001 Ostal M 985.5 1*");
    EXPECT_EQ(m_client->call(R::ReadTourPlayerCount, {"24"}), "$2#");
    expectRefused(R::RemoveTourTable, {"24", "amber", kKeyJade}, "removing a table with another's key");
    EXPECT_EQ(m_client->call(R::RemoveTourTable, {"24", "amber", kKeyAmber}), "$1ok#");
    // Once the only table is removed, the list is an empty body.
    EXPECT_EQ(m_client->call(R::ReadTourTables, {"24"}), "");
}

TEST_F(ClubServerTest, PhotoIsTakenOnlyFromTheLoggedInMemberAsAJpegOf200By250) {
    createMember("amber", "secret1");
    const QByteArray photo = Picture(200, 250, "JPEG");
    // The same valid photo is refused before login and accepted at the end, so only the login
    // differs.
    EXPECT_EQ(m_client->upload("amber.jpg", photo).body, "$no#") << "without login";
    login(*m_client, "amber", "secret1");

    struct Bad {
        const char* what;
        QByteArray name;
        QByteArray data;
    };
    // Each case differs from the accepted upload in one respect: name, format, size, byte count or
    // content.
    const Bad bad[] = {
        {"a path in the name", "../x.jpg", photo},
        {"another member's name", "jade.jpg", photo},
        {"a PNG", "amber.jpg", Picture(200, 250, "PNG")},
        {"201 x 250", "amber.jpg", Picture(201, 250, "JPEG")},
        {"2 MB", "amber.jpg", photo + QByteArray(2 * 1024 * 1024, '\0')},
        {"not a picture", "amber.jpg", QByteArray("\xFF\xD8\xFF garbage")},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        const QString before = fingerprint();
        EXPECT_EQ(m_client->upload(b.name, b.data).body, "$no#");
        EXPECT_EQ(fingerprint(), before);
    }
    // The "../x.jpg" name must not have written a file outside the photos folder.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("x.jpg"))));

    const HttpReply uploaded = m_client->upload("amber.jpg", photo);
    EXPECT_TRUE(uploaded.body.contains("Ok")) << uploaded.body.toStdString();
    const HttpReply fetched =
        m_client->get(ClubClient::scriptPath(ClubScript::PhotoFolder) + QStringLiteral("amber.jpg"));
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.contentType, "image/jpeg");
    // The fetched bytes equal the uploaded ones exactly.
    EXPECT_EQ(fetched.body, photo);
    EXPECT_EQ(m_client->get(ClubClient::scriptPath(ClubScript::PhotoFolder) + QStringLiteral("jade.jpg")).status, 404);
    // An escaped slash does not reach the database file next to the photos folder.
    EXPECT_EQ(m_client->get(QStringLiteral("/club/photos/..%2Fclub.sqlite")).status, 404);
}

TEST_F(ClubServerTest, MalformedBodiesAreAnsweredNoAndChangeNothing) {
    twoMembers(10);
    const RequestLayout& create = m_catalogue.layout(R::CreateUser);
    // A valid body built by the client library; every case below is a copy of it with one change.
    const auto good = BuildRequestBody(create, {"ruby", "secret3", "Ostal", "Russia", "1-001", "M", "r@b.org",
                                                "01.02.2026", "xxx", "xxx", "xxx", "0", "0", "0"});
    ASSERT_TRUE(good.ok());
    const QByteArray body = QByteArray::fromStdString(*good);
    // withCity relies on this exact substring; without it replace() would leave the body
    // unchanged.
    ASSERT_TRUE(body.contains("city=Ostal&"));
    const auto withCity = [&](const QByteArray& city) {
        return QByteArray(body).replace("city=Ostal&", "city=" + city + "&");
    };
    struct Case {
        const char* what;
        ClubScript script;
        QByteArray body;
    };
    const Case cases[] = {
        {"a missing field", ClubScript::Accounts, "nick=amber&pw=secret1"},
        {"a duplicate field", ClubScript::Accounts, "nick=amber&nick=amber&pw=secret1&label0=0"},
        {"an unknown field", ClubScript::Accounts, "nick=amber&pw=secret1&label9=0"},
        {"a request of another script", ClubScript::World, "label1=0"},
        {"a 1 MB body", ClubScript::Accounts, "label1=0&x=" + QByteArray(1024 * 1024, 'a')},
        {"a bare %", ClubScript::Accounts, withCity("Os%tal")},
        {"& inside a value", ClubScript::Accounts, withCity("Os&tal")},
        {"a control character", ClubScript::Accounts, withCity("Os\x01tal")},
        {"an escaped control character", ClubScript::Accounts, withCity("Os%0Atal")},
        {"an empty body", ClubScript::Stats, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = fingerprint();
        EXPECT_EQ(m_client->post(c.script, c.body), "$no#");
        EXPECT_EQ(fingerprint(), before);
    }
    // The untouched body still succeeds after all cases, so each refusal comes from its single
    // change and not from the base body.
    EXPECT_EQ(m_client->post(ClubScript::Accounts, body), "$1ok#") << "the body the cases were made from";

    expectRefused(R::CreateUser,
                  {"opal", "secret4", "Ostal", "Russia", "1-001", "M", "o@b.org", "01.02.2026", "xxx", "xxx", "xxx",
                   "1000000", "0", "0"},
                  "R04=1000000 in CreateUser");
    // A one-character nick is refused even though the other values are the same as in a valid
    // creation.
    expectRefused(
        R::CreateUser,
        {"o", "secret4", "Ostal", "Russia", "1-001", "M", "o@b.org", "01.02.2026", "xxx", "xxx", "xxx", "0", "0", "0"},
        "a nick of one character");
    // Sixteen values, the count SaveInfo takes, under jade's nick while amber is logged in.
    std::vector<std::string> info = {"jade", "0"};
    info.resize(16, "x");
    expectRefused(R::SaveInfo, info, "SaveInfo for another nick");
}

TEST_F(ClubServerTest, EndpointDirectoryIsCodedWithTheGivenKeysAndFollowsThePauses) {
    InstallationSettings settings = DefaultInstallationSettings();
    // Chosen keys, so the test can decode the directory with the same values the server got.
    settings.AddressKey = 111;
    settings.ClubKey = 222;
    settings.Cipher = {333, 444};
    settings.WorldScriptCoded.clear();
    settings.StatsScriptCoded.clear();
    settings.AccountsScriptCoded.clear();
    const QString ini = m_dir.filePath(QStringLiteral("Korvel.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(FormatInstallationSettings(settings)));
    }
    // The server reads its settings from the file just written in place of the defaults.
    restart({QStringLiteral("--settings"), ini});
    const auto directory = [&] { return m_client->get(QStringLiteral("/club/endpoints.txt")).body.toStdString(); };
    // The lookup the game makes: the value runs from one character after the name to the next "#".
    const auto value = [](const std::string& text, const std::string& key) {
        const auto at = text.find(key);
        if (at == std::string::npos) return std::string();
        const auto end = text.find('#', at + key.size() + 1);
        return end == std::string::npos ? std::string() : text.substr(at + key.size() + 1, end - at - key.size() - 1);
    };
    const std::string base = m_server.baseUrl().toStdString() + "/club/";
    std::string text = directory();
    // The world and stats paths decode with AddressKey 111, the accounts path with ClubKey 222.
    EXPECT_EQ(DecodeWithKey(value(text, "WTGamesPatt"), 111, settings), base + "world");
    EXPECT_EQ(DecodeWithKey(value(text, "StatPath"), 111, settings), base + "stats");
    EXPECT_EQ(DecodeWithKey(value(text, "AccPath"), 222, settings), base + "accounts");
    // Nothing is paused yet, so the directory names no pause.
    EXPECT_EQ(text.find("Pause"), std::string::npos);

    QString output;
    EXPECT_EQ(command({QStringLiteral("pause"), QStringLiteral("world"), QStringLiteral("on")}, &output), 0);
    EXPECT_EQ(output, QStringLiteral("world paused\n"));
    EXPECT_EQ(command({QStringLiteral("pause"), QStringLiteral("chat"), QStringLiteral("on")}), 0);
    text = directory();
    EXPECT_NE(text.find("WTGamesPause"), std::string::npos);
    EXPECT_NE(text.find("CTGamesPause"), std::string::npos);
    // A world entry is refused while the world is paused.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, {"24", "Ivan", "Moscow", "1-001", "7", "M", "4.0", "#", "#"}), "$no#");
    EXPECT_EQ(command({QStringLiteral("pause"), QStringLiteral("world"), QStringLiteral("off")}), 0);
    text = directory();
    // Unpausing the world leaves the chat's pause in place.
    EXPECT_EQ(text.find("WTGamesPause"), std::string::npos);
    EXPECT_NE(text.find("CTGamesPause"), std::string::npos);
    // An unknown target gives exit code 2 and a single line of output.
    EXPECT_EQ(command({QStringLiteral("pause"), QStringLiteral("moon"), QStringLiteral("on")}, &output), 2);
    EXPECT_EQ(output.count(QLatin1Char('\n')), 1);

    // Keeps only the path of a default address, so the request goes to this test server.
    const auto path = [](std::string_view address) {
        return QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))).path();
    };
    EXPECT_EQ(m_client->get(path(DefaultAddresses::PublicAddress)).body, "127.0.0.1\r\n");
    // The amount is appended to the top-up page's path.
    const HttpReply topUp = m_client->get(path(DefaultAddresses::TopUpPage) + QStringLiteral("100"));
    EXPECT_EQ(topUp.status, 200);
    EXPECT_TRUE(topUp.body.contains("credited to the account within 24 hours"));
    EXPECT_EQ(m_client->get(path(DefaultAddresses::ClubSite)).status, 200);
    EXPECT_EQ(m_client->get(path(DefaultAddresses::RouterHelp)).status, 200);
    const HttpReply help = m_client->get(path(DefaultAddresses::HelpPage));
    EXPECT_EQ(help.status, 200);
    EXPECT_TRUE(help.body.contains("Russian draughts"));
    EXPECT_EQ(m_client->get(QStringLiteral("/club/nothing")).status, 404);
}

TEST_F(ClubServerTest, TwoServerProcessesShareSessionsAndNeverOverspend) {
    twoMembers(100);
    // A second process on the same database; its sessions and balances must agree with the first.
    auto other = startAnother();
    ASSERT_NE(other->port(), 0);
    ClubClient throughOther(other->baseUrl(), m_catalogue);
    // Sends the first server's cookies, so the read below succeeds only if sessions live in the
    // shared database.
    throughOther.shareCookiesFrom(*m_client, m_server.baseUrl());
    EXPECT_EQ(throughOther.call(R::ReadVyxs, {"amber", "0"}), "$100#") << "a login made through the first server";

    QByteArray cookie;
    for (const auto& c : m_client->cookies()->cookiesForUrl(QUrl(m_server.baseUrl() + QStringLiteral("/club/"))))
        if (c.name() == "korvel_session") cookie = c.value();
    ASSERT_FALSE(cookie.isEmpty());
    const auto transfer = BuildRequestBody(m_catalogue.layout(R::ChangeVyxs), {"jade", "0", "30"});
    ASSERT_TRUE(transfer.ok());
    std::vector<FormPost> posts;
    // Twelve transfers of 30 alternate between the two servers and are sent at once; 100 Vyxs
    // cover three (90), leaving 10.
    for (int i = 0; i < 12; ++i)
        posts.emplace_back(
            (i % 2 ? other->baseUrl() : m_server.baseUrl()) + ClubClient::scriptPath(ClubScript::Accounts), cookie,
            QByteArray::fromStdString(*transfer));
    const auto answers = PostAtOnce(posts);
    int done = 0;
    for (const std::string& answer : answers) {
        EXPECT_TRUE(answer == "$1ok#" || answer == "$no#") << answer;
        done += answer == "$1ok#";
    }
    EXPECT_EQ(done, 3) << "100 Vyxs pay three transfers of 30";
    EXPECT_EQ(m_client->call(R::ReadVyxs, {"amber", "0"}), "$10#");
    other->stop();
}

TEST_F(ClubServerTest, WritersWithoutLoginAreRateLimitedPerAddress) {
    // Three writes per address are allowed; the fourth within a minute is refused.
    restart({QStringLiteral("--rate-limit"), QStringLiteral("3")});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_client->call(R::CountLaunch, {"24", "1", "0"}), "$1ok#");
    expectRefused(R::CountLaunch, {"24", "1", "0"}, "the fourth launch within a minute");
    // The leading 3 shows that exactly the three accepted launches were counted.
    EXPECT_EQ(m_client->call(R::ReadStats, {"24"}).rfind("$3 0 ", 0), 0u) << "reading is not limited";
}

}  // namespace
}  // namespace korvel::club::test
