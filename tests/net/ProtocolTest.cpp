#include "net/Protocol.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using namespace std::string_view_literals;

TEST(ProtocolTest, StepMessagesAreMirroredIntoTheReceiversBoard) {
    // The server steps from board index (8, 5) to (7, 6); the client sees (5, 8) to (6, 7).
    EXPECT_EQ(StepMessage(Step{8, 5, 7, 6}), "hh6354#### #### ####");
    EXPECT_EQ(ReadStepMessage("hh6354#### #### ####"), (Step{5, 8, 6, 7}));
    EXPECT_EQ(ReadStepMessage("hh1188#### #### ####"), (Step{10, 10, 3, 3}));
    // Digits outside 1..8 give index 0, which no legal step has.
    EXPECT_EQ(ReadStepMessage("hh0945#### #### ####"), (Step{0, 0, 7, 6}));
    for (char d = '0'; d <= '9'; ++d) {
        const int index = MirrorDigit(d);
        if (d >= '1' && d <= '8')
            EXPECT_EQ(index, 13 - (d - '0' + 2));
        else
            EXPECT_EQ(index, 0);
    }
    // A step sent by one copy and read by the other lands on the rotated squares.
    const Step own{10, 3, 9, 4};
    EXPECT_EQ(ReadStepMessage(StepMessage(own)), (Step{3, 10, 4, 9}));
}

TEST(ProtocolTest, TimeReportsAreTwentyCharacters) {
    struct Case {
        double seconds;
        const char* message;
    } cases[] = {
        {12.4, "ht00001240 #### ####"},
        {3 * 60 + 12.4, "ht00031240 #### ####"},
        {0.0, "ht00000000 #### ####"},
        {3600.0 + 59.999, "ht01010000 #### ####"},  // hundredths round up into the seconds
        {2 * 3600 + 5 * 60 + 7.99, "ht02050799 #### ####"},
        {120.0 * 3600, "ht99595999 #### ####"},  // hours held at 99
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(TimeReportMessage(c.seconds), c.message);
        EXPECT_EQ(TimeReportMessage(c.seconds).size(), kGameMessageLength);
    }
    EXPECT_DOUBLE_EQ(*ReadTimeReport("ht00031240 #### ####"), 192.4);
    // A peer writing milliseconds in full sends three digits and 21 characters.
    EXPECT_DOUBLE_EQ(*ReadTimeReport("ht000312400 #### ####"), 192.4);
    EXPECT_DOUBLE_EQ(*ReadTimeReport("ht000312040 #### ####"), 192.04);
    EXPECT_FALSE(ReadTimeReport("ht99999999 #### ####"));
    EXPECT_FALSE(ReadTimeReport("ht00600000 #### ####"));
    EXPECT_FALSE(ReadTimeReport("ht0000 #### ####"));
}

TEST(ProtocolTest, ControlMessages) {
    const std::pair<Control, const char*> cases[] = {
        {Control::Surrender, "hxwon #### #### ####"},   {Control::TimeUp, "hxtim #### #### ####"},
        {Control::DrawOffer, "hxni1 #### #### ####"},   {Control::DrawAccepted, "hxni2 #### #### ####"},
        {Control::DrawRefused, "hxni3 #### #### ####"},
    };
    for (const auto& [control, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ControlMessage(control), message);
        EXPECT_EQ(ReadControl(message), control);
    }
    EXPECT_FALSE(ReadControl("hxni4 #### #### ####"));
}

