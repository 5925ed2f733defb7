// Walkers: standing until sent, walking a queue of waypoints in order, the
// "True" / "False" lines, off-mesh waypoints and set-up faults.
#include <vector>

#include "AgentsFixture.h"

using namespace engine;
using agents_test::AgentsTest;
using game::AgentWalkBehavior;

namespace {

TEST_F(AgentsTest, AWalkerStandsStillUntilItIsSent) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-5, 0, 0});
    Tick();
    // The fixture sets walkSpeed to 4; the walker must hand it to the agent during start-up.
    EXPECT_FLOAT_EQ(w.agent->speed(), 4);
    EXPECT_TRUE(w.agent->isStopped());
    EXPECT_TRUE(w.waypoints.empty());
    // Read after the first tick, so only movement after start-up is counted.
    const Vector3 start = w.transform().position();
    Ticks(50);
    EXPECT_LT(FlatDistance(w.transform().position(), start), 0.01f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AgentsTest, SetWaypointWalksToTheMeshPointAndStopsThere) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-5, 0, 0});
    Tick();
    w.SetWaypoint({5, 3, 2});         // above the floor: snapped down onto it
    EXPECT_EQ(InfoLines("True"), 2);  // found on the mesh, accepted by the agent
    ASSERT_EQ(w.waypoints.size(), 1u);
    EXPECT_NEAR(w.waypoints.front().y, 0, 0.3f);
    EXPECT_FALSE(w.agent->isStopped());

    // Reaching the last point removes it from the queue and stops the agent, so an empty queue
    // means that the walk is over.
    ASSERT_TRUE(TickUntil([&] { return w.waypoints.empty(); }, 500));
    EXPECT_TRUE(w.agent->isStopped());
    EXPECT_LT(FlatDistance(w.transform().position(), {5, 0, 2}), 0.3f);
    const Vector3 end = w.transform().position();
    Ticks(20);
    EXPECT_LT(FlatDistance(w.transform().position(), end), 0.01f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AgentsTest, WaypointsAddedOnTheWayAreVisitedAfterwardsInOrder) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-8, 0, -8});
    Tick();
    w.SetWaypoint({8, 0, -8});
    // Lets the walker get under way, so the next two points arrive during a walk.
    Ticks(10);
    w.SetWaypoint({8, 0, 8});
    w.SetWaypoint({-8, 0, 8});
    // The current destination stays the first point.
    EXPECT_NEAR(w.agent->destination().x, 8, 0.3f);
    EXPECT_NEAR(w.agent->destination().z, -8, 0.3f);
    ASSERT_EQ(w.waypoints.size(), 3u);

    std::vector<Vector3> reached;
    size_t left = w.waypoints.size();
    ASSERT_TRUE(TickUntil(
        [&] {
            // At most one position is stored per tick, so three entries also show that no two
            // points were dropped together. Each position is taken as its point leaves the queue,
            // which proves the order of the visits.
            if (w.waypoints.size() < left) {
                left = w.waypoints.size();
                reached.push_back(w.transform().position());
            }
            return w.waypoints.empty();
        },
        1500));
    ASSERT_EQ(reached.size(), 3u);
    EXPECT_LT(FlatDistance(reached[0], {8, 0, -8}), 0.3f);
    EXPECT_LT(FlatDistance(reached[1], {8, 0, 8}), 0.3f);
    EXPECT_LT(FlatDistance(reached[2], {-8, 0, 8}), 0.3f);
    EXPECT_TRUE(w.agent->isStopped());
}

TEST_F(AgentsTest, SetWaypointsQueuesEachPointAndWalksToTheFirst) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({0, 0, 0});
    Tick();
    w.SetWaypoints({{3, 0, 0}, {3, 0, 3}});
    // Two samples, two acceptances, one more acceptance at the end.
    EXPECT_EQ(InfoLines("True"), 5);
    ASSERT_EQ(w.waypoints.size(), 2u);
    // The last of the five acceptances sends the front of the queue again, so the destination is
    // the first point and not the one added last.
    EXPECT_NEAR(w.agent->destination().x, 3, 0.3f);
    EXPECT_NEAR(w.agent->destination().z, 0, 0.3f);
    ASSERT_TRUE(TickUntil([&] { return w.waypoints.empty(); }, 500));
    EXPECT_LT(FlatDistance(w.transform().position(), {3, 0, 3}), 0.3f);
}

