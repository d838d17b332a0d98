// The club's rules on what members may claim, against a real korvel-club process: Vyxs come only from the
// bonus of a series of ten rated games the club saw played, nobody posts under a member's nick without his
// session, claimed results and tournament ratings are bounded, crossed transfers all go through, and every
// length limit counts characters.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QUrl>

#include "ClubServerFixture.h"
#include "ClubService.h"
#include "club/ClubRating.h"
#include "club/ClubRecords.h"
#include "club/FormBody.h"
#include "club/RequestValues.h"
#include "club/WireNumbers.h"

namespace korvel::club::test {
namespace {

using R = ClubRequest;

// Thirty-character tournament keys, one for each participant these tests create.
const std::string kKeyAmber = "AbCdEfGhIjKlMnOpQrStUvWxYz1234";
const std::string kKeyJade = "ZyXwVuTsRqPoNmLkJiHgFeDcBa9876";

// Adds helpers for list-324 series entries, tournament participants, tournament ratings and raw
// balances.
class ClubRulesTest : public ClubServerFixture {
protected:
    // List 324, country "Russia" and the score as text. The list id and the score are what the
    // rules below vary.
    std::vector<std::string> seriesEntry(const std::string& nick, int score, const std::string& city = "Ostal") {
        return {"324", nick, city, "Russia", std::to_string(score), "M", "4.0", "#", "#"};
    }

    // ASSERT_EQ in a void helper only returns from the helper. A failed create is recorded, but
    // the calling test keeps running.
    void participant(const std::string& nick, const std::string& key, const std::string& city = "Ostal") {
        rememberSecret(key);
        ASSERT_EQ(m_client->call(R::CreateTourParticipant, {"24", nick, "1-001", city, "M", "p@a.org", key,
                                                            "01.02.2026", "1000", "0", "#", "0", "0", "#"}),
                  "$1ok#");
    }
    // Reads the participant against a default base and returns its Rating, whatever the read
    // produced.
    double tourRating(const std::string& nick, const std::string& key) {
        TVyxTour base;
        return ReadTourParticipantAnswer(m_client->call(R::ReadTourParticipant, {"24", nick, key}), base).record.Rating;
    }

    // Returns the raw answer, such as "$25#", so checks compare it whole.
    std::string balance(ClubClient& c, const std::string& nick) { return c.call(R::ReadVyxs, {nick, "0"}); }
};

// Seven wins, two losses and a draw score 7 - 2 = 5, so a win counts +1, a loss -1 and a draw 0.
// kTwoWins' 2 - 4 = -2 agrees.
const std::vector<GameEnd> kSevenWins = {Won, Won, Lost, Won, Won, Drawn, Won, Won, Lost, Won};        // score 5
const std::vector<GameEnd> kAllWins(10, Won);                                                          // score 10
const std::vector<GameEnd> kTwoWins = {Won, Lost, Lost, Won, Lost, Drawn, Lost, Drawn, Drawn, Drawn};  // -2

// Forty world entries and eighty bonus claims with no series behind them must each be refused and
// leave the database as it was.
TEST_F(ClubRulesTest, ListEntriesAndBonusClaimsWithoutAPlayedSeriesMintNothing) {
    createMember("amber", "secret1");
    // The admin command credits 10 so that the balance check below has a non-zero base.
    ASSERT_EQ(command({QStringLiteral("credit"), QStringLiteral("amber"), QStringLiteral("10")}), 0);
    login(*m_client, "amber", "secret1");
    // A fingerprint taken before the attempts, compared after them, shows that no refused request
    // wrote anything.
    const QString before = fingerprint();
    const char* const cities[] = {"Ostal", "Venn", "Lyon", "Brno", "Riga", "Oslo", "Kyiv", "Baku", "Rome", "Nice"};
    // Four list ids, 324 among them, each tried from ten cities.
    for (const char* list : {"300", "324", "325", "399"}) {
        for (const char* city : cities) {
            SCOPED_TRACE(std::string(list) + " " + city);
            std::vector<std::string> entry = seriesEntry("amber", 10, city);
            entry[0] = list;
            EXPECT_EQ(m_client->call(R::WriteWorldEntry, entry), "$no#");
            EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "25"}), "$no#");
            EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "10"}), "$no#");
        }
    }
    EXPECT_EQ(balance(*m_client, "amber"), "$10#");
    EXPECT_EQ(fingerprint(), before);

    // With a series played, only its real score enters, and only its place's bonus is paid.
    playSeries(*m_client, "amber", "secret1", kTwoWins);
    // Score 10 is refused because the series played made -2.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", 10)), "$no#")
        << "a score the series did not make";
    std::vector<std::string> otherList = seriesEntry("amber", -2);
    // List 325 is refused even with the right score.
    otherList[0] = "325";
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, otherList), "$no#") << "another game's list";
    // "$1#" is the entry's place, which here is first.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", -2)), "$1#");
    // A bonus of 1000 is refused. 25 is accepted below, so 25 is place 1's bonus.
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "1000"}), "$no#");
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "25"}), "$1ok#");
    // Ten more claims of the same bonus are all refused.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "25"}), "$no#");
    // The credited 10 plus one 25 bonus makes 35.
    EXPECT_EQ(balance(*m_client, "amber"), "$35#");
}