TEST(ProtocolTest, HandshakeRequestAndAnswer) {
    EXPECT_EQ(HandshakeRequestMessage("Guest2", std::nullopt), "vyx2415connect1Guest2");
    EXPECT_EQ(HandshakeRequestMessage("Guest2", 1000.0), "vyx2415connect1Guest2$1000");
    EXPECT_EQ(HandshakeRequestMessage("Guest2", 1012.5), "vyx2415connect1Guest2$1012.5");
    EXPECT_EQ(HandshakeRequestMessage("Алексей", std::nullopt), "vyx2415connect1\xc0\xeb\xe5\xea\xf1\xe5\xe9");
    EXPECT_EQ(HandshakeAnswerMessage("Host1"), "connect2Host1");
    EXPECT_EQ(HandshakeAnswerMessage("ABCDEFGHIJKLMN"), "connect2ABCDEFGHIJ");

    const auto single = ReadHandshakeRequest("vyx2415connect1Guest2  ", false);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->name, "Guest2");
    EXPECT_FALSE(single->rating);

    struct Case {
        std::string_view text;
        bool table;
        bool valid;
        const char* name;
        double rating;
    } cases[] = {
        {"vyx2414connect1Old", false, false, "", 0},  // another version
        {"vyx2414connect1Old$1000", true, true, "Old", 1000},
        {"vyx2515connect1Other", false, false, "", 0},  // another game
        {"vyx2415connect1Guest2$1000", true, true, "Guest2", 1000},
        {"vyx2415connect1Guest2$1012,5", true, true, "Guest2", 1012.5},
        {"vyx2415connect1Guest2$1012.5", true, true, "Guest2", 1012.5},
        {"vyx2415connect1Guest2", true, false, "", 0},  // a table needs a rating
        {"vyx2415connect1Guest2$many", true, false, "", 0},
        {"vyx2415connect1Guest2$1000", false, false, "", 0},  // a table's client at a plain game
        {"vyx2415connect1Guest2$1012,5", false, false, "", 0},
        {"vyx2415connect1Cash$", false, true, "Cash$", 0},  // a "$" in a plain name
        {"vyx2415connect1A$b", false, true, "A$b", 0},
        // At a plain game a "$" and a number within the 10 characters a copy sends are part of the name.
        {"vyx2415connect1Cash$100", false, true, "Cash$100", 0},
        {"vyx2415connect1Bob$2", false, true, "Bob$2", 0},
        {"vyx2415connect1Anna$12.5", false, true, "Anna$12.5", 0},
        {"vyx2415connect1Maximili$9", false, true, "Maximili$9", 0},
        {"vyx2415connect1Maximilia$9", false, false, "", 0},  // 11 characters: a table's client
        // At a table the rating follows the first "$": such a name cannot sit down there.
        {"vyx2415connect1Cash$100$1000", true, false, "", 0},
        {"vyx2415connect1Bob$2$1000", true, false, "", 0},
        {"vyx2415connect", false, false, "", 0},
        {"VYX2415connect1A", false, false, "", 0},
        {"vyx2415connect1A\r\nB\x00"
         "C"sv,
         false, true, "A__B_C", 0},
        {"vyx2415connect1ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", false, true, "ABCDEFGHIJ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto request = ReadHandshakeRequest(c.text, c.table);
        ASSERT_EQ(request.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(request->name, c.name);
        if (c.table) {
            EXPECT_DOUBLE_EQ(*request->rating, c.rating);
        }
    }

    EXPECT_EQ(ReadHandshakeAnswer("connect2Host1"), std::optional<std::string>("Host1"));
    EXPECT_EQ(ReadHandshakeAnswer("connect2ABCDEFGHIJ"), std::optional<std::string>("ABCDEFGHIJ"));
    EXPECT_EQ(ReadHandshakeAnswer("connect2\xc8\xe2\xe0\xed"), std::optional<std::string>("Иван"));
    EXPECT_FALSE(ReadHandshakeAnswer("connect1Host1"));
}

TEST(ProtocolTest, ChatTextTravelsInWindows1251AndArrivesSafe) {
    EXPECT_EQ(ChatMessage("Hello"), "sHello");
    EXPECT_EQ(ChatMessage("Привет"), "s\xcf\xf0\xe8\xe2\xe5\xf2");
    EXPECT_EQ(PeerText("a\tb\x7f"
                       "c"),
              "a_b_c");
    EXPECT_EQ(PeerText("\xcf\xf0\xe8\xe2\xe5\xf2"), "Привет");
}

TEST(ProtocolTest, RatingsReadWithEitherSeparator) {
    EXPECT_EQ(FormatRating(1000.0), "1000");
    EXPECT_EQ(FormatRating(987.25), "987.25");
    EXPECT_DOUBLE_EQ(*ReadRating("987,25"), 987.25);
    EXPECT_DOUBLE_EQ(*ReadRating("-3.5"), -3.5);
    for (const char* bad : {"", ",", "1.2.3", "12a", "1 000"}) EXPECT_FALSE(ReadRating(bad)) << bad;
}

}  // namespace
}  // namespace korvel
