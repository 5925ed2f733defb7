// The one-shot trigger that sends a walker on, and the volume that switches a monster.
#include "AgentsFixture.h"

using namespace engine;
using agents_test::AgentsTest;
using game::AgentTrigger;
using game::AgentWalkBehavior;
using game::EnemyActivationTrigger;
using monster_test::TestMonster;

namespace {

// The second trigger fires while the walker is still on its way to the first point. The new
// waypoint must join the queue, not replace the current destination.
TEST_F(AgentsTest, TwoAgentTriggersInQuickSuccessionSendTheWalkerToTheFirstThenTheSecond) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-8, 0, 0});
    AgentTrigger& first = MakeAgentTrigger(&w, {0, 0, 0}, "First");
    AgentTrigger& second = MakeAgentTrigger(&w, {0, 0, 8}, "Second");
    Tick();
    auto& player = Visitor("Player");
    first.OnTriggerEnter(player);
    Tick();
    second.OnTriggerEnter(player);
    EXPECT_TRUE(first.triggered);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FALSE(second.gameObject().activeSelf());
    ASSERT_EQ(w.waypoints.size(), 2u);

    bool passedFirst = false;
    ASSERT_TRUE(TickUntil(
        [&] {
            // The queue drops to one entry when the first point is reached, so the position is
            // compared then. Without this check, a walker that cut straight to the second point
            // would also end in the right place.
            if (w.waypoints.size() == 1 && !passedFirst)
                passedFirst = FlatDistance(w.transform().position(), {0, 0, 0}) < 0.3f;
            return w.waypoints.empty();
        },
        800));
    EXPECT_TRUE(passedFirst);
    EXPECT_LT(FlatDistance(w.transform().position(), {0, 0, 8}), 0.3f);
    EXPECT_TRUE(w.agent->isStopped());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AgentsTest, AnAgentTriggerFiresOnceEvenIfEnteredAgain) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-8, 0, 0});
    AgentTrigger& t = MakeAgentTrigger(&w, {0, 0, 0}, "Once");
    Tick();
    t.OnTriggerEnter(Visitor());
    // A second entry reported in the same physics step, before the deactivation shows.
    t.OnTriggerEnter(Visitor("Other"));
    // The hook is called directly, so deactivating the object does not block the second call; the
    // trigger itself has to refuse it.
    EXPECT_EQ(w.waypoints.size(), 1u);
    // One accepted waypoint logs "True" twice, once for the mesh sample and once for the agent. A
    // second firing would make it four.
    EXPECT_EQ(InfoLines("True"), 2);
}

TEST_F(AgentsTest, AnAgentTriggerWaitsForItsStepOfTheLevelCounter) {
    Floor();
    auto counter = std::make_shared<game::Counter>(0);
    auto& stepObj = Make("Step");
    auto* step = stepObj.AddComponent<game::Iteration>();
    step->counter = counter;
    step->iteraton = 2;
    AgentWalkBehavior& w = MakeWalker({-8, 0, 0});
    // Passing a step also turns on OnIteration, which makes the trigger compare the counter with
    // the step's iteraton of 2.
    AgentTrigger& t = MakeAgentTrigger(&w, {0, 0, 0}, "Stepped", step);
    Tick();

    counter->Iteration(1);
    t.OnTriggerEnter(Visitor());
    // An entry at the wrong count must not use up the trigger: it stays active and fires when the
    // counter reaches 2.
    EXPECT_FALSE(t.triggered);
    EXPECT_TRUE(t.gameObject().activeSelf());
    EXPECT_TRUE(w.waypoints.empty());

    counter->Iteration(2);
    t.OnTriggerEnter(Visitor());
    EXPECT_TRUE(t.triggered);
    EXPECT_FALSE(t.gameObject().activeSelf());
    EXPECT_EQ(w.waypoints.size(), 1u);
}