TEST_F(ClubRulesTest, ADatabaseOfAnEarlierVersionIsUpgradedAndKeepsEachMembersLatestEntry) {
    createMember("amber", "secret1");
    {
        // The club as an earlier version left it: no series, no game times, and one member's fake entries
        // stacked in the club accounts' list.
        auto db = ClubDatabase::Open(m_dbLocation);
        ASSERT_TRUE(db.ok()) << db.error();
        // Drops the series table and the game-time columns to recreate the older schema the
        // upgrade must handle.
        for (const char* statement :
             {"DROP TABLE club_series", "ALTER TABLE game_records DROP COLUMN game_at",
              "ALTER TABLE game_records DROP COLUMN game_open", "ALTER TABLE participants DROP COLUMN game_base",
              "ALTER TABLE participants DROP COLUMN game_at", "ALTER TABLE participants DROP COLUMN game_partner"})
            ASSERT_TRUE((*db)->run(QString::fromLatin1(statement))) << statement;
        // Ten list-324 rows for amber, cities City0 to City9 with scores 10 down to 1, each with
        // at 0.
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE((*db)->run(QStringLiteral("INSERT INTO world_entries (gid, nick, city, country, score, r7, r8, "
                                                  "r9, r10, at, member) VALUES (324, 'amber', ?, 'Russia', ?, 'M', "
                                                  "'4.0', '#', '#', 0, 'amber')"),
                                   {QStringLiteral("City%1").arg(i), 10 - i}));
    }
    // The restart runs against the altered database.
    restart({});
    // One row per member survives.
    EXPECT_EQ(m_client->call(R::ReadWorldCount, {"324"}), "$1#");
    // The row kept is the last inserted, i = 9: City9 with score 10 - 9 = 1, in place 1.
    EXPECT_NE(m_client->call(R::ReadWorldTopTen, {"324"}).find(" 1 amber Russia City9 M"), std::string::npos);
    login(*m_client, "amber", "secret1");
    // After the upgrade, a played series still earns an entry and a place-1 bonus.
    playSeries(*m_client, "amber", "secret1", kSevenWins);
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", 5)), "$1#");
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "25"}), "$1ok#");
    EXPECT_EQ(m_client->call(R::ReadWorldCount, {"324"}), "$1#");
}

