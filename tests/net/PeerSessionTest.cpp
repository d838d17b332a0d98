#include "net/PeerSession.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using Kind = SessionAction::Kind;

// Passes the bytes through a stream parser (with a pause at the end) into the session.
std::vector<SessionAction> Deliver(PeerSession& session, std::string_view bytes) {
    StreamParser parser;
    std::vector<SessionAction> out;
    auto take = [&](const std::vector<PeerEvent>& events) {
        for (const PeerEvent& e : events)
            for (SessionAction& a : session.Receive(e)) out.push_back(std::move(a));
    };
    take(parser.Feed(bytes));
    take(parser.Flush());
    return out;
}

std::vector<Kind> Kinds(const std::vector<SessionAction>& actions) {
    std::vector<Kind> kinds;
    for (const SessionAction& a : actions) kinds.push_back(a.kind);
    return kinds;
}

SessionSetup SetupFor(NetRoleCode role, const char* name, bool table = false) {
    SessionSetup setup;
    setup.role = role;
    setup.ownName = name;
    setup.onlineTournament = table;
    if (table) setup.ownRating = 1000.0;
    return setup;
}

TEST(PeerSessionTest, WorkedExampleRowByRow) {
    PeerSession server(SetupFor(NetRoleCode::Server, "Host1"));
    PeerSession client(SetupFor(NetRoleCode::Client, "Guest2"));
    EXPECT_EQ(server.HandshakeState(), HandshakeStage::Waiting);
    EXPECT_EQ(client.HandshakeState(), HandshakeStage::Waiting);

    // 1. client -> server: the request.
    const auto request = client.Connected();
    ASSERT_EQ(Kinds(request), std::vector<Kind>{Kind::Send});
    EXPECT_EQ(request[0].text, "vyx2415connect1Guest2");
    EXPECT_TRUE(client.Connected().empty());  // sent once

    // 2. server -> client: the answer; both start.
    const auto accepted = Deliver(server, request[0].text);
    ASSERT_EQ(Kinds(accepted), (std::vector<Kind>{Kind::Send, Kind::Started}));
    EXPECT_EQ(accepted[0].text, "connect2Host1");
    EXPECT_EQ(accepted[1].name, "Guest2");
    EXPECT_EQ(server.HandshakeState(), HandshakeStage::Done);
    const auto started = Deliver(client, accepted[0].text);
    ASSERT_EQ(Kinds(started), std::vector<Kind>{Kind::Started});
    EXPECT_EQ(started[0].name, "Host1");
    EXPECT_EQ(client.HandshakeState(), HandshakeStage::Done);

    // 3. server -> client: a step of the server's view, applied in the client's view.
    const auto step = Deliver(client, StepMessage(Step{8, 5, 7, 6}));
    ASSERT_EQ(Kinds(step), std::vector<Kind>{Kind::Step});
    EXPECT_EQ(step[0].step, (Step{5, 8, 6, 7}));

    // 4. and 5. client -> server: its move and its clock.
    const auto move = Deliver(server, "hh6756#### #### ####ht00001240 #### ####");
    ASSERT_EQ(Kinds(move), (std::vector<Kind>{Kind::Step, Kind::TimeReport}));
    EXPECT_EQ(move[0].step, (Step{5, 4, 6, 5}));
    EXPECT_DOUBLE_EQ(*move[1].seconds, 12.4);

    // 6. a chat line.
    const auto chat = Deliver(server, ChatMessage("Hello"));
    ASSERT_EQ(Kinds(chat), std::vector<Kind>{Kind::Chat});
    EXPECT_EQ(chat[0].text, "Hello");

    // 7., 8., 9. draw offer, refusal, surrender.
    const std::pair<PeerSession*, Control> controls[] = {
        {&client, Control::DrawOffer}, {&server, Control::DrawRefused}, {&client, Control::Surrender}};
    for (const auto& [receiver, control] : controls) {
        const auto got = Deliver(*receiver, ControlMessage(control));
        ASSERT_EQ(Kinds(got), std::vector<Kind>{Kind::Control});
        EXPECT_EQ(got[0].control, control);
    }

    // A further handshake text is unknown text now.
    EXPECT_EQ(Kinds(Deliver(client, "connect2Other")), std::vector<Kind>{Kind::Ignored});
    EXPECT_EQ(Kinds(Deliver(server, "vyx2415connect1Other")), std::vector<Kind>{Kind::Ignored});
}

