#include "club/FormBody.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(FormBody, RawStyleIsWindows1251WithTheFieldBreakingCharactersEscaped) {
    const FormFields fields = {{"nick", "amber"}, {"city", "Москва & Ко=1+1 50%"}, {"about", "a\tb\nc"}};
    EXPECT_EQ(EncodeFormBody(WireStyle::Raw, fields),
              "nick=amber&city=\xCC\xEE\xF1\xEA\xE2\xE0 %26 \xCA\xEE%3D1%2B1 50%25&about=a%09b%0Ac");
}

TEST(FormBody, EncodedStyleIsPercentEncodedUtf8) {
    const FormFields fields = {{"nick", "a-b.c_d~e"}, {"pw", "Москва & 1+1=2 50%"}};
    EXPECT_EQ(EncodeFormBody(WireStyle::Encoded, fields),
              "nick=a-b.c_d~e&pw=%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0%20%26%201%2B1%3D2%2050%25");
}

TEST(FormBody, RequestsAddTheirStarOrClosingAmpersand) {
    const RequestCatalogue catalogue;
    auto entry = BuildRequestBody(catalogue.layout(ClubRequest::WriteWorldEntry),
                                  {"24", "amber", "Ostal", "1-001", "7", "M", "4.0", "#", "#"});
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(*entry, "gid=24&nick=amber&city=Ostal&country=1-001&score=7&R7=M&R8=4.0&R9=#&R10=#*");

    auto participant = BuildRequestBody(catalogue.layout(ClubRequest::ReadTourParticipant), {"24", "amber", "K3y"});
    ASSERT_TRUE(participant);
    EXPECT_EQ(*participant, "pid=24&nick=amber&keyx=K3y&");

    auto login = BuildRequestBody(catalogue.layout(ClubRequest::LoginUser), {"amber", "p@ss word", "0"});
    ASSERT_TRUE(login);
    EXPECT_EQ(*login, "nick=amber&pw=p%40ss%20word&label0=0");

    EXPECT_FALSE(BuildRequestBody(catalogue.layout(ClubRequest::LoginUser), {"amber", "pw"}));
    EXPECT_FALSE(BuildRequestBody(catalogue.layout(ClubRequest::FetchPhoto), {}));
}

TEST(FormBody, EveryRequestComesBackAsSentThroughTheDecoder) {
    const RequestCatalogue catalogue;
    const std::string tricky = "Ёлка & co=1+1 50% ~$*#";
    for (const auto& layout : catalogue.all()) {
        if (layout.style != WireStyle::Raw && layout.style != WireStyle::Encoded) continue;
        SCOPED_TRACE(std::string(layout.name));
        std::vector<std::string> values;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) values.push_back(tricky + std::to_string(i));
        auto body = BuildRequestBody(layout, values);
        ASSERT_TRUE(body);
        auto decoded = DecodeRequest(catalogue, layout.script, *body);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded->layout, &layout);
        ASSERT_EQ(decoded->fields.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(decoded->fields[i].name, layout.fields[i]);
            EXPECT_EQ(decoded->fields[i].value, values[i]);
            EXPECT_EQ(decoded->value(layout.fields[i]), values[i]);
        }
    }
}

TEST(FormBody, MalformedBodiesAreRefused) {
    struct Row {
        const char* what;
        std::string body;
        WireStyle style;
    };
    const Row rows[] = {
        {"bare percent", "nick=50%", WireStyle::Raw},
        {"percent with one digit", "nick=5%4", WireStyle::Raw},
        {"percent with no hex", "nick=%zz&pw=1", WireStyle::Encoded},
        {"duplicate name", "nick=a&pw=b&nick=c", WireStyle::Raw},
        {"raw control character", "nick=a\nb", WireStyle::Raw},
        {"escaped control character", "nick=a%0Db", WireStyle::Encoded},
        {"delete character", "nick=a\x7F", WireStyle::Raw},
        {"field without equals", "nick=a&b&pw=c", WireStyle::Raw},
        {"empty name", "=a", WireStyle::Raw},
        {"empty field in the middle", "nick=a&&pw=b", WireStyle::Raw},
        {"two closing ampersands", "nick=a&&", WireStyle::Raw},
        {"only an ampersand", "&", WireStyle::Raw},
        {"malformed UTF-8", "nick=%D0", WireStyle::Encoded},
        {"overlong UTF-8", "nick=%C0%AF", WireStyle::Encoded},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto fields = DecodeFormBody(row.body, row.style);
        EXPECT_FALSE(fields);
        EXPECT_FALSE(fields.error().empty());
    }
}

TEST(FormBody, DecodingReadsEachStyleAsItIsWritten) {
    auto raw = DecodeFormBody("city=\xCC\xEE\xF1\xEA\xE2\xE0+1%2B1&R15=#*&", WireStyle::Raw);
    ASSERT_TRUE(raw) << raw.error();
    EXPECT_EQ(*raw, (FormFields{{"city", "Москва+1+1"}, {"R15", "#*"}}));

    auto encoded = DecodeFormBody("pw=a+b%20c%d0%b0", WireStyle::Encoded);
    ASSERT_TRUE(encoded) << encoded.error();
    EXPECT_EQ(*encoded, (FormFields{{"pw", "a b cа"}}));

    auto empty = DecodeFormBody("", WireStyle::Raw);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(FormBody, RequestsAreRecognisedByTheirFieldsAndTheirStarIsTakenOff) {
    const RequestCatalogue catalogue;
    auto entry = DecodeRequest(catalogue, ClubScript::World,
                               "gid=324&nick=amber&city=Ostal&country=Russia&score=7&R7=M&R8=4.0&R9=#&R10=#*");
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(entry->layout->id, ClubRequest::WriteWorldEntry);
    EXPECT_EQ(entry->value("R10"), "#");

    // A body of an older client without the star reads the same.
    auto table = DecodeRequest(catalogue, ClubScript::Stats,
                               "vid=24&nick=amber&rating=1000&ip=10.0.0.5&port=2000&keyx=K&R1=0&R2=0&R3=#");
    ASSERT_TRUE(table) << table.error();
    EXPECT_EQ(table->layout->id, ClubRequest::CreateTourTable);
    EXPECT_EQ(table->value("R3"), "#");
    EXPECT_EQ(table->value("nothing"), "");

    auto check = DecodeRequest(catalogue, ClubScript::Stats, "pid=24&nick=amber&keyx=K&");
    ASSERT_TRUE(check) << check.error();
    EXPECT_EQ(check->layout->id, ClubRequest::ReadTourParticipant);

    EXPECT_FALSE(DecodeRequest(catalogue, ClubScript::Stats, "pid=24&nick=amber"));
    EXPECT_FALSE(DecodeRequest(catalogue, ClubScript::Accounts, "nick=a&pw=b&label0=0&label0=0"));
    EXPECT_FALSE(DecodeRequest(catalogue, ClubScript::Accounts, "nick=a&pw=b&label0=0&x=1"));
    // "&" inside a raw value splits it into a field of its own.
    EXPECT_FALSE(DecodeRequest(catalogue, ClubScript::Accounts, "nick=a&b&labelvyxread=0"));
}

}  // namespace
}  // namespace korvel