TEST_F(ClubRulesTest, ASeriesOfTenRatedGamesEarnsItsPlacesBonusOnceAndALaterEntryReplacesTheFirst) {
    createMember("amber", "secret1");
    createMember("jade", "secret2");
    login(*m_client, "amber", "secret1");
    auto jade = newClient();
    login(*jade, "jade", "secret2");
    auto stranger = newClient();

    playSeries(*m_client, "amber", "secret1", kSevenWins);
    // The series' score of 5 becomes amber's best.
    EXPECT_EQ(record(*m_client, "amber", "secret1").Best, 5) << "the series' score is amber's best";
    {
        // None of the three refused writes below may change the database.
        const QString before = fingerprint();
        EXPECT_EQ(stranger->call(R::WriteWorldEntry, seriesEntry("amber", 5)), "$no#") << "without login";
        EXPECT_EQ(jade->call(R::WriteWorldEntry, seriesEntry("amber", 5)), "$no#") << "for another member";
        EXPECT_EQ(jade->call(R::WriteWorldEntry, seriesEntry("jade", 5)), "$no#") << "jade has played no series";
        EXPECT_EQ(fingerprint(), before);
    }
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", 5)), "$1#");
    // The same entry again answers the same place instead of being refused.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", 5)), "$1#") << "a repeated request";
    // 10 is not place 1's bonus.
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "10"}), "$no#") << "a bonus not matching the place";
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "25"}), "$1ok#");
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "25"}), "$no#") << "a bonus claimed twice";
    EXPECT_EQ(balance(*m_client, "amber"), "$25#");

    // A better series takes place 1; amber's stays and is now second.
    playSeries(*jade, "jade", "secret2", kAllWins);
    // jade's 10 beats amber's 5, so jade takes place 1 and her 25 bonus is paid.
    EXPECT_EQ(jade->call(R::WriteWorldEntry, seriesEntry("jade", 10)), "$1#");
    EXPECT_EQ(jade->call(R::ChangeVyxs, {"jade", "0", "25"}), "$1ok#");

    // amber's next series replaces her entry: one row per member, at the place the new score earns.
    playSeries(*m_client, "amber", "secret1", kTwoWins);
    EXPECT_EQ(record(*m_client, "amber", "secret1").Best, 5) << "a weaker series leaves the best";
    // -2 ranks below jade's 10, so amber's replacing entry stands second, and place 2 pays 10.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", -2)), "$2#");
    EXPECT_EQ(m_client->call(R::ChangeVyxs, {"amber", "0", "10"}), "$1ok#");
    // Still two rows: the new entry replaced amber's first.
    EXPECT_EQ(m_client->call(R::ReadWorldCount, {"324"}), "$2#");
    const std::string list = m_client->call(R::ReadWorldTopTen, {"324"});
    EXPECT_NE(list.find(" 10 jade Russia Ostal M 4.0 # #*"), std::string::npos) << list;
    EXPECT_NE(list.find(" -2 amber Russia Ostal M 4.0 # #*"), std::string::npos) << list;
    // amber's score-5 row is gone from the list.
    EXPECT_EQ(list.find(" 5 amber"), std::string::npos) << list;
    // 25 from the first series plus 10 from the second makes 35.
    EXPECT_EQ(balance(*m_client, "amber"), "$35#");
    EXPECT_EQ(balance(*jade, "jade"), "$25#");
}

// The series score must come from the tenth game's real result and not from the loss saved at its
// start.
TEST_F(ClubRulesTest, TheTenthGamesRealResultMakesTheSeriesScore) {
    createMember("amber", "secret1");
    login(*m_client, "amber", "secret1");
    // Nine games scoring 4; the tenth is played below.
    for (GameEnd end : std::vector<GameEnd>(kSevenWins.begin(), kSevenWins.end() - 1)) {
        ASSERT_EQ(playRated(*m_client, "amber", "secret1", end),
                  std::make_pair(std::string("$1ok#"), std::string("$1ok#")));
        // Each game waits out the shortest game time, or the next result would be refused.
        passTime(ClubService::kMinimumGameSeconds);
    }
    // The tenth game begins: until its result comes, the series counts it lost (score 3).
    const TVyxGame before = record(*m_client, "amber", "secret1");
    ASSERT_EQ(before.KonL, 9);
    ASSERT_EQ(before.ScoL, 4);
    // The tenth game is saved as a loss first, so the series stands at 4 - 1 = 3 until its result
    // comes.
    ASSERT_EQ(m_client->call(R::SaveGameRecord, SaveGameRecordValues("amber", "secret1", WithProvisionalLoss(before))),
              "$1ok#");
    // The slot gains one won game in both totals and the series, which takes the series score to
    // 5.
    TPlayerSlot slot = GameToSlot("amber", before);
    slot.Games += 1;
    slot.Wins += 1;
    slot.Score += 1;
    slot.SeriesGames += 1;
    slot.SeriesWins += 1;
    slot.SeriesScore += 1;
    TVyxGame cheat = WithSlotResult(before, slot);
    cheat.Best = 9;
    // The same result with Best raised to 9 is refused.
    EXPECT_EQ(m_client->call(R::SaveGameRecord, SaveGameRecordValues("amber", "secret1", cheat)), "$no#")
        << "a best the series did not make";
    ASSERT_EQ(m_client->call(R::SaveGameRecord, SaveGameRecordValues("amber", "secret1", WithSlotResult(before, slot))),
              "$1ok#");
    // 3 was only provisional. The real result makes 5.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", 3)), "$no#") << "the provisional score";
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, seriesEntry("amber", 5)), "$1#");
}

