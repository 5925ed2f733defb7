// Agents walking the mesh: paths, arrival, stopping, turning, avoidance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationService.h"

#include "EngineTest.h"
#include "NavTestGeometry.h"

using namespace engine;
using navtest::Box;
using navtest::Level;

namespace {

// Tests lay out floors and walls first and add agents afterwards, because an agent looks for the
// mesh when it is enabled. The limits on frames and distances count on ticks of 0.02 s.
class NavMeshAgentTest : public testing_support::EngineTest {
protected:
    NavMeshAgent& Agent(const Vector3& at, const std::function<void(NavMeshAgent&)>& setup = {},
                        const std::string& name = "Agent") {
        BuildScope scope;
        auto& o = Make(name);
        // Set before the component is added, since the agent is placed on the mesh from where its
        // object stands.
        o.transform().position(at);
        auto& agent = *o.AddComponent<NavMeshAgent>();
        if (setup) setup(agent);
        return agent;
    }
    // Inside the L, with the mesh's inset allowed for.
    static bool InsideL(const Vector3& p) {
        // Two overlapping rectangles: one arm covers x 0 to 20 and z 0 to 3, the other x 17 to 20
        // and z 0 to 20, each widened by 0.01. Height is not looked at.
        const bool east = p.x >= -0.01f && p.x <= 20.01f && p.z >= -0.01f && p.z <= 3.01f;
        const bool north = p.x >= 16.99f && p.x <= 20.01f && p.z >= -0.01f && p.z <= 20.01f;
        return east || north;
    }
};

TEST_F(NavMeshAgentTest, WalksAnLCorridorAndStopsWithinItsStoppingDistance) {
    navtest::LCorridor();
    auto& agent = Agent({2, 0, 1.5f}, [](NavMeshAgent& a) {
        a.speed(4);
        a.stoppingDistance(0.5f);
    });
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);

    const Vector3 goal{18.5f, 0, 18};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent.destination().x, goal.x, 0.01f);
    EXPECT_NEAR(agent.destination().z, goal.z, 0.01f);
    // Along the corners: round the bend, not straight across.
    const float start = agent.remainingDistance();
    // The straight line is about 23.3 m, while the way round the inner corner near (17, 3) is
    // about 30 m, so a margin of 1 m tells them apart.
    EXPECT_GT(start, Distance(agent.transform().position(), goal) + 1.0f);
    EXPECT_NEAR(start, agent.path().Length(), 0.01f);

    float last = start;
    int frames = 0;
    bool sawSpeed = false;
    // Ends when the agent is both within its stopping distance and at rest; the limit of 1000
    // frames keeps a stuck agent from looping for ever.
    while (frames < 1000 && !(agent.remainingDistance() <= 0.5f && Magnitude(agent.velocity()) == 0)) {
        Tick();
        ++frames;
        const Vector3 p = agent.transform().position();
        ASSERT_TRUE(InsideL(p)) << "left the corridor at " << p.x << "," << p.z << " frame " << frames;
        // The distance left may shrink or stay but not grow, apart from rounding.
        ASSERT_LE(agent.remainingDistance(), last + 1e-3f) << "frame " << frames;
        last = agent.remainingDistance();
        EXPECT_LE(Magnitude(agent.velocity()), 4.0f + 1e-3f);
        // Full speed need only be seen once, as the agent also has to start and to stop.
        sawSpeed = sawSpeed || Magnitude(agent.velocity()) > 3.9f;
    }
    EXPECT_TRUE(sawSpeed);
    // 23 m of path at 4 m/s: well inside 10 s.
    EXPECT_LT(frames, 500);
    const Vector3 end = agent.transform().position();
    EXPECT_LE(Distance(end, goal), 0.5f + 0.05f);
    EXPECT_GT(Distance(end, goal), 0.3f);  // stopped at the stopping distance, not at the goal
    // And it stays there.
    Ticks(30);
    // Compared exactly: an agent that has arrived must not creep, and arriving does not drop its
    // path.
    EXPECT_EQ(agent.transform().position(), end);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(NavMeshAgentTest, IsStoppedFreezesItUntilReleased) {
    navtest::LCorridor();
    auto& agent = Agent({2, 0, 1.5f});
    ASSERT_TRUE(agent.SetDestination({15, 0, 1.5f}));
    Ticks(25);
    // The agent must be moving, or the freeze below would prove nothing.
    ASSERT_GT(Magnitude(agent.velocity()), 1.0f);
    const float remaining = agent.remainingDistance();

    agent.isStopped(true);
    // The velocity is zero at once, before another tick and without a braking distance.
    EXPECT_EQ(agent.velocity(), Vector3(0));
    const Vector3 held = agent.transform().position();
    Ticks(50);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vector3(0));
    EXPECT_TRUE(agent.hasPath());
    // The path and its length survive the pause, so releasing the agent is enough to send it on
    // without a new SetDestination().
    EXPECT_NEAR(agent.remainingDistance(), remaining, 1e-3f);

    agent.isStopped(false);
    EXPECT_TRUE(TickUntil([&] { return agent.remainingDistance() <= 0.05f; }, 600));
    EXPECT_NEAR(agent.transform().position().x, 15, 0.1f);
}

