#include "club/ClubRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace korvel {
namespace {

bool IsForm(const RequestLayout& s) { return s.style == WireStyle::Raw || s.style == WireStyle::Encoded; }

TEST(RequestCatalogue, EveryFormRequestIsFoundByItsFieldNamesInAnyOrder) {
    const RequestCatalogue catalogue;
    for (const auto& layout : catalogue.all()) {
        if (!IsForm(layout)) continue;
        SCOPED_TRACE(std::string(layout.name));
        auto names = layout.fields;
        std::reverse(names.begin(), names.end());
        EXPECT_EQ(catalogue.find(layout.script, names), &layout);
        EXPECT_EQ(&catalogue.layout(layout.id), &layout);
    }
}

TEST(RequestCatalogue, NoTwoRequestsOfAScriptShareTheirFieldNames) {
    const RequestCatalogue catalogue;
    std::set<std::pair<ClubScript, std::set<std::string>>> seen;
    for (const auto& layout : catalogue.all()) {
        if (!IsForm(layout)) continue;
        const std::set<std::string> names(layout.fields.begin(), layout.fields.end());
        EXPECT_EQ(names.size(), layout.fields.size()) << layout.name;
        EXPECT_TRUE(seen.insert({layout.script, names}).second) << layout.name;
    }
}

TEST(RequestCatalogue, RequestsSharingTheirFirstNameAreToldApart) {
    const RequestCatalogue catalogue;
    struct Row {
        ClubScript script;
        std::vector<std::string> names;
        ClubRequest expected;
    };
    const Row rows[] = {
        {ClubScript::Stats, {"gid"}, ClubRequest::ReadStats},
        {ClubScript::World, {"gid"}, ClubRequest::ReadWorldTopTen},
        {ClubScript::Stats, {"gid", "stat1", "stat2"}, ClubRequest::CountLaunch},
        {ClubScript::Stats, {"gid", "stat3", "stat4"}, ClubRequest::SendLike},
        {ClubScript::World, {"gid", "nick", "city"}, ClubRequest::ReadWorldOwn},
        {ClubScript::Accounts, {"nick", "pw", "label0"}, ClubRequest::LoginUser},
        {ClubScript::Accounts, {"nick", "pw", "melk5best"}, ClubRequest::ReadGameRecord},
        {ClubScript::Accounts, {"nick", "labelvyxread"}, ClubRequest::ReadVyxs},
        {ClubScript::Accounts, {"nick", "labelinforead"}, ClubRequest::ReadInfo},
        {ClubScript::Stats, {"pid", "nick", "keyx"}, ClubRequest::ReadTourParticipant},
        {ClubScript::Stats, {"tid", "nick", "keyx"}, ClubRequest::ReadTourPlace},
        {ClubScript::Stats, {"wid", "nick", "keyx"}, ClubRequest::RemoveTourTable},
    };
    for (const auto& row : rows) {
        const RequestLayout* layout = catalogue.find(row.script, row.names);
        ASSERT_NE(layout, nullptr) << row.names.front();
        EXPECT_EQ(layout->id, row.expected) << layout->name;
    }
    EXPECT_EQ(catalogue.find(ClubScript::Accounts, {"nick", "pw"}), nullptr);
    EXPECT_EQ(catalogue.find(ClubScript::Accounts, {"nick", "pw", "label0", "label0"}), nullptr);
    EXPECT_EQ(catalogue.find(ClubScript::World, {"nick", "pw", "label0"}), nullptr);
    EXPECT_EQ(catalogue.find(ClubScript::Stats, {}), nullptr);
}

TEST(RequestCatalogue, TheGamePrefixNamesTheResultFields) {
    const RequestCatalogue standard;
    const auto& save = standard.layout(ClubRequest::SaveGameRecord);
    const std::vector<std::string> expected = {
        "nick",     "pw",        "melk5rating", "melk5best", "melk5kon",  "melk5win",  "melk5won", "melk5nih",
        "melk5sco", "melk5konl", "melk5winl",   "melk5wonl", "melk5nihl", "melk5scol", "melk5R1",  "melk5R2"};
    EXPECT_EQ(save.fields, expected);
    EXPECT_EQ(standard.layout(ClubRequest::ReadClubTopTen).fields, std::vector<std::string>{"melk5kon"});

    const RequestCatalogue other("abc");
    EXPECT_EQ(other.layout(ClubRequest::ReadPlaceOfRating).fields, std::vector<std::string>{"abcrating"});
    EXPECT_EQ(other.find(ClubScript::Accounts, {"abckon"})->id, ClubRequest::ReadClubTopTen);
    EXPECT_EQ(other.find(ClubScript::Accounts, {"melk5kon"}), nullptr);
}

TEST(RequestCatalogue, StylesTimeoutsAndClosingCharacters) {
    const RequestCatalogue catalogue;
    std::set<std::string_view> timed, starred, ampersand, encoded;
    for (const auto& layout : catalogue.all()) {
        if (layout.setsTimeout) timed.insert(layout.name);
        if (layout.trailingStar) starred.insert(layout.name);
        if (layout.closingAmpersand) ampersand.insert(layout.name);
        if (layout.style == WireStyle::Encoded) encoded.insert(layout.name);
    }
    EXPECT_EQ(timed, (std::set<std::string_view>{"ReadWorldTopTen", "ReadWorldOwn", "ReadStats", "ReadTourParticipant",
                                                 "ReadTourTables", "ReadTourPlace", "ReadTourTopTen"}));
    EXPECT_EQ(starred, (std::set<std::string_view>{"WriteWorldEntry", "CreateTourParticipant", "CreateTourTable"}));
    EXPECT_EQ(ampersand, (std::set<std::string_view>{"ReadTourParticipant"}));
    EXPECT_EQ(encoded, (std::set<std::string_view>{"LoginUser", "ReadClubTopTen", "ReadVyxs", "ReadInfo",
                                                   "ReadGameRecord", "ReadWorldCount", "ReadWorldTopTen", "ReadStats",
                                                   "ReadTourTables", "ReadTourTopTen", "ReadTourPlayerCount"}));
}

}  // namespace
}  // namespace korvel