// Without a session, no nick that matches a member in any letter case may post to chat or a world
// list. With amber's session, only her own nick may.
TEST_F(ClubRulesTest, ChatAndWorldListsTakeAMembersNickOnlyWithHisSession) {
    createMember("amber", "secret1");
    createMember("jade", "secret2");
    auto stranger = newClient();
    // List 100 takes a time text and a message in its last two fields.
    const auto chat = [](const std::string& nick, const std::string& text) {
        return std::vector<std::string>{"100", nick, "Ostal", "1-001", "1", "M", "4.0", "12:00_01.02.2026_Korvel",
                                        text};
    };
    const auto world = [](const std::string& nick) {
        return std::vector<std::string>{"24", nick, "Ostal", "1-001", "3", "M", "4.0", "#", "#"};
    };
    const QString before = fingerprint();
    // Each letter-case form of the member's nick is refused from a client with no login.
    for (const std::string nick : {"amber", "AMBER", "Amber"}) {
        SCOPED_TRACE(nick);
        EXPECT_EQ(stranger->call(R::WriteWorldEntry, chat(nick, "I_resign_from_the_club")), "$no#");
        EXPECT_EQ(stranger->call(R::WriteWorldEntry, world(nick)), "$no#");
        std::vector<std::string> android = world(nick);
        // List 124 is refused like list 24.
        android[0] = "124";
        EXPECT_EQ(stranger->call(R::WriteWorldEntry, android), "$no#");
    }
    EXPECT_EQ(fingerprint(), before);

    login(*m_client, "amber", "secret1");
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, chat("jade", "I_resign")), "$no#") << "another member's nick";
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, chat("amber", "Hello")), "$1#");
    // "Amber" passes under amber's session, and the board keeps the case it was written in.
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, chat("Amber", "Hello_again")), "$1#") << "nicks compare as logins do";
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, world("amber")), "$1#");
    // A passport that is no member's needs no account.
    EXPECT_EQ(stranger->call(R::WriteWorldEntry, chat("Ivan", "Hi")), "$1#");
    // Ivan's world entry lands on list 24 behind amber's, so its place is 2.
    EXPECT_EQ(stranger->call(R::WriteWorldEntry, world("Ivan")), "$2#");
    const std::string board = stranger->call(R::ReadWorldTopTen, {"100"});
    EXPECT_NE(board.find(" 3 Ivan 1-001 Ostal M 4.0 12:00_01.02.2026_Korvel Hi*"), std::string::npos) << board;
    EXPECT_NE(board.find(" 2 Amber 1-001 Ostal M 4.0 12:00_01.02.2026_Korvel Hello_again*"), std::string::npos)
        << board;
}