TEST_F(NavMeshAgentTest, SetDestinationReportsWhetherAPathWasFound) {
    navtest::LCorridor();
    auto& island = Level("Island");
    // The floor starts at x = 30, ten metres beyond the corridor's edge at 20, so it has a mesh of
    // its own but no way across.
    Box(island.transform(), "Floor", {30, -0.2f, 0}, {36, 0, 6});
    auto& agent = Agent({2, 0, 1.5f});

    ASSERT_TRUE(agent.SetDestination({10, 0, 1.5f}));
    const Vector3 kept = agent.destination();
    // Nowhere near the mesh: refused, the previous path stays.
    EXPECT_FALSE(agent.SetDestination({10, 0, 50}));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.destination(), kept);
    // On the mesh but cut off: it walks as far as it can get.
    EXPECT_TRUE(agent.SetDestination({33, 0, 3}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    // The destination becomes the end of the partial path, at most the corridor's edge at 20 and
    // not the 33 asked for.
    EXPECT_LT(agent.destination().x, 20.1f);
    // Both conditions are needed: standing still alone would already hold before the first tick.
    EXPECT_TRUE(TickUntil([&] { return Magnitude(agent.velocity()) == 0 && agent.remainingDistance() < 0.05f; }, 1000));
    EXPECT_GT(agent.transform().position().x, 19);

    agent.ResetPath();
    // After a reset the agent reports no path, distance 0 and PathInvalid, as opposed to the
    // PathPartial it had before.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshFailsSoftlyAndNamesItself) {
    navtest::LCorridor();
    auto& agent = Agent({50, 0, 50}, {}, "Lost");
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(log().Contains("'Lost'", LogType::Error));
    // Cleared so that the next check sees the message of SetDestination() and not the one from
    // placing the agent.
    log().Clear();
    EXPECT_FALSE(agent.SetDestination({2, 0, 1.5f}));
    EXPECT_TRUE(log().Contains("'Lost'", LogType::Error));
    Ticks(5);
    // Without a mesh under it the agent leaves its object exactly where it was put.
    EXPECT_EQ(agent.transform().position(), Vector3(50, 0, 50));
    // Warping onto the mesh brings it into play.
    EXPECT_TRUE(agent.Warp({2, 0, 1.5f}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({10, 0, 1.5f}));

    auto& disabled = Agent({3, 0, 1.5f});
    disabled.enabled(false);
    log().Clear();
    EXPECT_FALSE(disabled.SetDestination({10, 0, 1.5f}));
    // A disabled agent refuses the call even though it stands over the mesh, and reports it once.
    EXPECT_EQ(Errors(), 1);
}

TEST_F(NavMeshAgentTest, IsPlacedOntoTheMeshWhenEnabledAndWarpMovesIt) {
    navtest::LCorridor();
    auto& agent = Agent({5, 0.7f, 1.5f});
    EXPECT_NEAR(agent.transform().position().y, 0, 0.15f);  // snapped down onto the floor
    ASSERT_TRUE(agent.SetDestination({15, 0, 1.5f}));
    EXPECT_TRUE(agent.Warp({18.5f, 0, 10}));
    // A warp drops the path, so the agent needs a new destination afterwards.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.transform().position().z, 10, 0.01f);
    // A warp to a place without mesh is refused and leaves the agent where it was.
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    EXPECT_NEAR(agent.transform().position().z, 10, 0.01f);

    // Disabled it leaves the mesh and its path; enabled again it is placed afresh.
    ASSERT_TRUE(agent.SetDestination({18.5f, 0, 18}));
    agent.enabled(false);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isOnNavMesh());
    // Moved while disabled, so on enabling the agent must be placed from (3, 0, 1) and not return
    // to where it left the mesh.
    agent.transform().position({3, 0, 1});
    agent.enabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().x, 3, 0.01f);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsMotionAtItsAngularSpeed) {
    navtest::LCorridor();
    auto& agent = Agent({3, 0, 1.5f}, [](NavMeshAgent& a) { a.angularSpeed(90); });
    agent.transform().rotation(Euler(0, 270, 0));  // facing -x, away from the goal
    ASSERT_TRUE(agent.SetDestination({15, 0, 1.5f}));
    Quaternion before = agent.transform().rotation();
    for (int i = 0; i < 10; ++i) {
        Tick();
        const Quaternion now = agent.transform().rotation();
        // At 90 degrees a second, one tick of 0.02 s may turn it by 1.8 degrees; the 0.01 is for
        // rounding.
        EXPECT_LE(Angle(before, now), 90 * 0.02f + 0.01f);
        before = now;
    }
    // Half a turn takes 180 / 90 = 2 s, or 100 ticks, so 200 leave room.
    EXPECT_TRUE(TickUntil([&] { return agent.transform().forward().x > 0.99f; }, 200));

    // With this off, a rotation set by hand must survive the ticks: the object still faces -x
    // although its goal was set again.
    agent.updateRotation = false;
    agent.transform().rotation(Euler(0, 270, 0));
    ASSERT_TRUE(agent.SetDestination({3, 0, 1.5f}));
    ASSERT_TRUE(agent.SetDestination({15, 0, 1.5f}));
    Ticks(10);
    EXPECT_LT(agent.transform().forward().x, -0.99f);
}

