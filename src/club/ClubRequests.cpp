#include "club/ClubRequests.h"

#include <algorithm>
#include <cstdlib>

namespace korvel {
namespace {

using Names = std::initializer_list<std::string_view>;

std::vector<std::string> Fields(Names names) {
    std::vector<std::string> out;
    for (auto name : names) out.emplace_back(name);
    return out;
}

std::vector<std::string> Prefixed(std::string_view prefix, Names stems) {
    std::vector<std::string> out;
    for (auto stem : stems) out.push_back(GameField(prefix, stem));
    return out;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> Numbered(std::string_view stem, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(NumberedField(stem, i));
    return out;
}

std::vector<std::string> SortedCopy(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string GameField(std::string_view gamePrefix, std::string_view stem) {
    return std::string(gamePrefix) + std::string(stem);
}

std::string NumberedField(std::string_view stem, int number) { return std::string(stem) + std::to_string(number); }

RequestCatalogue::RequestCatalogue(std::string_view gamePrefix) : m_gamePrefix(gamePrefix) {
    using S = ClubScript;
    using W = WireStyle;
    using R = ClubRequest;
    using namespace field;
    namespace g = gamefield;
    const std::string_view p = m_gamePrefix;
    m_specs = {
        {R::CreateUser, "CreateUser", S::Accounts, W::Raw, false,
         Fields({kNick, kPw, kCity, kCountry1, kCountry2, kSex, kEmail, kDateR, kR01, kR02, kR03, kR04, kR05, kR06})},
        {R::LoginUser, "LoginUser", S::Accounts, W::Encoded, false, Fields({kNick, kPw, kLogin})},
        {R::ReadClubTopTen, "ReadClubTopTen", S::Accounts, W::Encoded, false, Prefixed(p, {g::kKon})},
        {R::ReadPlaceOfRating, "ReadPlaceOfRating", S::Accounts, W::Raw, false, Prefixed(p, {g::kRating})},
        {R::ReadMemberCount, "ReadMemberCount", S::Accounts, W::Raw, false, Fields({kMemberCount})},
        {R::ReadVyxs, "ReadVyxs", S::Accounts, W::Encoded, false, Fields({kNick, kVyxsRead})},
        {R::ChangeVyxs, "ChangeVyxs", S::Accounts, W::Raw, false, Fields({kNick, kVyxsSave, kR04})},
        {R::ReadInfo, "ReadInfo", S::Accounts, W::Encoded, false, Fields({kNick, kInfoRead})},
        {R::SaveInfo, "SaveInfo", S::Accounts, W::Raw, false,
         Fields({kNick, kInfoSave, kName1, kName2, kAbout, kTelephone, kEmailO, kWebSite, kSkype, kOk, kVk, kTelegram,
                 kFaceBook, kTwitter, kInstagramm, kYouTube})},
        {R::ReadGameRecord, "ReadGameRecord", S::Accounts, W::Encoded, false,
         Join(Fields({kNick, kPw}), Prefixed(p, {g::kBest}))},
        {R::SaveGameRecord, "SaveGameRecord", S::Accounts, W::Raw, false,
         Join(Fields({kNick, kPw}), Prefixed(p, {g::kRating, g::kBest, g::kKon, g::kWin, g::kWon, g::kNih, g::kSco,
                                                 g::kKonL, g::kWinL, g::kWonL, g::kNihL, g::kScoL, g::kR1, g::kR2}))},

        {R::ReadWorldCount, "ReadWorldCount", S::World, W::Encoded, false, Fields({kRgid})},
        {R::ReadWorldTopTen, "ReadWorldTopTen", S::World, W::Encoded, true, Fields({kGid})},
        {R::ReadWorldOwn, "ReadWorldOwn", S::World, W::Raw, true, Fields({kGid, kNick, kCity})},
        {R::WriteWorldEntry, "WriteWorldEntry", S::World, W::Raw, false,
         Fields({kGid, kNick, kCity, kCountry, kScore, kR7, kR8, kR9, kR10}), true},

        {R::ReadStats, "ReadStats", S::Stats, W::Encoded, true, Fields({kGid})},
        {R::CountLaunch, "CountLaunch", S::Stats, W::Raw, false, Fields({kGid, kStat1, kStat2})},
        {R::SendLike, "SendLike", S::Stats, W::Raw, false, Fields({kGid, kStat3, kStat4})},
        {R::SendGameCounters, "SendGameCounters", S::Stats, W::Raw, false,
         Join(Fields({kGid}), Numbered(kCounterStem, 1, 12))},
        {R::CreateTourParticipant, "CreateTourParticipant", S::Stats, W::Raw, false,
         Fields(
             {kPid, kNick, kCountry, kCity, kSex, kEmail, kKey, kDate1, kRating, kSessions, kDate2, kR13, kR14, kR15}),
         true},
        {R::ReadTourParticipant, "ReadTourParticipant", S::Stats, W::Raw, true, Fields({kPid, kNick, kKey}), false,
         true},
        {R::UpdateTourRating, "UpdateTourRating", S::Stats, W::Raw, false,
         Fields({kQid, kNick, kKey, kRating, kSessions, kDate2})},

        {R::ReadTourTables, "ReadTourTables", S::Stats, W::Encoded, true, Fields({kVid})},
        {R::CreateTourTable, "CreateTourTable", S::Stats, W::Raw, false,
         Join(Fields({kVid, kNick, kRating, kIp, kPort, kKey}), Numbered(kCounterStem, 1, 3)), true},
        {R::RemoveTourTable, "RemoveTourTable", S::Stats, W::Raw, false, Fields({kWid, kNick, kKey})},
        {R::ReadTourPlace, "ReadTourPlace", S::Stats, W::Raw, true, Fields({kTid, kNick, kKey})},
        {R::ReadTourTopTen, "ReadTourTopTen", S::Stats, W::Encoded, true, Fields({kSid})},
        {R::ReadTourPlayerCount, "ReadTourPlayerCount", S::Stats, W::Encoded, false, Fields({kUid})},

        {R::UploadPhoto, "UploadPhoto", S::PhotoUpload, W::Multipart, false, Fields({kFile})},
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
