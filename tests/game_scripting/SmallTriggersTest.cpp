/*
 * Tests two small components: one switches its object off after a delay or on the Tab key, the
 * other turns on the flashlight carried by whatever enters its trigger. The first is driven by
 * counted frames, time scale and key input, the second by a walking player or a direct
 * OnTriggerEnter call.
 */
#include "ScriptingFixture.h"
#include "game/scripting/DisableOnStart.h"
#include "game/effects/lightTrigger.h"

namespace {

using engine::KeyCode;
using game::DisableOnStart;
using game::lightTrigger;
using scripting_test::ScriptingTest;

// --- timed self-disabler -----------------------------------------------------

class DisableOnStartTest : public ScriptingTest {
protected:
    DisableOnStart& MakeDisabler(float seconds) {
        return MakeWith<DisableOnStart>("Intro", [&](auto& d) { d.timeToDisable = seconds; });
    }
};

TEST_F(DisableOnStartTest, SwitchesItsObjectOffTheSetTimeAfterItsFirstFrame) {
    auto& disabler = MakeDisabler(1.0f);
    Tick();  // Start runs in the first frame
    // The counts rest on a frame step of 0.02 seconds: one second is 50 frames after the first, so
    // 49 leave the object on and the next switches it off.
    Ticks(49);
    EXPECT_TRUE(disabler.gameObject().activeSelf());
    Tick();
    EXPECT_FALSE(disabler.gameObject().activeSelf());
}

TEST_F(DisableOnStartTest, APausedGameHoldsTheCountdown) {
    auto& disabler = MakeDisabler(0.5f);
    Tick();
    engine::Time::timeScale(0);
    Ticks(100);
    EXPECT_TRUE(disabler.gameObject().activeSelf());
    engine::Time::timeScale(1);
    // Half a second is 25 frames; the extra one leaves room for rounding.
    Ticks(26);
    EXPECT_FALSE(disabler.gameObject().activeSelf());
}

TEST_F(DisableOnStartTest, TheTabKeySwitchesItOffAtOnce) {
    // A delay far longer than the test, so only a key can switch the object off. Q goes first to
    // show that not just any key does.
    auto& disabler = MakeDisabler(100);
    Ticks(3);
    input().Key(KeyCode::Q, true);
    Tick();
    EXPECT_TRUE(disabler.gameObject().activeSelf());
    input().Key(KeyCode::Tab, true);
    Tick();
    EXPECT_FALSE(disabler.gameObject().activeSelf());
}

// --- light switch ------------------------------------------------------------

class LightTriggerTest : public ScriptingTest {};

TEST_F(LightTriggerTest, AnEnteringPlayerGetsTheFlashlightSwitchedOn) {
    MakeVolume<lightTrigger>("LightOn", {0, 1, 5});
    auto& player = MakeWalker("Player", {0, 0, 0});
    auto& holder = Make("Hand", &player.transform());
    auto& flash = MakeFlashLight(&holder.transform());  // a grandchild
    Tick();
    // Switched off after a first frame, so nothing the flashlight does on starting can hide the
    // trigger's effect.
    flash.SetToggle(false);
    Walk(player, {0, 0, 5}, 60);
    EXPECT_TRUE(flash.toggle());
    EXPECT_TRUE(flash.lightSource->enabled());
}

TEST_F(LightTriggerTest, OnlyTheEnteringObjectAndItsActiveDescendantsCount) {
    auto& trigger = MakeWith<lightTrigger>("LightOn");
    auto& elsewhere = MakeFlashLight();
    auto& visitor = Visitor("Player");
    auto& hidden = MakeFlashLight(&visitor.transform());
    // One light is below the visitor but inactive, the other is active but not below it; neither
    // may be found.
    hidden.gameObject().SetActive(false);
    Tick();
    trigger.OnTriggerEnter(visitor);
    EXPECT_FALSE(hidden.toggle());
    EXPECT_FALSE(elsewhere.toggle());
    EXPECT_EQ(Errors(), 0);

    auto& own = *visitor.gameObject().AddComponent<game::FlashLight>();  // on the entering object itself
    // The added component has no light of its own, so it borrows the hidden one's.
    own.lightSource = hidden.lightSource;
    trigger.OnTriggerEnter(visitor);
    EXPECT_TRUE(own.toggle());
}

}  // namespace