TEST_F(NavMeshAgentTest, ChasesAMovingDestination) {
    navtest::LCorridor();
    auto& agent = Agent({2, 0, 1.5f}, [](NavMeshAgent& a) {
        a.speed(5);
        a.stoppingDistance(1.0f);
    });
    // The quarry runs along the corridor and round the bend at 2 m/s; the agent re-targets every frame.
    Vector3 quarry{6, 0, 1.5f};
    for (int i = 0; i < 600; ++i) {
        // A step of 0.04 per 0.02 s tick is the 2 m/s, first along x up to 18.5 and then along z.
        if (quarry.x < 18.5f) quarry.x = std::min(18.5f, quarry.x + 0.04f);
        else quarry.z = std::min(18.0f, quarry.z + 0.04f);
        ASSERT_TRUE(agent.SetDestination(quarry)) << "frame " << i;
        Tick();
        ASSERT_TRUE(InsideL(agent.transform().position())) << "frame " << i;
    }
    // After 600 frames the quarry has run 24 m and is still moving, near z = 13. The limit is the
    // stopping distance of 1 m plus some lag behind a moving target.
    EXPECT_LE(Distance(agent.transform().position(), quarry), 1.3f);
}

// The remaining distance of a path with many corners is kept between frames
// rather than measured anew; it must stay the length of the path it walks
// (within the frame's step: the near corners are the ones it steered for),
// also while the far end is stretched after a moving destination.
TEST_F(NavMeshAgentTest, TheRemainingDistanceOfAWindingPathFollowsItsCorners) {
    auto& root = navtest::Level("Serpentine");
    Box(root.transform(), "Floor", {0, -0.2f, 0}, {30, 0, 12});
    // Walls stand at x = 5, 10, 15, 20 and 25. The odd ones span z 0 to 9 and the even ones z 3 to
    // 12, so the 3 m gap changes sides each time and the path has to wind.
    for (int i = 1; i <= 5; ++i) {
        const float x = 5.0f * i;
        const bool openNorth = i % 2 == 1;
        Box(root.transform(), "Wall", {x - 0.2f, 0, openNorth ? 0.0f : 3.0f}, {x + 0.2f, 3, openNorth ? 9.0f : 12.0f});
    }
    auto& agent = Agent({2, 0, 2}, [](NavMeshAgent& a) { a.speed(6); });
    Vector3 goal{28, 0, 2};
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_GT(agent.path().corners.size(), 6u);  // more corners than the crowd looks ahead
    for (int frame = 0; frame < 1000 && agent.remainingDistance() > 0.05f; ++frame) {
        // Hits frames 20, 60, 100 and so on, so the goal shifts by half a metre while the agent is
        // on its way.
        if (frame % 40 == 20) {
            goal.z = goal.z == 2.0f ? 2.5f : 2.0f;  // a small move: the corridor's end is stretched
            ASSERT_TRUE(agent.SetDestination(goal));
        }
        Tick();
        // One tick at 6 m/s covers 0.12 m, which is the tolerance.
        ASSERT_NEAR(agent.remainingDistance(), agent.path().Length(), 6 * 0.02f) << "frame " << frame;
    }
    EXPECT_LT(Distance(agent.transform().position(), goal), 0.3f);
}