TEST_F(ClubRulesTest, ClaimedResultsComeOneGameAtATime) {
    createMember("amber", "secret1");
    int accepted = 0;
    // Thirty wins claimed back to back with no time between them. Only the first is accepted.
    for (int i = 0; i < 30; ++i) {
        const auto answers = playRated(*m_client, "amber", "secret1", Won);
        // The comparison counts as 1 when the answer is "$1ok#".
        accepted += answers.first == "$1ok#";
    }
    EXPECT_EQ(accepted, 1) << "thirty claimed wins in a row";
    TVyxGame now = record(*m_client, "amber", "secret1");
    EXPECT_EQ(now.Kon, 1);
    EXPECT_EQ(now.Win, 1);

    // Neither the game's result nor an older game can be changed again.
    TVyxGame again = now;
    again.Win = 0;
    again.Nih = 1;
    again.Sco = 0;
    again.WinL = 0;
    again.NihL = 1;
    again.ScoL = 0;
    again.Rating = RoundRating3(RatingOf(again));
    EXPECT_EQ(m_client->call(R::SaveGameRecord, SaveGameRecordValues("amber", "secret1", again)), "$no#");
    // After the shortest game time a new game may start, and it is claimed as a loss.
    passTime(ClubService::kMinimumGameSeconds);
    EXPECT_EQ(playRated(*m_client, "amber", "secret1", Lost).first, "$1ok#");
    TVyxGame lostOne = record(*m_client, "amber", "secret1");
    // Replaces the loss with a win: Won and WonL drop by one, Win and WinL rise by one, and Sco
    // and ScoL rise by 2, from -1 to +1.
    TVyxGame turned = lostOne;  // the lost game replaced, then turned into a win afterwards
    turned.Won -= 1;
    turned.Win += 1;
    turned.Sco += 2;
    turned.WonL -= 1;
    turned.WinL += 1;
    turned.ScoL += 2;
    turned.Rating = RoundRating3(RatingOf(turned));
    EXPECT_EQ(m_client->call(R::SaveGameRecord, SaveGameRecordValues("amber", "secret1", turned)), "$no#");
    // Resending the exact record already stored is accepted.
    EXPECT_EQ(m_client->call(R::SaveGameRecord, SaveGameRecordValues("amber", "secret1", lostOne)), "$1ok#")
        << "the same save again";
    // A game begins only as a loss.
    passTime(ClubService::kMinimumGameSeconds);
    // A new game that starts as a win, with no loss saved first, is refused.
    TVyxGame won = lostOne;
    won.Kon += 1;
    won.Win += 1;
    won.Sco += 1;
    won.KonL += 1;
    won.WinL += 1;
    won.ScoL += 1;
    won.Rating = RoundRating3(RatingOf(won));
    EXPECT_EQ(m_client->call(R::SaveGameRecord, SaveGameRecordValues("amber", "secret1", won)), "$no#");
    // The refused saves left the record exactly as the lost game made it.
    EXPECT_EQ(record(*m_client, "amber", "secret1"), lostOne);
}

// A participant's rating may only move by games that both players reported, one game at a time.
TEST_F(ClubRulesTest, TournamentRatingMovesOnlyByGamesBothPlayersReported) {
    participant("amber", kKeyAmber);
    participant("jade", kKeyJade);
    const auto update = [&](const std::string& nick, const std::string& key, double rating, int sessions) {
        return m_client->call(R::UpdateTourRating,
                              {"24", nick, key, WireFloat(rating), std::to_string(sessions), "03.02.2026"});
    };
    // Forty claims with no game.
    for (int i = 1; i <= 40; ++i) update("amber", kKeyAmber, 1000 + 60.0 * i, 1 + i % 2);
    EXPECT_LE(tourRating("amber", kKeyAmber), 1000.0);

    // A game both report: each charged the loss at its start, then amber's win replaces hers.
    passTime(ClubService::kMinimumGameSeconds);
    // Each player is charged the loss first, at 1000 - 15 = 985.
    EXPECT_EQ(update("amber", kKeyAmber, 985, 1), "$1ok#");
    EXPECT_EQ(update("jade", kKeyJade, 985, 1), "$1ok#");
    EXPECT_EQ(update("amber", kKeyAmber, 1015, 1), "$1ok#");
    // Any further rise, from 1031 to 1070, is refused once the win is in.
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(update("amber", kKeyAmber, 1030 + i, 1), "$no#");
    EXPECT_EQ(tourRating("amber", kKeyAmber), 1015.0) << "one game's step from the rating before it";
    EXPECT_EQ(tourRating("jade", kKeyJade), 985.0);
    // A second session sent right after the first is too soon.
    EXPECT_EQ(update("amber", kKeyAmber, 1000, 2), "$no#") << "the next game within a game's shortest time";

    // A game only amber reports keeps or lowers her rating.
    passTime(ClubService::kPairSeconds + ClubService::kMinimumGameSeconds);
    EXPECT_EQ(update("amber", kKeyAmber, 1000, 2), "$1ok#");
    // 1029 would raise her above the 1015 she had before this game, so it is refused.
    EXPECT_EQ(update("amber", kKeyAmber, 1029, 2), "$no#");
    // Returning to 1015 keeps her rating and is accepted.
    EXPECT_EQ(update("amber", kKeyAmber, 1015, 2), "$1ok#");
    EXPECT_EQ(tourRating("amber", kKeyAmber), 1015.0);
}

