#include "net/NetGameRules.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(NetGameRulesTest, StepsAreTakenInTheOrderReceived) {
    RemoteStepQueue queue;
    EXPECT_FALSE(queue.Take());
    const Step a{8, 3, 6, 5}, b{6, 5, 4, 7}, c{4, 7, 6, 9};
    queue.Push(a);
    EXPECT_TRUE(queue.RemoteStepReady());
    EXPECT_EQ(queue.RemoteStep(), a);
    queue.Push(b);
    queue.Push(c);
    EXPECT_EQ(queue.WaitingSteps(), 2u);
    EXPECT_EQ(queue.Take(), a);
    // The oldest waiting step moves up at once.
    EXPECT_TRUE(queue.RemoteStepReady());
    EXPECT_EQ(queue.RemoteStep(), b);
    EXPECT_EQ(queue.Take(), b);
    EXPECT_EQ(queue.Take(), c);
    EXPECT_FALSE(queue.RemoteStepReady());
    EXPECT_FALSE(queue.Take());
    queue.Push(a);
    queue.Push(b);
    queue.Clear();
    EXPECT_FALSE(queue.RemoteStepReady());
    EXPECT_EQ(queue.WaitingSteps(), 0u);
}

TEST(NetGameRulesTest, ControlMessagesActOnlyWhenTheyMayAct) {
    const NetGameFacts running{true, 0, false, false};
    const NetGameFacts offerOut{true, 0, true, false};
    const NetGameFacts table{true, 0, false, true};
    const NetGameFacts ended{true, 2, true, true};
    const NetGameFacts menu{false, 0, true, true};
    struct Case {
        Control control;
        NetGameFacts facts;
        bool acts;
        const char* name;
    } cases[] = {
        {Control::Surrender, running, true, "surrender in a running game"},
        {Control::Surrender, ended, false, "surrender after the end"},
        {Control::Surrender, menu, false, "surrender on the menu screen"},
        {Control::DrawOffer, running, true, "offer"},
        {Control::DrawOffer, ended, false, "offer after the end"},
        {Control::DrawAccepted, running, false, "acceptance without an offer"},
        {Control::DrawAccepted, offerOut, true, "acceptance of our offer"},
        {Control::DrawRefused, running, false, "refusal without an offer"},
        {Control::DrawRefused, offerOut, true, "refusal of our offer"},
        {Control::TimeUp, running, false, "time outside a table"},
        {Control::TimeUp, table, true, "time at a table"},
        {Control::TimeUp, ended, false, "time after the end"},
    };
    for (const Case& c : cases) EXPECT_EQ(ControlMayAct(c.control, c.facts), c.acts) << c.name;
    EXPECT_TRUE(DrawAnswerMaySend(running));
    EXPECT_FALSE(DrawAnswerMaySend(ended));
}

TEST(NetGameRulesTest, ClockRules) {
    // The first move of the side moving first reports nothing, except at a table.
    EXPECT_FALSE(MoveReportsTime(false, 2, 1));
    EXPECT_TRUE(MoveReportsTime(true, 2, 1));
    EXPECT_TRUE(MoveReportsTime(false, 1, 1));
    EXPECT_TRUE(MoveReportsTime(false, 2, 2));
    // Ten minutes in total minutes: 1:00:05 is over, not "0 minutes"; the opponent gets 15 s more.
    EXPECT_FALSE(OwnTimeIsUp(599.9));
    EXPECT_TRUE(OwnTimeIsUp(600.0));
    EXPECT_TRUE(OwnTimeIsUp(3605.0));
    EXPECT_FALSE(OpponentTimeIsUp(614.0));
    EXPECT_TRUE(OpponentTimeIsUp(615.0));
}

}  // namespace
}  // namespace korvel