TEST_F(NavMeshAgentTest, UpdatePositionOffLeavesTheObjectAndMovesTheSimulation) {
    navtest::LCorridor();
    auto& agent = Agent({2, 0, 1.5f});
    agent.updatePosition = false;
    const Vector3 at = agent.transform().position();
    ASSERT_TRUE(agent.SetDestination({12, 0, 1.5f}));
    Ticks(50);
    EXPECT_EQ(agent.transform().position(), at);
    // nextPosition() follows the simulated agent, which must have gone more than 2 m in this one
    // second while the transform stayed put.
    EXPECT_GT(agent.nextPosition().x, 4);
}

TEST_F(NavMeshAgentTest, AMovedObjectTakesItsAgentAlongAndKeepsTheDestination) {
    navtest::LCorridor();
    auto& agent = Agent({2, 0, 1.5f});
    ASSERT_TRUE(agent.SetDestination({18.5f, 0, 18}));
    Ticks(5);
    // Writing the transform is not Warp(): the agent follows its object, but keeps its destination
    // and gets a path from the new place.
    agent.transform().position({18.5f, 0, 10});
    Tick();
    EXPECT_NEAR(agent.transform().position().z, 10, 0.2f);
    EXPECT_TRUE(agent.hasPath());
    // From z = 10 to z = 18 are 8 m; the path from the old place would still show well over 20.
    EXPECT_LT(agent.remainingDistance(), 8.5f);
    EXPECT_TRUE(TickUntil([&] { return agent.remainingDistance() < 0.05f; }, 600));
}

TEST_F(NavMeshAgentTest, AgentsGoRoundEachOther) {
    auto& hall = Level("Hall");
    Box(hall.transform(), "Floor", {0, -0.2f, 0}, {20, 0, 4});
    auto& a = Agent({2, 0, 2}, {}, "A");
    auto& b = Agent({18, 0, 2}, {}, "B");
    ASSERT_TRUE(a.SetDestination({18, 0, 2}));
    ASSERT_TRUE(b.SetDestination({2, 0, 2}));
    // More than any distance in the 20 by 4 m hall, so the first tick replaces it.
    float closest = 100;
    for (int i = 0; i < 400; ++i) {
        Tick();
        closest = std::min(closest, Distance(a.transform().position(), b.transform().position()));
    }
    // Head-on in a hall: they pass without walking through each other and both arrive.
    EXPECT_GT(closest, 0.8f);
    EXPECT_LT(Distance(a.transform().position(), {18, 0, 2}), 0.3f);
    EXPECT_LT(Distance(b.transform().position(), {2, 0, 2}), 0.3f);
}

