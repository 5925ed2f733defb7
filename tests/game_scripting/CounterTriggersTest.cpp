/*
 * Checks trigger volumes that count passes, re-arm each other and destroy objects. A TriggerAdder
 * advances the shared counter while it is armed and can disarm itself after one pass; an
 * AdderActivator arms it again. Most tests call OnTriggerEnter directly, while the corridor test
 * walks a body through real volumes. The last test covers DestroyTrigger and its list.
 */
#include "game/scripting/AdderActivator.h"
#include "game/scripting/DestroyTrigger.h"
#include "game/scripting/TriggerAdder.h"

#include "ScriptingFixture.h"

namespace {

using game::AdderActivator;
using game::DestroyTrigger;
using game::TriggerAdder;
using scripting_test::Probe;
using scripting_test::ScriptingTest;

class CounterTriggersTest : public ScriptingTest {
protected:
    TriggerAdder& MakeAdder(bool isActive, bool autoDeactivate) {
        return MakeWith<TriggerAdder>("Adder", [&](auto& t) {
            t.IsActive = isActive;
            t.autoDeactivate = autoDeactivate;
            t.counter = counter;
        });
    }
};

TEST_F(CounterTriggersTest, AnArmedAdderCountsAndTheCounterCallbackSeesTheOldValue) {
    // Three entries per case. An adder that stays armed counts 3, one that disarms itself counts
    // the first entry only, and an unarmed one counts none and stays unarmed whatever
    // autoDeactivate says.
    struct Case {
        bool isActive, autoDeactivate;
        int countAfterThree;
        bool armedAfter;
    };
    for (auto [isActive, autoDeactivate, countAfterThree, armedAfter] :
         {Case{true, false, 3, true}, Case{true, true, 1, false}, Case{false, false, 0, false},
          Case{false, true, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "IsActive " << isActive << ", autoDeactivate " << autoDeactivate);
        counter->ResetState();
        auto& adder = MakeAdder(isActive, autoDeactivate);
        auto& visitor = Visitor();
        for (int i = 0; i < 3; ++i) adder.OnTriggerEnter(visitor);
        EXPECT_EQ(counter->Iteration(), countAfterThree);
        EXPECT_EQ(adder.IsActive, armedAfter);
    }
    std::vector<int> seen;
    counter->OnIterate = [&] { seen.push_back(counter->Iteration()); };
    MakeAdder(true, false).OnTriggerEnter(Visitor());
    // The last case left the counter at 0, so a callback that runs before the count goes up sees
    // 0; one that ran after it would see 1.
    EXPECT_EQ(seen, std::vector<int>{0});
}

TEST_F(CounterTriggersTest, ALoopOfActivatorAndSelfDisarmingAdderCountsOnePassPerLap) {
    // Walking up the corridor passes the activator, then the adder; walking back passes both again.
    auto& adder = MakeVolume<TriggerAdder>("Adder", {0, 1, 10}, [&](auto& t) {
        t.autoDeactivate = true;
        t.counter = counter;
    });
    MakeVolume<AdderActivator>("Activator", {0, 1, 4}, [&](auto& t) { t.adder = adder; });
    auto& player = MakeWalker("Player", {0, 0, 0});
    for (int lap = 1; lap <= 3; ++lap) {
        // At 5 units per second, 130 frames of 0.02 s cover 13 units, past the activator at z = 4
        // and the adder at z = 10. The walk back ends at z = 0, so every lap starts from the same
        // place.
        Walk(player, {0, 0, 5}, 130);  // to z = 13
        EXPECT_EQ(counter->Iteration(), lap);
        Walk(player, {0, 0, -5}, 130);  // back through the disarmed adder, then the activator re-arms it
        EXPECT_EQ(counter->Iteration(), lap);
        EXPECT_TRUE(adder.IsActive);
    }
}

TEST_F(CounterTriggersTest, MissingReferencesAreLoggedErrorsNamingTheObject) {
    auto& adder = MakeAdder(true, true);
    // Drops only the adder's own reference; the fixture keeps its counter. The pass must still
    // disarm the adder, although there is nothing to count on.
    adder.counter.reset();
    adder.OnTriggerEnter(Visitor());
    EXPECT_FALSE(adder.IsActive);
    auto& activator = MakeWith<AdderActivator>("Activator");
    activator.OnTriggerEnter(Visitor());
    EXPECT_EQ(Count("TriggerAdder on 'Adder': counter is not set"), 1);
    EXPECT_EQ(Count("AdderActivator on 'Activator': adder is not set"), 1);
}

// --- destroy ------------------------------------------------------------------

TEST_F(CounterTriggersTest, DestroyTriggerDestroysItsListInOrderAndSkipsWhatIsGone) {
    std::vector<std::string> destroyed;
    auto make = [&](const std::string& name) -> engine::SceneObject& {
        auto& obj = Make(name);
        // The name is copied into the callback, because the parameter may refer to a temporary
        // string that is gone long before the object is destroyed.
        obj.AddComponent<Probe>()->onDestroy = [&destroyed, name] { destroyed.push_back(name); };
        return obj;
    };
    auto& c = make("C");
    auto& a = make("A");
    auto& b = make("B");
    auto& gone = make("Gone");
    auto& trigger = MakeWith<DestroyTrigger>("Collapse", [&](auto& t) {
        // The list order differs from the creation order C, A, B, so the expected A, B, C can only
        // come from the list. The destroyed object and the null entry must be passed over without
        // an error.
        t.toDestroy = {engine::Ref<engine::SceneObject>(a), engine::Ref<engine::SceneObject>(gone), nullptr,
                       engine::Ref<engine::SceneObject>(b), engine::Ref<engine::SceneObject>(c)};
    });
    engine::DestroyImmediate(gone);
    // Forgets the "Gone" entry just recorded, so that only the trigger's own work is compared.
    destroyed.clear();
    auto& visitor = Visitor();
    trigger.OnTriggerEnter(visitor);
    Tick();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B", "C"}));
    trigger.OnTriggerEnter(visitor);  // everything already gone
    Tick();
    EXPECT_EQ(destroyed.size(), 3u);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