TEST(PeerSessionTest, OnlineTournamentRequestCarriesTheRating) {
    PeerSession client(SetupFor(NetRoleCode::Client, "Guest2", true));
    EXPECT_EQ(client.Connected()[0].text, "vyx2415connect1Guest2$1000");
    PeerSession server(SetupFor(NetRoleCode::Server, "Host1", true));
    const auto got = Deliver(server, "vyx2414connect1Guest2$1012,5");
    ASSERT_EQ(Kinds(got), (std::vector<Kind>{Kind::Send, Kind::Started}));
    EXPECT_EQ(got[1].name, "Guest2");
    EXPECT_DOUBLE_EQ(*got[1].rating, 1012.5);
}

TEST(PeerSessionTest, ACandidateIsDroppedForAnythingButAValidRequest) {
    struct Case {
        const char* name;
        std::string_view bytes;
        bool table;
    } cases[] = {
        {"another version", "vyx2414connect1Old", false},
        {"another game", "vyx2515connect1Other", false},
        {"a table request without a rating", "vyx2415connect1Guest2", true},
        {"a chat line", "sHello", false},
        {"a step", "hh6354#### #### ####", false},
        {"a surrender", "hxwon #### #### ####", false},
        {"garbage", "GET / HTTP/1.1", false},
        {"abort", "abort", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeerSession server(SetupFor(NetRoleCode::Server, "Host1", c.table));
        EXPECT_EQ(Kinds(Deliver(server, c.bytes)), std::vector<Kind>{Kind::Drop});
        EXPECT_EQ(server.HandshakeState(), HandshakeStage::Waiting);
    }
}

TEST(PeerSessionTest, ClientBeforeAndAfterTheHandshake) {
    PeerSession client(SetupFor(NetRoleCode::Client, "Guest2"));
    // Nothing but the answer (or "abort") acts before the handshake.
    for (std::string_view early : {"hh6354#### #### ####", "sHello", "hxwon #### #### ####", "connect"})
        EXPECT_EQ(Kinds(Deliver(client, early)), std::vector<Kind>{Kind::Ignored}) << early;
    EXPECT_EQ(Kinds(Deliver(client, "abort")), std::vector<Kind>{Kind::Close});

    const auto started = Deliver(client, "connect2A\r\nB\x01 23456789XYZ   ");
    ASSERT_EQ(Kinds(started), std::vector<Kind>{Kind::Started});
    EXPECT_EQ(started[0].name, "A__B_ 2345");
    EXPECT_EQ(Kinds(Deliver(client, "abort")), std::vector<Kind>{Kind::Close});
    EXPECT_EQ(Kinds(Deliver(client, "s")), std::vector<Kind>{Kind::Ignored});

    PeerSession server(SetupFor(NetRoleCode::Server, "Host1"));
    Deliver(server, "vyx2415connect1Guest2");
    EXPECT_EQ(Kinds(Deliver(server, "abort")), std::vector<Kind>{Kind::Ignored});
    EXPECT_EQ(Kinds(Deliver(server, "sLine\r\nbreak")).back(), Kind::Chat);
    EXPECT_EQ(Deliver(server, "sLine\r\nbreak")[0].text, "Line__break");
}

TEST(PeerSessionTest, AStreamBeyondTheCapClosesTheConnection) {
    PeerSession server(SetupFor(NetRoleCode::Server, "Host1"));
    Deliver(server, "vyx2415connect1Guest2");
    StreamParser parser;
    const auto events = parser.Feed(std::string(StreamParser::kMaxPendingBytes + 10, '?'));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Kinds(server.Receive(events[0])), std::vector<Kind>{Kind::Close});
}

}  // namespace
}  // namespace korvel