TEST_F(NavMeshAgentTest, TheCrowdGrowsPastItsInitialSize) {
    auto& yard = Level("Yard");
    Box(yard.transform(), "Floor", {0, -0.2f, 0}, {30, 0, 30});
    // The settings are read, changed in one field and written back whole, so the others keep their
    // values. Room for two agents forces the crowd to grow while nine are added.
    NavMeshSettings s = NavMesh::settings();
    s.maxAgents = 2;
    NavMesh::settings(s);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 9; ++i) agents.push_back(&Agent({2.0f + 3 * i, 0, 2}));
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(agents[i]->isOnNavMesh());
        ASSERT_TRUE(agents[i]->SetDestination({2.0f + 3 * i, 0, 25}));
    }
    agents.push_back(&Agent({15, 0, 10}));  // joins while the others walk, doubling the crowd again
    const bool arrived = TickUntil(
        [&] {
            // The tenth agent is given no destination, so only the first nine are waited for.
            for (int i = 0; i < 9; ++i)
                if (agents[i]->remainingDistance() > 0.05f) return false;
            return true;
        },
        1000);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(runtime().GetService<NavigationService>().agentCount(), 10);
    // Agents that go leave the crowd; the rest walk on.
    Destroy(agents[3]->gameObject());
    // From here on the pointers agents[3] and agents[4] must not be used again. One goes through
    // Destroy() and the other through DestroyImmediate(); both have to leave the crowd.
    DestroyImmediate(agents[4]->gameObject());
    ASSERT_TRUE(agents[5]->SetDestination({17, 0, 2}));
    Ticks(5);
    // Ten less the two destroyed, counted after some ticks so that a deferred destruction has
    // happened.
    EXPECT_EQ(runtime().GetService<NavigationService>().agentCount(), 8);
    EXPECT_TRUE(TickUntil([&] { return agents[5]->remainingDistance() < 0.05f; }, 1000));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(NavMeshAgentTest, AgentsInALoadedSceneAreOnItsMesh) {
    SceneManager::AddToBuild("Corridor", [](Scene) {
        navtest::LCorridor();
        BuildScope scope;
        auto& o = SceneObject::Create("Walker");
        o.transform().position({2, 0, 1.5f});
        o.AddComponent<NavMeshAgent>();
    });
    SceneManager::LoadScene("Corridor");
    // No tick lies between loading and this lookup, so the agent must be on the mesh by the time
    // LoadScene() returns.
    auto* agent = FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({18.5f, 0, 18}));
    Ticks(30);
    EXPECT_GT(agent->transform().position().x, 3.0f);
    EXPECT_EQ(Errors(), 0);
    // A rebuild puts it back where it stood, still on its way.
    const Vector3 at = agent->transform().position();
    ASSERT_TRUE(NavMesh::Build());
    // Checked right after the build, without a tick, so the agent cannot have walked back to its
    // place.
    EXPECT_LT(Distance(agent->transform().position(), at), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_TRUE(TickUntil([&] { return agent->remainingDistance() < 0.05f; }, 1000));
}

// Runs a small crowd in a fresh runtime and returns where everyone ended.
std::vector<Vector3> RunCrowd() {
    // Each run has its own runtime and settings from /dev/null, which reads as empty and keeps
    // nothing, so one run cannot pass settings on to the next.
    RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = "/dev/null";
    Runtime runtime(o);
    navtest::SplitRoom();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        auto& obj = SceneObject::Create("A" + std::to_string(i));
        // A staggered start: x grows by 1 per agent while z cycles through 1.5, 2.5 and 3.5, so
        // agent 4 stands at (5.5, 2.5).
        obj.transform().position({1.5f + i, 0, 1.5f + (i % 3)});
        agents.push_back(obj.AddComponent<NavMeshAgent>());
    }
    for (int frame = 0; frame < 600; ++frame) {
        // Every tenth frame all agents get a new goal, 0.05 m further along x each time: 15 at
        // frame 0 and 17.95 at frame 590. Four values of z serve eight agents, so they share goals
        // in pairs and have to make way for each other.
        if (frame % 10 == 0)
            for (std::size_t i = 0; i < agents.size(); ++i)
                agents[i]->SetDestination({15.0f + 0.05f * frame / 10, 0, 3.0f + static_cast<float>(i % 4)});
        runtime.Tick(0.02f);
    }
    // Positions are copied out because the agents belong to the local runtime, which ends with
    // this function.
    std::vector<Vector3> out;
    for (auto* a : agents) out.push_back(a->transform().position());
    return out;
}

TEST(NavMeshAgentDeterminism, TheSameSceneAndInputsGiveTheSamePositions) {
    const auto first = RunCrowd();
    const auto second = RunCrowd();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // No tolerance: a result that depended on addresses, timing or leftovers of the first run
        // could differ in the last bit.
        EXPECT_EQ(first[i], second[i]) << "agent " << i;
        // Keeps two runs that both stood still from passing, as the agents start at x = 8.5 or
        // less.
        EXPECT_GT(first[i].x, 10.5f) << "agent " << i << " got round the wall";
    }
}

}  // namespace
