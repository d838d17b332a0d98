#include "club/RequestValues.h"

#include <gtest/gtest.h>

#include "club/FormBody.h"

namespace korvel {
namespace {

TEST(RequestValues, RecordsTravelThroughTheirRequests) {
    const RequestCatalogue catalogue;
    TVyxUser user = LoginDefaults("amber", "pw12");
    user.City = "Ёлкино";
    TVyxGame game;
    game.Rating = -0.195;
    game.Kon = 5;
    TVyxRecord entry;
    entry.Nick = "amber";
    entry.Score = 7;
    TVyxTour participant;
    participant.Nick = "amber";
    participant.Rating = 1034.5;
    TInfo14 info;
    info.Skype = "s";
    info.WebSite = "w";
    TVyxTable table;
    table.Nick = "amber";
    table.Port = 2000;

    struct Row {
        ClubRequest request;
        std::vector<std::string> values;
        std::string_view field;
        std::string_view expected;
    };
    const Row rows[] = {
        {ClubRequest::CreateUser, CreateUserValues(user), "city", "Ёлкино"},
        {ClubRequest::SaveInfo, SaveInfoValues("amber", info), "website", "w"},
        {ClubRequest::SaveGameRecord, SaveGameRecordValues("amber", "pw12", game), "melk5rating", "-0.195"},
        {ClubRequest::WriteWorldEntry, WorldEntryValues(324, entry), "R10", "#"},
        {ClubRequest::CreateTourParticipant, TourParticipantValues(24, participant), "rating", "1034.5"},
        {ClubRequest::UpdateTourRating, TourRatingValues(24, participant), "qid", "24"},
        {ClubRequest::CreateTourTable, TourTableValues(24, table), "port", "2000"},
    };
    for (const auto& row : rows) {
        const RequestLayout& layout = catalogue.layout(row.request);
        SCOPED_TRACE(std::string(layout.name));
        auto body = BuildRequestBody(layout, row.values);
        ASSERT_TRUE(body) << body.error();
        auto decoded = DecodeRequest(catalogue, layout.script, *body);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded->layout, &layout);
        EXPECT_EQ(decoded->value(row.field), row.expected);
    }
}

}  // namespace
}  // namespace korvel
