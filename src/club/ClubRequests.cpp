#include "club/ClubRequests.h"

#include <algorithm>
#include <cstdlib>

namespace korvel {
namespace {

std::vector<std::string> Prefixed(std::string_view prefix, std::initializer_list<std::string_view> names) {
    std::vector<std::string> out;
    for (auto name : names) out.push_back(std::string(prefix) + std::string(name));
    return out;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> Numbered(std::string_view stem, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(std::string(stem) + std::to_string(i));
    return out;
}

std::vector<std::string> SortedCopy(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

RequestCatalogue::RequestCatalogue(std::string_view gamePrefix) : m_gamePrefix(gamePrefix) {
    using S = ClubScript;
    using W = WireStyle;
    using R = ClubRequest;
    const std::string_view p = m_gamePrefix;
    m_specs = {
        {R::CreateUser,
         "CreateUser",
         S::Accounts,
         W::Raw,
         false,
         {"nick", "pw", "city", "country1", "country2", "sex", "email", "dater", "R01", "R02", "R03", "R04", "R05",
          "R06"}},
        {R::LoginUser, "LoginUser", S::Accounts, W::Encoded, false, {"nick", "pw", "label0"}},
        {R::ReadClubTopTen, "ReadClubTopTen", S::Accounts, W::Encoded, false, Prefixed(p, {"kon"})},
        {R::ReadPlaceOfRating, "ReadPlaceOfRating", S::Accounts, W::Raw, false, Prefixed(p, {"rating"})},
        {R::ReadMemberCount, "ReadMemberCount", S::Accounts, W::Raw, false, {"label1"}},
        {R::ReadVyxs, "ReadVyxs", S::Accounts, W::Encoded, false, {"nick", "labelvyxread"}},
        {R::ChangeVyxs, "ChangeVyxs", S::Accounts, W::Raw, false, {"nick", "labelvyxsave", "R04"}},
        {R::ReadInfo, "ReadInfo", S::Accounts, W::Encoded, false, {"nick", "labelinforead"}},
        {R::SaveInfo,
         "SaveInfo",
         S::Accounts,
         W::Raw,
         false,
         {"nick", "labelinfosave", "namei", "name2", "about", "telephone", "emailo", "website", "skype", "ok", "vk",
          "telegram", "facebook", "twitter", "instagramm", "youtube"}},
        {R::ReadGameRecord, "ReadGameRecord", S::Accounts, W::Encoded, false,
         Join({"nick", "pw"}, Prefixed(p, {"best"}))},
        {R::SaveGameRecord, "SaveGameRecord", S::Accounts, W::Raw, false,
         Join({"nick", "pw"}, Prefixed(p, {"rating", "best", "kon", "win", "won", "nih", "sco", "konl", "winl", "wonl",
                                           "nihl", "scol", "R1", "R2"}))},

        {R::ReadWorldCount, "ReadWorldCount", S::World, W::Encoded, false, {"rgid"}},
        {R::ReadWorldTopTen, "ReadWorldTopTen", S::World, W::Encoded, true, {"gid"}},
        {R::ReadWorldOwn, "ReadWorldOwn", S::World, W::Raw, true, {"gid", "nick", "city"}},
        {R::WriteWorldEntry,
         "WriteWorldEntry",
         S::World,
         W::Raw,
         false,
         {"gid", "nick", "city", "country", "score", "R7", "R8", "R9", "R10"},
         true},

        {R::ReadStats, "ReadStats", S::Stats, W::Encoded, true, {"gid"}},
        {R::CountLaunch, "CountLaunch", S::Stats, W::Raw, false, {"gid", "stat1", "stat2"}},
        {R::SendLike, "SendLike", S::Stats, W::Raw, false, {"gid", "stat3", "stat4"}},
        {R::SendGameCounters, "SendGameCounters", S::Stats, W::Raw, false, Join({"gid"}, Numbered("R", 1, 12))},
        {R::CreateTourParticipant,
         "CreateTourParticipant",
         S::Stats,
         W::Raw,
         false,
         {"pid", "nick", "country", "city", "sex", "email", "keyx", "date1", "rating", "sessions", "date2", "R13",
          "R14", "R15"},
         true},
        {R::ReadTourParticipant, "ReadTourParticipant", S::Stats, W::Raw, true, {"pid", "nick", "keyx"}, false, true},
        {R::UpdateTourRating,
         "UpdateTourRating",
         S::Stats,
         W::Raw,
         false,
         {"qid", "nick", "keyx", "rating", "sessions", "date2"}},

        {R::ReadTourTables, "ReadTourTables", S::Stats, W::Encoded, true, {"vid"}},
        {R::CreateTourTable,
         "CreateTourTable",
         S::Stats,
         W::Raw,
         false,
         {"vid", "nick", "rating", "ip", "port", "keyx", "R1", "R2", "R3"},
         true},
        {R::RemoveTourTable, "RemoveTourTable", S::Stats, W::Raw, false, {"wid", "nick", "keyx"}},
        {R::ReadTourPlace, "ReadTourPlace", S::Stats, W::Raw, true, {"tid", "nick", "keyx"}},
        {R::ReadTourTopTen, "ReadTourTopTen", S::Stats, W::Encoded, true, {"sid"}},
        {R::ReadTourPlayerCount, "ReadTourPlayerCount", S::Stats, W::Encoded, false, {"uid"}},

        {R::UploadPhoto, "UploadPhoto", S::PhotoUpload, W::Multipart, false, {"file"}},
        {R::FetchPhoto, "FetchPhoto", S::PhotoFolder, W::Get, false, {}},
    };
}

const RequestLayout& RequestCatalogue::layout(ClubRequest id) const {
    for (const auto& s : m_specs) {
        if (s.id == id) return s;
    }
    std::abort();  // every enumerator has its entry above
}

const RequestLayout* RequestCatalogue::find(ClubScript script, const std::vector<std::string>& fieldNames) const {
    const auto wanted = SortedCopy(fieldNames);
    if (std::adjacent_find(wanted.begin(), wanted.end()) != wanted.end()) return nullptr;
    for (const auto& s : m_specs) {
        if (s.script != script || (s.style != WireStyle::Raw && s.style != WireStyle::Encoded)) continue;
        if (SortedCopy(s.fields) == wanted) return &s;
    }
    return nullptr;
}

std::string_view ScriptName(ClubScript script) {
    switch (script) {
        case ClubScript::Accounts: return "accounts";
        case ClubScript::Stats: return "stats";
        case ClubScript::World: return "world";
        case ClubScript::PhotoUpload: return "photo-upload";
        case ClubScript::PhotoFolder: return "photos";
    }
    return "";
}

}  // namespace korvel
