#pragma once
// Every request the game makes of the club server, as data: which script receives it, how its fields are
// sent, their names in the order sent, and whether it sets the read timeout. The game builds its bodies
// from this catalogue and the club server recognises an incoming body by the same catalogue, so the two
// cannot drift apart.
//
// A request is recognised by its script and the set of its field names, never by the first name alone:
// four statistics requests begin with "gid" and eight account requests with "nick", and the world script
// and the statistics script both take a body of only "gid".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The prefix of this game's result fields on the accounts script (an installation setting; the server
// keeps the results of several games apart by it).
inline constexpr std::string_view kDefaultGamePrefix = "melk5";

// The number of the chat among the world lists.
inline constexpr int kChatListNumber = 100;

// The names of the request fields as they go on the wire, each in one place: the catalogue below lists
// its requests through them, and whoever decodes a request reads its values by them.
namespace field {
// Accounts.
inline constexpr std::string_view kNick = "nick";
inline constexpr std::string_view kPw = "pw";
inline constexpr std::string_view kCity = "city";
inline constexpr std::string_view kCountry1 = "country1";
inline constexpr std::string_view kCountry2 = "country2";
inline constexpr std::string_view kSex = "sex";
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kDateR = "dater";
inline constexpr std::string_view kR01 = "R01";
inline constexpr std::string_view kR02 = "R02";
inline constexpr std::string_view kR03 = "R03";
inline constexpr std::string_view kR04 = "R04";
inline constexpr std::string_view kR05 = "R05";
inline constexpr std::string_view kR06 = "R06";
inline constexpr std::string_view kLogin = "label0";
inline constexpr std::string_view kMemberCount = "label1";
inline constexpr std::string_view kVyxsRead = "labelvyxread";
inline constexpr std::string_view kVyxsSave = "labelvyxsave";
inline constexpr std::string_view kInfoRead = "labelinforead";
inline constexpr std::string_view kInfoSave = "labelinfosave";
// The profile, in the order sent.
inline constexpr std::string_view kName1 = "namei";
inline constexpr std::string_view kName2 = "name2";
inline constexpr std::string_view kAbout = "about";
inline constexpr std::string_view kTelephone = "telephone";
inline constexpr std::string_view kEmailO = "emailo";
inline constexpr std::string_view kWebSite = "website";
inline constexpr std::string_view kSkype = "skype";
inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kVk = "vk";
inline constexpr std::string_view kTelegram = "telegram";
inline constexpr std::string_view kFaceBook = "facebook";
inline constexpr std::string_view kTwitter = "twitter";
inline constexpr std::string_view kInstagramm = "instagramm";
inline constexpr std::string_view kYouTube = "youtube";
// World lists and statistics.
inline constexpr std::string_view kGid = "gid";
inline constexpr std::string_view kRgid = "rgid";
inline constexpr std::string_view kCountry = "country";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kR7 = "R7";
inline constexpr std::string_view kR8 = "R8";
inline constexpr std::string_view kR9 = "R9";
inline constexpr std::string_view kR10 = "R10";
inline constexpr std::string_view kStat1 = "stat1";
inline constexpr std::string_view kStat2 = "stat2";
inline constexpr std::string_view kStat3 = "stat3";
inline constexpr std::string_view kStat4 = "stat4";
// "R1" .. "R12" of the game counters (and R1 .. R3 of a table) are `NumberedField("R", n)`.
inline constexpr std::string_view kCounterStem = "R";
// The online tournament: the number fields say which request it is.
inline constexpr std::string_view kPid = "pid";
inline constexpr std::string_view kQid = "qid";
inline constexpr std::string_view kVid = "vid";
inline constexpr std::string_view kWid = "wid";
inline constexpr std::string_view kTid = "tid";
inline constexpr std::string_view kSid = "sid";
inline constexpr std::string_view kUid = "uid";
inline constexpr std::string_view kKey = "keyx";
inline constexpr std::string_view kDate1 = "date1";
inline constexpr std::string_view kDate2 = "date2";
inline constexpr std::string_view kRating = "rating";
inline constexpr std::string_view kSessions = "sessions";
inline constexpr std::string_view kIp = "ip";
inline constexpr std::string_view kPort = "port";
inline constexpr std::string_view kR13 = "R13";
inline constexpr std::string_view kR14 = "R14";
inline constexpr std::string_view kR15 = "R15";
// The photo upload's file field.
inline constexpr std::string_view kFile = "file";
}  // namespace field