TEST_F(AgentsTest, AnEmptySetWaypointsSetsAStoppedWalkerMovingAgainToItsCurrentDestination) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-5, 0, 0});
    Tick();
    w.SetWaypoint({5, 0, 0});
    Ticks(10);
    // Stopping the agent leaves the queue alone, so (5, 0, 0) is still there to return to.
    w.agent->isStopped(true);  // stopped by something else
    Ticks(10);
    const Vector3 held = w.transform().position();
    // Drops the lines from the first SetWaypoint, so the count below belongs to the empty call
    // alone.
    log().Clear();

    w.SetWaypoints({});
    // Nothing is sampled for an empty list; the single line is the agent accepting the current
    // destination again.
    EXPECT_EQ(InfoLines("True"), 1);
    EXPECT_FALSE(w.agent->isStopped());
    EXPECT_NEAR(w.agent->destination().x, 5, 0.3f);
    Ticks(10);
    EXPECT_GT(w.transform().position().x, held.x + 0.1f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AgentsTest, AWaypointWithNoMeshInReachLogsFalseAndIsSkipped) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-5, 0, 0});
    Tick();
    w.SetWaypoint({0, 500, 0});
    // A failed sample ends the attempt: one "False", and nothing is queued or sent to the agent.
    EXPECT_EQ(InfoLines("False"), 1);
    EXPECT_TRUE(w.waypoints.empty());
    EXPECT_TRUE(w.agent->isStopped());

    // Under way, an unreachable point changes nothing: the walker goes on to its real one.
    w.SetWaypoints({{5, 0, 0}, {0, 500, 0}});
    // The count includes the earlier failure, so this list added just one.
    EXPECT_EQ(InfoLines("False"), 2);
    ASSERT_EQ(w.waypoints.size(), 1u);
    ASSERT_TRUE(TickUntil([&] { return w.waypoints.empty(); }, 500));
    EXPECT_LT(FlatDistance(w.transform().position(), {5, 0, 0}), 0.3f);

    // Nothing reachable at all: the walker just keeps standing, with no error.
    w.SetWaypoints({{0, 500, 0}});
    EXPECT_TRUE(w.agent->isStopped());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AgentsTest, AWaypointGivenBeforeTheFirstFrameIsWalked) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-5, 0, 0});
    // Start-up normally leaves the agent stopped. With a point already queued it must neither drop
    // that point nor hold the walker back.
    w.SetWaypoint({5, 0, 0});
    Tick();
    EXPECT_FALSE(w.agent->isStopped());
    EXPECT_FLOAT_EQ(w.agent->speed(), 4);
    ASSERT_TRUE(TickUntil([&] { return w.waypoints.empty(); }, 500));
    EXPECT_LT(FlatDistance(w.transform().position(), {5, 0, 0}), 0.3f);
}

TEST_F(AgentsTest, MisuseIsALoggedErrorNamingTheWalker) {
    Floor();
    AgentWalkBehavior& bare = MakeWalker({-5, 0, 0}, [](AgentWalkBehavior& w) {
        // Removed in the setup callback, before the walker wakes, so it never has an agent to work
        // with.
        w.agent = nullptr;
        w.gameObject().name("Bare");
    });
    Tick();
    bare.SetWaypoint({5, 0, 0});
    bare.SetSpeed(2);
    Ticks(3);
    // The speed is stored even though there is no agent to receive it.
    EXPECT_FLOAT_EQ(bare.walkSpeed, 2);
    EXPECT_EQ(ErrorsWith("AgentWalkBehavior on 'Bare': no agent is set"), 1);  // once, not every frame

    // Nothing queued: there is no destination to re-apply.
    AgentWalkBehavior& idle = MakeWalker({5, 0, 5});
    Tick();
    log().Clear();
    idle.SetWaypoints({});
    idle.UpdateDestination();
    // Unlike the missing agent, this error is logged per call: one from the empty list and one
    // from UpdateDestination.
    EXPECT_EQ(ErrorsWith("AgentWalkBehavior on 'Walker': no waypoint is queued"), 2);
    EXPECT_TRUE(idle.agent->isStopped());
}

TEST_F(AgentsTest, SpeedAndDestinationCanBeSetByName) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-5, 0, 0});
    Tick();
    EXPECT_TRUE(Messages::Call(w, "SetSpeed", 1.5f));
    // Called after start-up, so the new speed has to reach the agent at once and not just the
    // walkSpeed field.
    EXPECT_FLOAT_EQ(w.agent->speed(), 1.5f);
    w.SetWaypoint({5, 0, 0});
    w.agent->isStopped(true);
    // Sending the queued point again also releases the stop, just as an empty SetWaypoints does.
    EXPECT_TRUE(Messages::Call(w, "UpdateDestination"));
    EXPECT_FALSE(w.agent->isStopped());
}

}  // namespace
