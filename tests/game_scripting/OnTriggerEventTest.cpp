/*
 * Exercises two trigger hooks that run a list of actions, remember the entering collider and
 * switch their own object off unless Deactivate is cleared. The second kind does so only while the
 * counter stands at its iteration's step. One test walks a player through a real volume; the
 * others pass a visitor collider straight to OnTriggerEnter. The shared runs counter tells how
 * often the actions ran.
 */
#include "game/scripting/OnTriggerEvent.h"
#include "game/scripting/OnTriggerIterationEvent.h"

#include "ScriptingFixture.h"

namespace {

using game::OnTriggerEvent;
using game::OnTriggerIterationEvent;
using scripting_test::ScriptingTest;

class OnTriggerEventTest : public ScriptingTest {
protected:
    int runs = 0;
    template <typename T>
    T& MakeEvent(const std::string& name) {
        // The stored action touches only runs, which belongs to the test object, so it stays valid
        // after this function and its reference e are gone.
        return MakeWith<T>(name, [&](T& e) { e.OnTrigger.Add([&] { ++runs; }, "count"); });
    }
};

TEST_F(OnTriggerEventTest, ARealEntryRunsTheActionsOnceRemembersTheColliderAndSwitchesItselfOff) {
    auto& event = MakeVolume<OnTriggerEvent>("Scare", {0, 1, 5}, [&](auto& e) {
        e.OnTrigger.Add([&] {
            // Runs before the deactivation, with the collider already stored.
            EXPECT_TRUE(e.gameObject().activeSelf());
            EXPECT_TRUE(e.lastTrigger);
            ++runs;
        });
    });
    EXPECT_FALSE(event.lastTrigger);
    auto& player = MakeWalker("Player", {0, 0, 0});
    // In, out and in again: the second entry must find the volume switched off, which leaves runs
    // at 1.
    Walk(player, {0, 0, 5}, 60);
    Walk(player, {0, 0, -5}, 60);
    Walk(player, {0, 0, 5}, 60);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(event.gameObject().activeSelf());
    EXPECT_EQ(&event.lastTrigger->gameObject(), &player.gameObject());
}

TEST_F(OnTriggerEventTest, WithDeactivateClearedItRunsOnEveryEntryAndKeepsTheLast) {
    auto& event = MakeEvent<OnTriggerEvent>("Repeat");
    event.Deactivate = false;
    auto& first = Visitor("First");
    auto& second = Visitor("Second");
    // Alternating visitors show that a collider seen before counts again: runs climbs to 4 and
    // lastTrigger ends on the second one.
    event.OnTriggerEnter(first);
    event.OnTriggerEnter(second);
    event.OnTriggerEnter(first);
    event.OnTriggerEnter(second);
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(event.gameObject().activeSelf());
    EXPECT_EQ(event.lastTrigger.Get(), &second);
}

TEST_F(OnTriggerEventTest, AnEmptyListStillSwitchesItOff) {
    auto& event = MakeWith<OnTriggerEvent>("Empty");
    event.OnTriggerEnter(Visitor());
    EXPECT_FALSE(event.gameObject().activeSelf());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(OnTriggerEventTest, TheIterationEventFiresOnlyOnItsStep) {
    auto& event = MakeEvent<OnTriggerIterationEvent>("Late");
    // The counter starts at 0, so the first entry below comes at the wrong step.
    event.iteration = &MakeStep(2);
    EXPECT_TRUE(event.Deactivate);
    auto& visitor = Visitor();
    event.OnTriggerEnter(visitor);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(event.lastTrigger);  // a wrong step leaves everything as it was
    EXPECT_TRUE(event.gameObject().activeSelf());

    counter->Iteration(2);
    event.OnTriggerEnter(visitor);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(event.lastTrigger.Get(), &visitor);
    EXPECT_FALSE(event.gameObject().activeSelf());
}

TEST_F(OnTriggerEventTest, TheIterationEventWithoutCounterOrIterationNeverFiresAndSaysWhy) {
    auto& noCounter = MakeEvent<OnTriggerIterationEvent>("NoCounter");
    // Built with AddStep because MakeStep would hand over the fixture's counter; here the
    // iteration exists but its counter is empty.
    noCounter.iteration = &AddStep(Make("Step"), 0, nullptr);
    auto& noStep = MakeEvent<OnTriggerIterationEvent>("NoStep");
    auto& visitor = Visitor();
    // Entered twice to show that the error is logged on each attempt, hence the count of 2 below.
    noCounter.OnTriggerEnter(visitor);
    noCounter.OnTriggerEnter(visitor);
    noStep.OnTriggerEnter(visitor);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Count("Set Counter!"), 2);
    EXPECT_EQ(Count("OnTriggerIterationEvent on 'NoStep': iteration is not set"), 1);
    EXPECT_TRUE(noCounter.gameObject().activeSelf());
}

}  // namespace