// Transfers of 1 Vyx in each direction, sent at once through two servers with each member's
// session cookie, must all succeed and cancel out.
TEST_F(ClubRulesTest, CrossedTransfersThroughTwoServersAllGoThrough) {
    createMember("amber", "secret1");
    createMember("jade", "secret2");
    ASSERT_EQ(command({QStringLiteral("credit"), QStringLiteral("amber"), QStringLiteral("1000")}), 0);
    ASSERT_EQ(command({QStringLiteral("credit"), QStringLiteral("jade"), QStringLiteral("1000")}), 0);
    auto jade = newClient();
    login(*m_client, "amber", "secret1");
    login(*jade, "jade", "secret2");
    // Takes the "korvel_session" cookie the login left in the client's jar. An empty value means
    // no session was found.
    const auto cookieOf = [&](ClubClient& c) {
        for (const auto& cookie : c.cookies()->cookiesForUrl(QUrl(m_server.baseUrl() + QStringLiteral("/club/"))))
            if (cookie.name() == "korvel_session") return cookie.value();
        return QByteArray();
    };
    const QByteArray amberCookie = cookieOf(*m_client), jadeCookie = cookieOf(*jade);
    ASSERT_FALSE(amberCookie.isEmpty());
    ASSERT_FALSE(jadeCookie.isEmpty());
    // A second server comes from startAnother, and a port of 0 means it did not start.
    auto other = startAnother();
    ASSERT_NE(other->port(), 0);
    // Each body sends 1 Vyx to the named member. It is posted with the other member's cookie.
    const auto toJade = BuildRequestBody(m_catalogue.layout(R::ChangeVyxs), {"jade", "0", "1"});
    const auto toAmber = BuildRequestBody(m_catalogue.layout(R::ChangeVyxs), {"amber", "0", "1"});
    ASSERT_TRUE(toJade.ok() && toAmber.ok());
    const QString path = ClubClient::scriptPath(ClubScript::Accounts);
    std::vector<FormPost> posts;
    // Each round sends one transfer each way, one through each server, and the servers swap every
    // round: 60 rounds give 120 posts.
    for (int i = 0; i < 60; ++i) {
        const bool even = i % 2 == 0;
        posts.emplace_back((even ? m_server.baseUrl() : other->baseUrl()) + path, even ? amberCookie : jadeCookie,
                           QByteArray::fromStdString(even ? *toJade : *toAmber));
        posts.emplace_back((even ? other->baseUrl() : m_server.baseUrl()) + path, even ? jadeCookie : amberCookie,
                           QByteArray::fromStdString(even ? *toAmber : *toJade));
    }
    const auto answers = PostAtOnce(posts);
    int done = 0;
    for (const std::string& answer : answers) done += answer == "$1ok#";
    // With 60 transfers each way, both balances end at the 1000 they started with.
    EXPECT_EQ(done, 120) << "every crossed transfer";
    EXPECT_EQ(balance(*m_client, "amber"), "$1000#");
    EXPECT_EQ(balance(*jade, "jade"), "$1000#");
    other->stop();
}

