#pragma once
// The club's records as the game holds them, with the defaults they take before a request fills them, and
// the typed readers that fill them from an answer (`ClubAnswer`, Windows-1251 bytes). Texts in the records
// are UTF-8. Field names are shared with the club server.
//
// Every reader returns its record or the reason it could not; a failed read leaves the caller's record as
// it was. Where the game's old way of reading an answer goes wrong, the reader takes an `AnswerReading`:
// `Literal` reads exactly as the game always has, `Mended` (the default) uses the stricter checks of
// AnswerReaders.h, and a single-record answer must then hold every token of its record.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Result.h"

namespace korvel {

enum class AnswerReading { Literal, Mended };

inline constexpr std::string_view kUnknownDate = "00.00.0000";
inline constexpr std::string_view kDefaultFlagCode = "1-001";

// A member's profile, fourteen texts. The record keeps Skype before WebSite; the wire sends and reads
// WebSite before Skype.
struct TInfo14 {
    std::string Name1, Name2, About, Telephone, EMailO, Skype, WebSite, OK, VK, Telegram, FaceBook, Twitter, Instagramm,
        YouTube;
    bool operator==(const TInfo14&) const = default;
};

// The fourteen texts in the order of the wire.
std::vector<std::string> InfoWireValues(const TInfo14& info);

// The longest text each profile field takes, in the order of the wire.
inline constexpr std::array<int, 14> kInfoWireLengths = {20, 20, 50, 20, 50, 50, 50, 50, 50, 50, 60, 50, 50, 50};

// The club account (`User`).
struct TVyxUser {
    std::string Nick;
    std::string Pw;  // plain, in memory only
    std::string City;
    std::string Country1;  // the country's wire name
    std::string Country2;  // the flag code
    std::string Sex;       // one character, "M" or "W"
    std::string EMail;
    std::string DateR = std::string(kUnknownDate);
    std::string R01, R02, R03;
    std::int64_t R04 = 0;  // the balance in Vyxs
    std::int64_t R05 = 0, R06 = 0;
    std::string PwC;  // the coded password of the user file
    TInfo14 Info;
    bool operator==(const TVyxUser&) const = default;
};

// The record before `LoginUser`: the given nick and password, "#" in every text, DateR unknown, 0s.
TVyxUser LoginDefaults(std::string_view nick, std::string_view pw);

// The logged-in account's results for this game (`Game`). Only the fields this game uses.
struct TVyxGame {
    int Kon = 0;  // rated games played
    double Rating = 0.0;
    int R1 = 0;
    std::string R2 = "#";
    int Place = 0;  // never sent
    int Best = 0;   // best score of a completed series
    int KonL = 0;   // games of the current series
    int Win = 0, WinL = 0, Won = 0, WonL = 0, Nih = 0, NihL = 0, Sco = 0, ScoL = 0;
    bool operator==(const TVyxGame&) const = default;
};

// One row of the club top ten.
struct TVyxTop10 {
    std::string Nick, City, Country;
    std::string Sex = "M";
    double Rating = 0.0;
    bool operator==(const TVyxTop10&) const = default;
};

// One entry of a world list (or one chat message).
struct TVyxRecord {
    int RID = 0, GID = 0, Score = 0;
    std::string Nick = "#", Country = "#", City = "#", R07 = "#", R08 = "#", R09 = "#", R10 = "#*";
    int Place = 0;
    bool operator==(const TVyxRecord&) const = default;
};

// The program's statistics.
struct TVyxStat {
    int GID = 0;
    std::int64_t Stat1 = 0, Stat2 = 0, Stat3 = 0;
    std::string Stat4;
    std::array<std::int64_t, 12> StatX{};
    std::int64_t StatY = 0;
    std::string StatZ;
    bool operator==(const TVyxStat&) const = default;
};

// One table of the online tournament's lobby.
struct TVyxTable {
    int GID = 0;
    std::string Nick = "#";
    double Rating = 0.0;
    std::string Ip = "#";
    int Port = 0;
    std::string Key = "#";
    int R1 = 0, R2 = 0;
    std::string R3 = "#";
    bool operator==(const TVyxTable&) const = default;
};

// A participant of the online tournament (`OwnTourRecord`, the tournament top ten).
struct TVyxTour {
    int GID = 0;
    std::string Nick;
    std::string Country = std::string(kDefaultFlagCode);
    std::string City;
    std::string Sex = "M";
    std::string Email, Key;
    std::string Date1 = std::string(kUnknownDate);
    double Rating = 1000.0;
    int Sessions = 0;
    std::string Date2 = std::string(kUnknownDate);
    int R13 = 0, R14 = 0;
    std::string R15 = "#";
    int Place = 0;
    bool operator==(const TVyxTour&) const = default;
};

// ---- Readers, one per request that reads a record ----

// `CreateUser`: 0 created, 1 the nick is taken, 2 failed. Literal: "is" anywhere is 1, else "ok" anywhere
// is 0. Mended: a taken nick only where the grammar says so, success needs a data section.
int ReadCreateUserAnswer(std::string_view answer, AnswerReading reading = AnswerReading::Mended);

// `LoginUser` into `base` (LoginDefaults): tokens 1..12 are City, Country1, Country2, Sex (first
// character), EMail, DateR, R01..R06 (R04..R06 integers).
Result<TVyxUser> ReadLoginAnswer(std::string_view answer, TVyxUser base, AnswerReading reading = AnswerReading::Mended);

// `ReadInfo`: the fourteen "~"-separated fields in the order of the wire.
Result<TInfo14> ReadInfoAnswer(std::string_view answer, AnswerReading reading = AnswerReading::Mended);

// `ReadVyxs`: the whole first data section as one integer, the balance.
Result<std::int64_t> ReadVyxsAnswer(std::string_view answer, AnswerReading reading = AnswerReading::Mended);

// `ReadGameRecord` into `base`: Kon, Rating, R1 and R2 start from their defaults; tokens 1..14 are Rating,
// Best, Kon, Win, Won, Nih, Sco, KonL, WinL, WonL, NihL, ScoL, R1, R2.
Result<TVyxGame> ReadGameRecordAnswer(std::string_view answer, TVyxGame base,
                                      AnswerReading reading = AnswerReading::Mended);

// `ReadClubTopTen`: ten rows, records fill rows 1, 2, ...: token 2 Nick, 3 City, 4 and then 5 Country (a
// fifth token overwrites the fourth), 6 Sex (first character), 7 Rating.
Result<std::array<TVyxTop10, 10>> ReadClubTopTenAnswer(std::string_view answer,
                                                       AnswerReading reading = AnswerReading::Mended);

// `ReadWorldTopTen` and `ReadWorldOwn` of list `listNumber`: ten rows, token 1 Place, 3 Score, 4 Nick,
// 5 Country, 6 City, 7..10 R07..R10.
Result<std::array<TVyxRecord, 10>> ReadWorldListAnswer(std::string_view answer, int listNumber,
                                                       AnswerReading reading = AnswerReading::Mended);

// `ReadStats` for game `gid`: the first record's tokens 1..18.
Result<TVyxStat> ReadStatsAnswer(std::string_view answer, int gid, AnswerReading reading = AnswerReading::Mended);

// `ReadTourParticipant` (an answer that arrived): code 0 and the record, or code 2 (refused). Tokens of
// the first record: Date1, Rating, Sessions, Date2, R13, R14, R15 over `base`.
struct TourParticipantRead {
    int code = 2;
    TVyxTour record;
};
TourParticipantRead ReadTourParticipantAnswer(std::string_view answer, TVyxTour base,
                                              AnswerReading reading = AnswerReading::Mended);

// The lobby's table list for game `gid`: token 2 Nick, 3 Rating, 4 Ip, 5 Port. A token that does not
// convert fails the read; the tables filled until then are kept in `tables`.
struct TourTablesRead {
    std::array<TVyxTable, 10> tables;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};
TourTablesRead ReadTourTablesAnswer(std::string_view answer, int gid, AnswerReading reading = AnswerReading::Mended);

// The tournament top ten for game `gid`: token 1 Place, 2 Nick, 3 Country, 4 City, 5 Sex (first
// character), 6 Rating, 7 Sessions. An entry whose Nick is "#" is empty.
Result<std::array<TVyxTour, 10>> ReadTourTopTenAnswer(std::string_view answer, int gid,
                                                      AnswerReading reading = AnswerReading::Mended);

// A number answer (`ReadPlaceOfRating`, `ReadMemberCount`, `ReadWorldCount`, `WriteWorldEntry`, the
// tournament's players count): the number after the last "$".
Result<std::uint64_t> ReadNumberAnswer(std::string_view answer);

// The tournament's own place: the number after the last "$" that is followed by one.
Result<std::uint64_t> ReadTourPlaceAnswer(std::string_view answer);

// How a request that only reports success reads its answer.
enum class StatusRule {
    OkAnywhere,    // `ChangeVyxs`, `SaveInfo`, `SaveGameRecord`: "ok" anywhere
    LastDollarOk,  // statistics, tournament and lobby writers
    PhotoOk,       // `UploadPhoto`: "Ok" anywhere
};
bool ReadStatusAnswer(std::string_view answer, StatusRule rule, AnswerReading reading = AnswerReading::Mended);

}  // namespace korvel
