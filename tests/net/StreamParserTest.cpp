#include "net/StreamParser.h"

#include <gtest/gtest.h>

#include <random>

namespace korvel {
namespace {

using namespace std::string_view_literals;

// One event as a short line, so whole sequences compare at a glance.
std::string Describe(const PeerEvent& e) {
    switch (e.kind) {
        case PeerEvent::Kind::Step:
            return "step " + std::to_string(e.step.fromRow) + "," + std::to_string(e.step.fromCol) + "-" +
                   std::to_string(e.step.toRow) + "," + std::to_string(e.step.toCol);
        case PeerEvent::Kind::TimeReport:
            return e.seconds ? "report " + std::to_string(static_cast<int>(*e.seconds * 100 + 0.5)) : "report ?";
        case PeerEvent::Kind::Control: return std::string("control ") + ControlName(e.control);
        case PeerEvent::Kind::Text: return "text " + e.text;
        case PeerEvent::Kind::Overflow: return "overflow";
    }
    return "";
}

std::vector<std::string> FeedAll(StreamParser& parser, const std::vector<std::string_view>& chunks) {
    std::vector<std::string> out;
    for (std::string_view chunk : chunks)
        for (const PeerEvent& e : parser.Feed(chunk)) out.push_back(Describe(e));
    for (const PeerEvent& e : parser.Flush()) out.push_back(Describe(e));
    return out;
}

std::vector<std::string_view> Whole(std::string_view s) { return {s}; }

std::vector<std::string_view> Bytes(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size(); ++i) out.push_back(s.substr(i, 1));
    return out;
}

std::vector<std::string_view> RandomChunks(std::string_view s, std::mt19937& random) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 25)(random);
        out.push_back(s.substr(at, n));
        at += n;
    }
    return out;
}

struct StreamCase {
    const char* name;
    std::string_view stream;
    std::vector<std::string> events;
};

const StreamCase kStreams[] = {
    {"handshake answer and a step in one read",
     "connect2Host1hh6354#### #### ####",
     {"text connect2Host1", "step 5,8-6,7"}},
    {"chat line then a step", "sHellohh6756#### #### ####", {"text sHello", "step 5,4-6,5"}},
    {"step then a chat line", "hh6756#### #### ####sHello", {"step 5,4-6,5", "text sHello"}},
    {"last step then its time report", "hh6756#### #### ####ht00001240 #### ####", {"step 5,4-6,5", "report 1240"}},
    {"two jumps of one capture", "hh3254#### #### ####hh5476#### #### ####", {"step 8,9-6,7", "step 6,7-4,5"}},
    {"a 21-character report from a peer writing milliseconds",
     "ht000312400 #### ####hh6756#### #### ####",
     {"report 19240", "step 5,4-6,5"}},
    {"a report that does not read as a time", "ht99999999 #### ####", {"report ?"}},
    {"garbage around a step", "xyz\x01\x02hh6354#### #### ####qq", {"text xyz\x01\x02", "step 5,8-6,7", "text qq"}},
    {"a handshake request", "vyx2415connect1Guest2", {"text vyx2415connect1Guest2"}},
    {"a handshake with a rating then a chat", "vyx2415connect1Guest2$1000", {"text vyx2415connect1Guest2$1000"}},
    {"a chat text shaped like a draw acceptance", "shxni2 #### #### ####", {"text shxni2 #### #### ####"}},
    {"draw offer, chat, refusal",
     "hxni1 #### #### ####sOh, nohxni3 #### #### ####",
     {"control ni1", "text sOh, no", "control ni3"}},
    {"a step cut short waits", "hh6354#### ##", {}},
    {"digits 0 and 9", "hh0990#### #### ####", {"step 0,0-0,0"}},
    {"a chat in Windows-1251",
     "s\xcf\xf0\xe8\xe2\xe5\xf2hxwon #### #### ####",
     {"text s\xcf\xf0\xe8\xe2\xe5\xf2", "control won"}},
    {"a near miss is text", "hh635#### #### ####x", {"text hh635#### #### ####x"}},
};

TEST(StreamParserTest, EveryDeliveryGivesTheSameEvents) {
    std::mt19937 random(12345);
    for (const StreamCase& c : kStreams) {
        SCOPED_TRACE(c.name);
        StreamParser whole, bytes;
        EXPECT_EQ(FeedAll(whole, Whole(c.stream)), c.events);
        EXPECT_EQ(FeedAll(bytes, Bytes(c.stream)), c.events);
        for (int round = 0; round < 20; ++round) {
            StreamParser chunks;
            EXPECT_EQ(FeedAll(chunks, RandomChunks(c.stream, random)), c.events);
        }
    }
}

TEST(StreamParserTest, TheWholeTableInOneStream) {
    // Game messages end every case above, or the text runs to a pause: joined, each text case keeps its
    // events when a pause follows it.
    StreamParser parser;
    std::vector<std::string> expected, got;
    for (const StreamCase& c : kStreams) {
        if (c.events.empty()) continue;
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        for (std::string_view chunk : Bytes(c.stream))
            for (const PeerEvent& e : parser.Feed(chunk)) got.push_back(Describe(e));
        for (const PeerEvent& e : parser.Flush()) got.push_back(Describe(e));
    }
    EXPECT_EQ(got, expected);
}

TEST(StreamParserTest, TextBeyondTheCapBreaksTheConnection) {
    StreamParser parser;
    const std::string garbage(StreamParser::kMaxPendingBytes + 1, 'x');
    const auto events = parser.Feed(garbage);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PeerEvent::Kind::Overflow);
    EXPECT_FALSE(parser.HasPending());

    // Megabytes in pieces: messages between the pieces still come through, garbage never piles up.
    StreamParser chunked;
    int overflows = 0, steps = 0;
    const std::string block(1000, 'g');
    for (int i = 0; i < 2000; ++i) {
        for (const PeerEvent& e : chunked.Feed(block)) overflows += e.kind == PeerEvent::Kind::Overflow;
        if (i % 100 == 0)
            for (const PeerEvent& e : chunked.Feed("hh6354#### #### ####")) steps += e.kind == PeerEvent::Kind::Step;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_GT(overflows, 0);
}

TEST(StreamParserTest, AStepCutShortSurvivesAPause) {
    StreamParser parser;
    EXPECT_TRUE(parser.Feed("hh6354##").empty());
    EXPECT_TRUE(parser.Flush().empty());
    const auto events = parser.Feed("## #### ####");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PeerEvent::Kind::Step);
}

}  // namespace
}  // namespace korvel
