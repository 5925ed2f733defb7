/*
 * Checks that a trigger switches on a flashlight found on the entering object or among its active
 * descendants, first by walking a player through a real volume and then by calling the hook
 * directly.
 */
#include "game/effects/lightTrigger.h"

#include "game_scripting/ScriptingFixture.h"

using game::lightTrigger;
using scripting_test::ScriptingTest;

namespace {

class LightTriggerTest : public ScriptingTest {};

TEST_F(LightTriggerTest, AnEnteringPlayerGetsTheFlashlightSwitchedOn) {
    MakeVolume<lightTrigger>("LightOn", {0, 1, 5});
    auto& player = MakeWalker("Player", {0, 0, 0});
    auto& holder = Make("Hand", &player.transform());
    auto& flash = MakeFlashLight(&holder.transform());  // a grandchild
    Tick();
    // Switched off after the first tick, so the light can be on later only because of the trigger.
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
    hidden.gameObject().SetActive(false);
    Tick();
    trigger.OnTriggerEnter(visitor);
    EXPECT_FALSE(hidden.toggle());
    EXPECT_FALSE(elsewhere.toggle());
    EXPECT_EQ(Errors(), 0);

    auto& own = *visitor.gameObject().AddComponent<game::FlashLight>();  // on the entering object itself
    // Borrows the inactive object's light, so the new flashlight has something to switch.
    own.lightSource = hidden.lightSource;
    trigger.OnTriggerEnter(visitor);
    EXPECT_TRUE(own.toggle());
}

}  // namespace