TEST_F(AgentsTest, AnAgentTriggerWithoutAWalkerOrWaypointSaysSoAndStillRetires) {
    Floor();
    AgentWalkBehavior& w = MakeWalker({-8, 0, 0});
    AgentTrigger& noWalker = MakeAgentTrigger(nullptr, {0, 0, 0}, "NoWalker");
    AgentTrigger& noPoint = MakeAgentTrigger(&w, {0, 0, 0}, "NoPoint");
    // The helper fills in a waypoint, so it is cleared here, before the first tick.
    noPoint.agentWaypoint = nullptr;
    Tick();
    noWalker.OnTriggerEnter(Visitor());
    noPoint.OnTriggerEnter(Visitor());
    EXPECT_EQ(ErrorsWith("AgentTrigger on 'NoWalker': no agent is set"), 1);
    EXPECT_EQ(ErrorsWith("AgentTrigger on 'NoPoint': no agentWaypoint is set"), 1);
    // A faulty trigger is retired like a working one, so later entries cannot repeat the error.
    EXPECT_FALSE(noWalker.gameObject().activeSelf());
    EXPECT_FALSE(noPoint.gameObject().activeSelf());
    EXPECT_TRUE(w.waypoints.empty());
}

TEST_F(AgentsTest, AnEnemyActivationVolumeSwitchesItsMonsterOnEveryEntryOfAnyCollider) {
    Floor();
    MakePlayer({8, 0, 0});
    TestMonster& m = MakeMonster({-8, 0, 0});
    Tick();  // the start-up activates it
    // Without this the first switch-off would prove nothing, as the monster might never have been
    // active.
    ASSERT_TRUE(m.isActive);

    auto& off = MakeWith<EnemyActivationTrigger>("Off", [&](EnemyActivationTrigger& t) {
        t.enemy = &m;
        t.toggleVal = false;
    });
    auto& on = MakeWith<EnemyActivationTrigger>("On", [&](EnemyActivationTrigger& t) {
        t.enemy = &m;
        t.toggleVal = true;
    });
    Tick();
    auto& crate = Visitor("Crate");  // not the player: whatever enters counts
    // Two rounds, because this volume is not one-shot: unlike AgentTrigger it stays active and
    // acts on each entry.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        off.OnTriggerEnter(crate);
        EXPECT_FALSE(m.isActive);
        // Switching off also halts the agent, so the monster does not finish its current path;
        // switching on releases it.
        EXPECT_TRUE(m.agent->isStopped());
        EXPECT_EQ(music->musicClip, chaseMusic);
        on.OnTriggerEnter(crate);
        EXPECT_TRUE(m.isActive);
        EXPECT_FALSE(m.agent->isStopped());
    }
    EXPECT_TRUE(off.gameObject().activeSelf());
    EXPECT_TRUE(on.gameObject().activeSelf());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AgentsTest, AnEnemyActivationVolumeWakesAMonsterPlacedInactive) {
    Floor();
    MakePlayer({8, 0, 0});
    TestMonster& m = MakeMonster({-8, 0, 0});
    // Done before the first tick, so the monster misses the start-up that activates the one in the
    // test above.
    m.gameObject().SetActive(false);
    auto& on = MakeWith<EnemyActivationTrigger>("On", [&](EnemyActivationTrigger& t) {
        t.enemy = &m;
        t.toggleVal = true;
    });
    Tick();
    on.OnTriggerEnter(Visitor());
    // Both states must be set within the hook call: the object is active again and the monster is
    // switched on. The target is checked one tick later, once the monster has had a frame to run.
    EXPECT_TRUE(m.gameObject().activeSelf());
    EXPECT_TRUE(m.isActive);
    Tick();
    EXPECT_TRUE(m.target);
}

TEST_F(AgentsTest, AnEnemyActivationVolumeWithNoEnemyDoesNothing) {
    auto& t = MakeWith<EnemyActivationTrigger>("Empty", [](EnemyActivationTrigger& e) { e.toggleVal = true; });
    Tick();
    t.OnTriggerEnter(Visitor());
    t.OnTriggerEnter(Visitor());
    // An unset enemy is accepted silently, even on repeated entries, whereas AgentTrigger logs an
    // error for its missing references.
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(log().Count(LogType::Warning), 0);
}

}  // namespace