// Every request that carries a nick or a city, with a 12-character nick and a Cyrillic city of 10 or 11
// letters: a length limit counts characters, and what one request writes the others read back.
TEST_F(ClubRulesTest, EveryRequestTakesTwelveCharacterNicksAndCyrillicCities) {
    const std::string member = "Abcdefghijkl";    // 12 characters
    const std::string passport = "Александрина";  // 12 Cyrillic letters
    const std::string city = "Новосибирск";       // 11
    const std::string city10 = "Кисловодск";      // 10
    rememberSecret("secret1");
    rememberSecret(kKeyAmber);
    // Each case names the request, its values and the answer expected.
    struct Case {
        const char* what;
        R request;
        std::vector<std::string> values;
        std::string expected;  // the whole answer, or a part of it after "…"
    };
    // "…" takes more than one byte in UTF-8. part.size() is its byte length, so substr drops the
    // whole marker.
    const std::string part = "…";
    // The cases run in order, and later ones read what earlier ones wrote.
    const std::vector<Case> cases = {
        {"CreateUser",
         R::CreateUser,
         {member, "secret1", city, "Russia", "1-001", "M", "m@club.org", "01.02.2026", "xxx", "xxx", "xxx", "0", "0",
          "0"},
         "$1ok#"},
        {"LoginUser", R::LoginUser, {member, "secret1", "0"}, "$" + city + " Russia 1-001 M m@club.org"},
        {"ReadInfo", R::ReadInfo, {member, "0"}, "$~~~~~~~~~~~~~$"},
        {"ReadVyxs", R::ReadVyxs, {member, "0"}, "$0#"},
        {"WriteWorldEntry of the member",
         R::WriteWorldEntry,
         {"24", member, city, "1-001", "6", "M", "4.0", "#", "#"},
         "$1#"},
        {"ReadWorldOwn of the member",
         R::ReadWorldOwn,
         {"24", member, city},
         part + " 6 " + member + " 1-001 " + city + " M 4.0 # #*"},
        {"WriteWorldEntry of a passport",
         R::WriteWorldEntry,
         {"24", passport, city10, "1-001", "7", "W", "4.0", "#", "#"},
         "$1#"},
        {"ReadWorldOwn of a passport",
         R::ReadWorldOwn,
         {"24", passport, city10},
         part + " 7 " + passport + " 1-001 " + city10 + " W 4.0 # #*"},
        {"ReadWorldTopTen", R::ReadWorldTopTen, {"24"}, part + " " + passport + " 1-001 " + city10 + " "},
        {"chat",
         R::WriteWorldEntry,
         {"100", passport, city10, "1-001", "1", "W", "4.0", "12:00_01.02.2026_Korvel", "Привет"},
         "$1#"},
        {"chat read", R::ReadWorldTopTen, {"100"}, part + " " + passport + " 1-001 " + city10 + " W"},
        {"SendLike", R::SendLike, {"24", "1", passport}, "$1ok#"},
        {"ReadStats", R::ReadStats, {"24"}, part + " " + passport + " "},
        {"CreateTourParticipant",
         R::CreateTourParticipant,
         {"24", passport, "1-001", city10, "W", "p@a.org", kKeyAmber, "01.02.2026", "1000", "0", "#", "0", "0", "#"},
         "$1ok#"},
        {"ReadTourParticipant", R::ReadTourParticipant, {"24", passport, kKeyAmber}, "$01.02.2026 1000 0 "},
        {"UpdateTourRating", R::UpdateTourRating, {"24", passport, kKeyAmber, "985", "1", "03.02.2026"}, "$1ok#"},
        {"CreateTourTable",
         R::CreateTourTable,
         {"24", passport, "985", "127.0.0.1", "2000", kKeyAmber, "0", "0", "#"},
         "$1ok#"},
        {"ReadTourTables", R::ReadTourTables, {"24"}, "$1 " + passport + " 985 127.0.0.1 2000*"},
        {"ReadTourPlace", R::ReadTourPlace, {"24", passport, kKeyAmber}, "$1#"},
        {"ReadTourTopTen", R::ReadTourTopTen, {"24"}, "$1 " + passport + " 1-001 " + city10 + " W 985 1*"},
        {"RemoveTourTable", R::RemoveTourTable, {"24", passport, kKeyAmber}, "$1ok#"},
    };
    // The expected text decides the check. A leading "…" means contains, a final '#', '$' or '*'
    // means the whole answer, and anything else means a prefix. So "$1ok#" must match exactly,
    // while "$01.02.2026 1000 0 " need only start the answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = m_client->call(c.request, c.values);
        if (c.expected.rfind(part, 0) == 0)
            EXPECT_NE(answer.find(c.expected.substr(part.size())), std::string::npos) << answer;
        else if (c.expected.back() == '#' || c.expected.back() == '$' || c.expected.back() == '*')
            EXPECT_EQ(answer, c.expected);
        else
            EXPECT_EQ(answer.rfind(c.expected, 0), 0u) << answer;
    }

    // The member's series, entered and read back by his nick and city.
    playSeries(*m_client, member, "secret1", kSevenWins);
    // The series score of 5 is entered with the 11-letter city on list 324.
    std::vector<std::string> entry = seriesEntry(member, 5, city);
    EXPECT_EQ(m_client->call(R::WriteWorldEntry, entry), "$1#");
    const std::string own = m_client->call(R::ReadWorldOwn, {"324", member, city});
    EXPECT_NE(own.find(" 5 " + member + " Russia " + city + " M 4.0 # #*"), std::string::npos) << own;
    const std::string top = m_client->call(R::ReadClubTopTen, {"0"});
    // The club top ten shows the member's nick and city as they were created.
    EXPECT_NE(top.find(" " + member + " " + city + " Russia 1-001 M "), std::string::npos) << top;
}

}  // namespace
}  // namespace korvel::club::test