// The stems of this game's result fields on the accounts script; on the wire each follows the game prefix
// (`GameField(prefix, stem)`: "melk5" + "rating").
namespace gamefield {
inline constexpr std::string_view kRating = "rating";
inline constexpr std::string_view kBest = "best";
inline constexpr std::string_view kKon = "kon";
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kWon = "won";
inline constexpr std::string_view kNih = "nih";
inline constexpr std::string_view kSco = "sco";
inline constexpr std::string_view kKonL = "konl";
inline constexpr std::string_view kWinL = "winl";
inline constexpr std::string_view kWonL = "wonl";
inline constexpr std::string_view kNihL = "nihl";
inline constexpr std::string_view kScoL = "scol";
inline constexpr std::string_view kR1 = "R1";
inline constexpr std::string_view kR2 = "R2";
}  // namespace gamefield

// A game result field's wire name: the game prefix and the stem.
std::string GameField(std::string_view gamePrefix, std::string_view stem);
// A numbered field's wire name: "R" and 7 make "R7".
std::string NumberedField(std::string_view stem, int number);

enum class ClubScript {
    Accounts,     // accounts, profiles, currency, account results, the club top ten
    Stats,        // program statistics, game counters, the online tournament
    World,        // the world top-ten lists and the chat
    PhotoUpload,  // receives a member's photo
    PhotoFolder,  // serves the photos, nick + ".jpg"
};

enum class WireStyle {
    Raw,        // "R": name=value pairs joined by "&", Windows-1251 bytes (see FormBody.h for the escaping)
    Encoded,    // "E": the same pairs percent-encoded as UTF-8
    Multipart,  // the photo upload: one file field
    Get,        // the photo download: no body
};

enum class ClubRequest {
    // Accounts script.
    CreateUser,
    LoginUser,
    ReadClubTopTen,
    ReadPlaceOfRating,
    ReadMemberCount,
    ReadVyxs,
    ChangeVyxs,
    ReadInfo,
    SaveInfo,
    ReadGameRecord,
    SaveGameRecord,
    // World script.
    ReadWorldCount,
    ReadWorldTopTen,
    ReadWorldOwn,
    WriteWorldEntry,
    // Statistics script.
    ReadStats,
    CountLaunch,
    SendLike,
    SendGameCounters,
    CreateTourParticipant,
    ReadTourParticipant,
    UpdateTourRating,
    // The online tournament's lobby and top ten (statistics script).
    ReadTourTables,
    CreateTourTable,
    RemoveTourTable,
    ReadTourPlace,
    ReadTourTopTen,
    ReadTourPlayerCount,
    // Photos.
    UploadPhoto,
    FetchPhoto,
};

struct RequestLayout {
    ClubRequest id;
    std::string_view name;  // the request's name in code, "CreateUser"
    ClubScript script;
    WireStyle style;
    bool setsTimeout = false;         // sets the shared client's read timeout before posting
    std::vector<std::string> fields;  // in the order sent, the game prefix applied
    bool trailingStar = false;        // the last value is followed by "*"
    bool closingAmpersand = false;    // the body ends with a bare "&"
};

class RequestCatalogue {
public:
    explicit RequestCatalogue(std::string_view gamePrefix = kDefaultGamePrefix);

    const std::string& gamePrefix() const { return m_gamePrefix; }
    const std::vector<RequestLayout>& all() const { return m_specs; }
    const RequestLayout& layout(ClubRequest id) const;

    // The request of this script whose field names are exactly these (in any order); nothing when no
    // request matches or a name repeats. Only the form styles (R and E) are looked up.
    const RequestLayout* find(ClubScript script, const std::vector<std::string>& fieldNames) const;

private:
    std::string m_gamePrefix;
    std::vector<RequestLayout> m_specs;
};

std::string_view ScriptName(ClubScript script);

}  // namespace korvel
