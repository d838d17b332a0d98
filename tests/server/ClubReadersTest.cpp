// The game's own readers on the club server's answers: every record the game reads comes out the same
// whether read the literal way or the mended way, and holds what was stored.

#include <gtest/gtest.h>

#include <functional>

#include "ClubServerFixture.h"
#include "club/ClubRecords.h"

namespace korvel::club::test {
namespace {

using R = ClubRequest;

// Reads an answer both ways; both must succeed with the same record, which is returned.
template <typename T>
T ReadAlike(const std::function<Result<T>(AnswerReading)>& read) {
    // Both readers run on the same answer. EXPECT rather than ASSERT records a failure but lets
    // the helper go on to compare and return a value.
    const Result<T> literal = read(AnswerReading::Literal);
    const Result<T> mended = read(AnswerReading::Mended);
    EXPECT_TRUE(literal.ok()) << literal.error();
    EXPECT_TRUE(mended.ok()) << mended.error();
    if (literal.ok() && mended.ok()) {
        EXPECT_TRUE(*literal == *mended) << "the two readers disagree";
    }
    // When the mended read fails, a value-initialised T comes back, so the caller's field checks
    // compare against defaults instead of reading an empty result.
    return mended.ok() ? *mended : T{};
}

// Reads a status answer under one rule both ways, records any disagreement together with the raw
// answer, and returns the mended verdict for the caller to check.
bool StatusAlike(const std::string& answer, StatusRule rule) {
    const bool literal = ReadStatusAnswer(answer, rule, AnswerReading::Literal);
    const bool mended = ReadStatusAnswer(answer, rule, AnswerReading::Mended);
    EXPECT_EQ(literal, mended) << answer;
    return mended;
}

// A failed number read is recorded and yields 0, a value no count in these tests expects, so the
// caller's own check fails too.
std::uint64_t Number(const std::string& answer) {
    const auto n = ReadNumberAnswer(answer);
    EXPECT_TRUE(n.ok()) << answer;
    return n.ok() ? *n : 0;
}

using ClubReadersTest = ClubServerFixture;

// Walks one member through create, login, info, balance, game record, rating place, member count
// and club top ten, with every answer read both ways.
TEST_F(ClubReadersTest, AccountAnswersReadAlikeBothWays) {
    ClubClient& c = *m_client;
    // Fourteen values in CreateUser's order. The city, the "1-001" value and the e-mail come back
    // below as City, Country2 and EMail.
    const std::vector<std::string> create = {"amber",      "secret1", "Ostal", "Russia", "1-001", "M", "amber@club.org",
                                             "01.02.2026", "xxx",     "xxx",   "xxx",    "0",     "0", "0"};
    rememberSecret("secret1");
    std::string answer = c.callRaw(R::CreateUser, create);
    // The first create reads as code 0 under each reader.
    EXPECT_EQ(ReadCreateUserAnswer(answer, AnswerReading::Literal), 0);
    EXPECT_EQ(ReadCreateUserAnswer(answer, AnswerReading::Mended), 0);
    // The identical create sent again must read as 1 both ways, so a repeated nick is told apart
    // from a new account.
    answer = c.callRaw(R::CreateUser, create);
    EXPECT_EQ(ReadCreateUserAnswer(answer, AnswerReading::Literal), 1);
    EXPECT_EQ(ReadCreateUserAnswer(answer, AnswerReading::Mended), 1);

    answer = c.callRaw(R::LoginUser, {"amber", "secret1", "0"});
    // LoginDefaults is built from the nick and password sent, and the reader takes it with the
    // answer.
    const TVyxUser user = ReadAlike<TVyxUser>(
        [&](AnswerReading how) { return ReadLoginAnswer(answer, LoginDefaults("amber", "secret1"), how); });
    EXPECT_EQ(user.City, "Ostal");
    EXPECT_EQ(user.Country2, "1-001");
    EXPECT_EQ(user.EMail, "amber@club.org");
    EXPECT_EQ(user.R04, 0);
    // A wrong password must not read as a record under either reader.
    answer = c.callRaw(R::LoginUser, {"amber", "wrong", "0"});
    EXPECT_FALSE(ReadLoginAnswer(answer, LoginDefaults("amber", "wrong"), AnswerReading::Literal).ok());
    EXPECT_FALSE(ReadLoginAnswer(answer, LoginDefaults("amber", "wrong"), AnswerReading::Mended).ok());

    // The Cyrillic name and the About text with '%' and '&' both pass through a form body and an
    // answer, and each must come back unchanged.
    TInfo14 info;
    info.Name1 = "Анна";
    info.About = "Plays 100% & wins";
    info.WebSite = "club.org";
    info.Skype = "amber.s";
    std::vector<std::string> save = {"amber", "0"};
    // The info's wire values follow the nick and "0" in the save request.
    for (const std::string& value : InfoWireValues(info)) save.push_back(value);
    EXPECT_TRUE(StatusAlike(c.callRaw(R::SaveInfo, save), StatusRule::OkAnywhere));
    answer = c.callRaw(R::ReadInfo, {"amber", "0"});
    // Field-for-field equality with what was saved proves the round trip.
    TInfo14 stored = ReadAlike<TInfo14>([&](AnswerReading how) { return ReadInfoAnswer(answer, how); });
    EXPECT_TRUE(stored == info);  // "&" separates nothing in an answer: kept

    answer = c.callRaw(R::ReadVyxs, {"amber", "0"});
    // A new member's balance reads as 0.
    EXPECT_EQ(ReadAlike<std::int64_t>([&](AnswerReading how) { return ReadVyxsAnswer(answer, how); }), 0);

    TVyxGame game;
    // Comma-chained assignments set only the fields the save below should produce. Every other
    // field stays default, so the equality after the read also shows that the reader filled
    // nothing else.
    game.Kon = 1, game.Won = 1, game.Sco = -1, game.KonL = 1, game.WonL = 1, game.ScoL = -1, game.Rating = -0.999;
    // Sixteen values: nick, password, the rating -0.999 as text, then the counters, ending in "#".
    EXPECT_TRUE(StatusAlike(c.callRaw(R::SaveGameRecord, {"amber", "secret1", "-0.999", "0", "1", "0", "1", "0", "-1",
                                                          "1", "0", "1", "0", "-1", "0", "#"}),
                            StatusRule::OkAnywhere));
    answer = c.callRaw(R::ReadGameRecord, {"amber", "secret1", "0"});
    const TVyxGame read =
        ReadAlike<TVyxGame>([&](AnswerReading how) { return ReadGameRecordAnswer(answer, TVyxGame{}, how); });
    EXPECT_TRUE(read == game);
    // Asked for the place of rating -0.999, the club's only rated member is first.
    EXPECT_EQ(Number(c.callRaw(R::ReadPlaceOfRating, {"-0.999"})), 1u);
    EXPECT_EQ(Number(c.callRaw(R::ReadMemberCount, {"0"})), 1u);
    // The top ten always reads as ten rows, and unfilled rows carry an empty nick, as top[1]
    // shows.
    answer = c.callRaw(R::ReadClubTopTen, {"0"});
    const auto top =
        ReadAlike<std::array<TVyxTop10, 10>>([&](AnswerReading how) { return ReadClubTopTenAnswer(answer, how); });
    EXPECT_EQ(top[0].Nick, "amber");
    EXPECT_EQ(top[0].Country, "1-001");
    EXPECT_DOUBLE_EQ(top[0].Rating, -0.999);
    EXPECT_EQ(top[1].Nick, "");

    // A refusal reads as one both ways.
    EXPECT_FALSE(StatusAlike(c.callRaw(R::ChangeVyxs, {"amber", "0", "5"}), StatusRule::OkAnywhere));
}

// Unlike the other tests, this one expects the two readers to differ, so it calls the reader
// directly instead of using ReadAlike.
TEST_F(ClubReadersTest, CityHoldingNoLogsInWithTheMendedReader) {
    // "Sinop" holds "no": the literal reader refuses such a login, the mended one reads it.
    rememberSecret("secret1");
    ASSERT_EQ(m_client->call(R::CreateUser, {"amber", "secret1", "Sinop", "Turkey", "2-001", "W", "amber@club.org",
                                             "01.02.2026", "xxx", "xxx", "xxx", "0", "0", "0"}),
              "$1ok#");
    const std::string answer = m_client->callRaw(R::LoginUser, {"amber", "secret1", "0"});
    // This answer holds "Sinop", and the literal reader must refuse it.
    EXPECT_FALSE(ReadLoginAnswer(answer, LoginDefaults("amber", "secret1"), AnswerReading::Literal).ok());
    const auto mended = ReadLoginAnswer(answer, LoginDefaults("amber", "secret1"), AnswerReading::Mended);
    ASSERT_TRUE(mended.ok()) << mended.error();
    EXPECT_EQ(mended->City, "Sinop");
    EXPECT_EQ(mended->Sex, "W");
}

// Covers the world lists, the launch, like and counter statistics, and the tournament participant,
// table, place and top-ten answers.
TEST_F(ClubReadersTest, WorldStatisticsAndTournamentAnswersReadAlikeBothWays) {
    ClubClient& c = *m_client;
    // List 24 gets an entry with "#" in its last two fields, and list 100 gets one with a time and
    // a text. Each write answers 1.
    EXPECT_EQ(Number(c.callRaw(R::WriteWorldEntry, {"24", "Олег", "Тверь", "1-001", "9", "M", "4.0", "#", "#"})), 1u);
    EXPECT_EQ(Number(c.callRaw(R::WriteWorldEntry, {"100", "Ivan", "Moscow", "1-001", "1", "M", "4.0", "12:00", "Hi"})),
              1u);
    // Only the one list-24 entry counts there. The list-100 write does not add to it.
    EXPECT_EQ(Number(c.callRaw(R::ReadWorldCount, {"24"})), 1u);
    // Both lists go through the same reader, which is told the list id.
    for (const int list : {24, 100}) {
        SCOPED_TRACE(list);
        const std::string answer = c.callRaw(R::ReadWorldTopTen, {std::to_string(list)});
        const auto rows = ReadAlike<std::array<TVyxRecord, 10>>(
            [&](AnswerReading how) { return ReadWorldListAnswer(answer, list, how); });
        EXPECT_EQ(rows[0].Place, 1);
        EXPECT_EQ(rows[0].Nick, list == 24 ? "Олег" : "Ivan");
        EXPECT_EQ(rows[0].Score, list == 24 ? 9 : 1);
        // An unfilled world-list row reads with nick "#", unlike the club top ten's empty nick.
        EXPECT_EQ(rows[1].Nick, "#");
    }
    // The member's own entry comes back in the same ten-row shape as the top ten.
    std::string answer = c.callRaw(R::ReadWorldOwn, {"24", "Олег", "Тверь"});
    const auto own =
        ReadAlike<std::array<TVyxRecord, 10>>([&](AnswerReading how) { return ReadWorldListAnswer(answer, 24, how); });
    EXPECT_EQ(own[0].City, "Тверь");

    // These three answers are judged under LastDollarOk, not OkAnywhere.
    EXPECT_TRUE(StatusAlike(c.callRaw(R::CountLaunch, {"24", "1", "1"}), StatusRule::LastDollarOk));
    EXPECT_TRUE(StatusAlike(c.callRaw(R::SendLike, {"24", "1", "Ivan"}), StatusRule::LastDollarOk));
    EXPECT_TRUE(
        StatusAlike(c.callRaw(R::SendGameCounters, {"24", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "3"}),
                    StatusRule::LastDollarOk));
    answer = c.callRaw(R::ReadStats, {"24"});
    const TVyxStat stats = ReadAlike<TVyxStat>([&](AnswerReading how) { return ReadStatsAnswer(answer, 24, how); });
    // Stat1, Stat4 and StatX reflect the launch, the like and the counters sent just above.
    EXPECT_EQ(stats.Stat1, 1);
    EXPECT_EQ(stats.Stat4, "Ivan");
    EXPECT_EQ(stats.StatX[11], 3);

    // A 30-character key serves as the participant's secret in every tournament request.
    const std::string key = "AbCdEfGhIjKlMnOpQrStUvWxYz1234";
    rememberSecret(key);
    EXPECT_TRUE(StatusAlike(c.callRaw(R::CreateTourParticipant, {"24", "amber", "1-001", "Ostal", "M", "a@b.org", key,
                                                                 "01.02.2026", "1000", "0", "#", "0", "0", "#"}),
                            StatusRule::LastDollarOk));
    answer = c.callRaw(R::ReadTourParticipant, {"24", "amber", key});
    // TourParticipantRead carries a code and a record rather than a Result, so ReadAlike does not
    // fit, and each reading is checked on its own.
    for (const AnswerReading how : {AnswerReading::Literal, AnswerReading::Mended}) {
        const TourParticipantRead read = ReadTourParticipantAnswer(answer, TVyxTour{}, how);
        EXPECT_EQ(read.code, 0);
        EXPECT_DOUBLE_EQ(read.record.Rating, 1000.0);
        EXPECT_EQ(read.record.Date1, "01.02.2026");
    }
    // With an "x" put before the key, the read gives code 2. The reading is left to its default
    // here.
    EXPECT_EQ(ReadTourParticipantAnswer(c.callRaw(R::ReadTourParticipant, {"24", "amber", "x" + key}), TVyxTour{}).code,
              2);
    // A game with jade that both report: jade charged the loss, amber's win.
    const std::string jadeKey = "ZyXwVuTsRqPoNmLkJiHgFeDcBa9876";
    rememberSecret(jadeKey);
    ASSERT_TRUE(
        StatusAlike(c.callRaw(R::CreateTourParticipant, {"24", "jade", "1-001", "Ostal", "W", "j@b.org", jadeKey,
                                                         "01.02.2026", "1000", "0", "#", "0", "0", "#"}),
                    StatusRule::LastDollarOk));
    // jade's report comes first: 985 is 1000 - 15, after one session.
    ASSERT_TRUE(StatusAlike(c.callRaw(R::UpdateTourRating, {"24", "jade", jadeKey, "985", "1", "02.02.2026"}),
                            StatusRule::LastDollarOk));
    // amber's 1015 is 1000 + 15 for the same game.
    EXPECT_TRUE(StatusAlike(c.callRaw(R::UpdateTourRating, {"24", "amber", key, "1015", "1", "02.02.2026"}),
                            StatusRule::LastDollarOk));
    EXPECT_TRUE(
        StatusAlike(c.callRaw(R::CreateTourTable, {"24", "amber", "1015", "10.0.0.5", "2000", key, "0", "0", "#"}),
                    StatusRule::LastDollarOk));
    // TourTablesRead has its own ok() and error, so both readings are looped over as for the
    // participant.
    answer = c.callRaw(R::ReadTourTables, {"24"});
    for (const AnswerReading how : {AnswerReading::Literal, AnswerReading::Mended}) {
        const TourTablesRead tables = ReadTourTablesAnswer(answer, 24, how);
        EXPECT_TRUE(tables.ok()) << tables.error;
        EXPECT_EQ(tables.tables[0].Nick, "amber");
        EXPECT_EQ(tables.tables[0].Ip, "10.0.0.5");
        EXPECT_EQ(tables.tables[0].Port, 2000);
        EXPECT_DOUBLE_EQ(tables.tables[0].Rating, 1015.0);
        // The second table is unfilled and reads with nick "#".
        EXPECT_EQ(tables.tables[1].Nick, "#");
    }
    // amber at 1015 stands above jade at 985, so her place is 1.
    const auto place = ReadTourPlaceAnswer(c.callRaw(R::ReadTourPlace, {"24", "amber", key}));
    ASSERT_TRUE(place.ok());
    EXPECT_EQ(*place, 1u);
    answer = c.callRaw(R::ReadTourTopTen, {"24"});
    const auto top =
        ReadAlike<std::array<TVyxTour, 10>>([&](AnswerReading how) { return ReadTourTopTenAnswer(answer, 24, how); });
    EXPECT_EQ(top[0].Nick, "amber");
    EXPECT_EQ(top[0].Sessions, 1);
    // Both participants count.
    EXPECT_EQ(Number(c.callRaw(R::ReadTourPlayerCount, {"24"})), 2u);
    EXPECT_TRUE(StatusAlike(c.callRaw(R::RemoveTourTable, {"24", "amber", key}), StatusRule::LastDollarOk));
}

}  // namespace
}  // namespace korvel::club::test
