/*
 * Checks triggers that act only when a shared counter stands at their step. ObjectEnableTrigger
 * switches a target object on or off, taking its step from the iteration field or else from its
 * own object; turning OnIteration off skips the step check. ObjectSwitcher hides a and shows b,
 * but only at the end of the frame. Its tests therefore enter it from inside a frame's Update and
 * look at both objects during LateUpdate and again afterwards.
 */
#include "game/scripting/ObjectEnableTrigger.h"
#include "game/scripting/ObjectSwitcher.h"

#include "ScriptingFixture.h"

namespace {

using engine::SceneObject;
using game::ObjectEnableTrigger;
using game::ObjectSwitcher;
using scripting_test::Probe;
using scripting_test::ScriptingTest;

class IterationTriggerTest : public ScriptingTest {
protected:
    /// A hidden door and an enable trigger (not yet started) that shows it on step `step`.
    ObjectEnableTrigger& MakeEnabler(int step) {
        door = &Make("Door");
        door->SetActive(false);
        // The scope stays open until the return, so the step and the trigger are both on the
        // object, with the door set, before it closes.
        engine::BuildScope scope;
        auto& obj = Make("Enabler");
        AddStep(obj, step, counter);
        auto* t = obj.AddComponent<ObjectEnableTrigger>();
        t->gObject = door;
        return *t;
    }
    SceneObject* door = nullptr;
};

TEST_F(IterationTriggerTest, FiresOnlyOnTheMatchingStepUnlessOnIterationIsOff) {
    // The trigger's step is 2. Counters 1 and 3 must both fail, so the match is equality and not
    // "reached". With OnIteration off, even counter 7 fires.
    struct Case {
        bool onIteration;
        int counterAt;
        bool fires;
    };
    for (auto [onIteration, counterAt, fires] : {Case{true, 2, true}, Case{true, 1, false}, Case{true, 3, false},
                                                 Case{false, 2, true}, Case{false, 7, true}}) {
        SCOPED_TRACE(testing::Message() << "OnIteration " << onIteration << ", counter " << counterAt);
        auto& trigger = MakeEnabler(2);
        trigger.OnIteration = onIteration;
        counter->Iteration(counterAt);
        Tick();  // Start takes the Iteration of its own object
        trigger.OnTriggerEnter(Visitor());
        EXPECT_EQ(door->activeSelf(), fires);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(IterationTriggerTest, FiresOnEveryMatchingEntry) {
    auto& trigger = MakeEnabler(0);
    // With toggleVal off the trigger hides its target instead of showing it.
    trigger.toggleVal = false;
    door->SetActive(true);
    Tick();
    auto& visitor = Visitor();
    for (int entry = 0; entry < 3; ++entry) {
        trigger.OnTriggerEnter(visitor);
        EXPECT_FALSE(door->activeSelf());
        // Shown again before the next entry, so each pass proves that the trigger still acts and
        // is not used up by the first.
        door->SetActive(true);
    }
}

TEST_F(IterationTriggerTest, AnIterationSetInTheFieldWinsOverTheOneOnItsObject) {
    auto& trigger = MakeEnabler(5);  // its own object names step 5
    // The counter is at 0, so only the step from the field can match; the step 5 on the trigger's
    // own object would keep the door hidden.
    trigger.iteration = &MakeStep(0);
    Tick();
    trigger.OnTriggerEnter(Visitor());
    EXPECT_TRUE(door->activeSelf());
}

TEST_F(IterationTriggerTest, AMissingCounterNeverFiresAndSaysSoAtEachEntry) {
    auto& trigger = MakeEnabler(0);
    Tick();
    // Must come after the frame above, because Start is what fills in the trigger's iteration.
    trigger.iteration->counter.reset();
    auto& visitor = Visitor();
    trigger.OnTriggerEnter(visitor);
    trigger.OnTriggerEnter(visitor);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(Count("Set Counter!"), 2);
}

TEST_F(IterationTriggerTest, NoIterationAnywhereIsALoggedSetUpFaultUnlessOnIterationIsOff) {
    door = &Make("Door");
    door->SetActive(false);
    auto& trigger = MakeWith<ObjectEnableTrigger>("Bare", [&](auto& t) { t.gObject = door; });
    Tick();
    trigger.OnTriggerEnter(Visitor());
    EXPECT_FALSE(door->activeSelf());
    // One line in all, although both the start and an entry have passed without an iteration.
    EXPECT_EQ(Count("ObjectEnableTrigger on 'Bare': no Iteration"), 1);

    trigger.OnIteration = false;
    trigger.OnTriggerEnter(Visitor());
    EXPECT_TRUE(door->activeSelf());
    // The entry with OnIteration off needs no iteration, so it adds no second error.
    EXPECT_EQ(Errors(), 1);
}

TEST_F(IterationTriggerTest, AMissingTargetIsALoggedErrorNamingTheTrigger) {
    auto& trigger = MakeEnabler(0);
    trigger.gObject = nullptr;
    Tick();
    trigger.OnTriggerEnter(Visitor());
    EXPECT_EQ(Count("ObjectEnableTrigger on 'Enabler': gObject is not set"), 1);
}

TEST_F(IterationTriggerTest, AWalkerEnteringTheVolumeShowsTheObject) {
    door = &Make("Door");
    door->SetActive(false);
    MakeVolume<ObjectEnableTrigger>("Enabler", {0, 1, 5}, [&](auto& t) {
        AddStep(t.gameObject(), 1, counter);
        t.gObject = door;
    });
    auto& player = MakeWalker("Player", {0, 0, 0});
    // 60 frames of 0.02 s at 5 units per second cover 6 units, enough to enter the volume at z =
    // 5.
    Walk(player, {0, 0, 5}, 60);
    EXPECT_FALSE(door->activeSelf());  // wrong step

    counter->Iteration(1);
    // Back at the start, outside the volume, so that the second walk counts as a new entry.
    player.transform().position({0, 0, 0});
    Walk(player, {0, 0, 5}, 60);
    EXPECT_TRUE(door->activeSelf());
}

TEST_F(IterationTriggerTest, AnEntryReportedBeforeTheFirstFrameStillFindsTheIterationOnItsObject) {
    door = &Make("Door");
    door->SetActive(false);
    auto& trigger = MakeVolume<ObjectEnableTrigger>("Enabler", {0, 1, 0}, [&](auto& t) {
        AddStep(t.gameObject(), 0, counter);
        t.gObject = door;
    });
    MakeWalker("Player", {0, 0, 0});  // standing inside: the first physics step reports the entry
    Tick();
    EXPECT_TRUE(door->activeSelf());
    // The entry itself must have looked up the iteration, or the door would have stayed hidden.
    EXPECT_TRUE(trigger.iteration);
    EXPECT_EQ(Errors(), 0);
}

// --- switcher ----------------------------------------------------------------

class ObjectSwitcherTest : public ScriptingTest {
protected:
    void SetUp() override {
        ScriptingTest::SetUp();
        a = &Make("A");
        b = &Make("B");
        b->SetActive(false);
        switcher = &MakeWith<ObjectSwitcher>("Switcher", [&](auto& s) {
            s.a = a;
            s.b = b;
            // The switcher tests are about timing and targets, so the step check is turned off.
            s.OnIteration = false;
        });
        Tick();
    }
    /// Enters the switcher during the next frame's Update and records what LateUpdate sees.
    void EnterDuringFrame() {
        auto& probe = *Make("Probe").AddComponent<Probe>();
        auto& visitor = Visitor();
        probe.onUpdate = [&] {
            // The probe updates every frame, but the switcher must be entered only once.
            if (entered) return;
            entered = true;
            switcher->OnTriggerEnter(visitor);
        };
        probe.onLateUpdate = [&] {
            // Only the first LateUpdate is kept. It runs after the Update that entered the
            // switcher and before the frame ends, which is where a switch made too early would
            // show.
            if (!sawLate) lateState = {a->activeSelf(), b->activeSelf()};
            sawLate = true;
        };
        TickUntil([&] { return entered; }, 5);
    }
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    ObjectSwitcher* switcher = nullptr;
    bool entered = false, sawLate = false;
    std::pair<bool, bool> lateState;
};

TEST_F(ObjectSwitcherTest, SwitchesAtTheEndOfTheFrameNotBefore) {
    EnterDuringFrame();
    ASSERT_TRUE(sawLate);
    EXPECT_EQ(lateState, std::make_pair(true, false));  // LateUpdate of that frame: nothing changed yet
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(ObjectSwitcherTest, HidingItsOwnObjectStillShowsB) {
    // Switching off the object that carries the switcher must not cut the switch short before b is
    // shown.
    switcher->a = switcher->gameObject();
    EnterDuringFrame();
    EXPECT_FALSE(switcher->gameObject().activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // The fixture's a is no longer the switcher's target, so it stays as it was.
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(ObjectSwitcherTest, AMissingSideIsLoggedAndTheOtherStillSwitches) {
    switcher->b = nullptr;
    EnterDuringFrame();
    // The side that is set is still hidden; the missing one is reported by its field name.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Count("ObjectSwitcher on 'Switcher': b is not set"), 1);
}

}  // namespace
