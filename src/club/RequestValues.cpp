#include "club/RequestValues.h"

#include "club/WireNumbers.h"

namespace korvel {

namespace {
std::string N(long long value) { return std::to_string(value); }
}  // namespace

std::vector<std::string> CreateUserValues(const TVyxUser& u) {
    return {u.Nick,  u.Pw,  u.City, u.Country1, u.Country2, u.Sex,    u.EMail,
            u.DateR, u.R01, u.R02,  u.R03,      N(u.R04),   N(u.R05), N(u.R06)};
}

std::vector<std::string> SaveInfoValues(std::string_view nick, const TInfo14& info) {
    std::vector<std::string> values = {std::string(nick), "0"};
    for (auto& field : InfoWireValues(info)) values.push_back(std::move(field));
    return values;
}

std::vector<std::string> SaveGameRecordValues(std::string_view nick, std::string_view pw, const TVyxGame& g) {
    return {
        std::string(nick), std::string(pw), WireFloat(g.Rating), N(g.Best), N(g.Kon),  N(g.Win),  N(g.Won), N(g.Nih),
        N(g.Sco),          N(g.KonL),       N(g.WinL),           N(g.WonL), N(g.NihL), N(g.ScoL), N(g.R1),  g.R2};
}

std::vector<std::string> WorldEntryValues(int listNumber, const TVyxRecord& e) {
    // The body closes R10 with its own "*"; the record's default "#*" already holds one.
    std::string r10 = e.R10;
    if (!r10.empty() && r10.back() == '*') r10.pop_back();
    return {N(listNumber), e.Nick, e.City, e.Country, N(e.Score), e.R07, std::string(kWorldEntryVersion), e.R09, r10};
}

std::vector<std::string> TourParticipantValues(int gameId, const TVyxTour& p) {
    return {N(gameId),           p.Nick,        p.Country, p.City,   p.Sex,    p.Email, p.Key, p.Date1,
            WireFloat(p.Rating), N(p.Sessions), p.Date2,   N(p.R13), N(p.R14), p.R15};
}

std::vector<std::string> TourRatingValues(int gameId, const TVyxTour& p) {
    return {N(gameId), p.Nick, p.Key, WireFloat(p.Rating), N(p.Sessions), p.Date2};
}

std::vector<std::string> TourTableValues(int gameId, const TVyxTable& t) {
    return {N(gameId), t.Nick, WireFloat(t.Rating), t.Ip, N(t.Port), t.Key, N(t.R1), N(t.R2), t.R3};
}

}  // namespace korvel
