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
