/*
 * Checks that DisableOnStart switches its object off after a delay in game time, or at once on the
 * Tab key. The tests count 0.02 s frames from the first one, in which Start runs.
 */
#include "game/scripting/DisableOnStart.h"

#include "ScriptingFixture.h"

namespace {

using engine::KeyCode;
using game::DisableOnStart;
using scripting_test::ScriptingTest;

class DisableOnStartTest : public ScriptingTest {
protected:
    DisableOnStart& MakeDisabler(float seconds) {
        return MakeWith<DisableOnStart>("Intro", [&](auto& d) { d.timeToDisable = seconds; });
    }
};

TEST_F(DisableOnStartTest, SwitchesItsObjectOffTheSetTimeAfterItsFirstFrame) {
    auto& disabler = MakeDisabler(1.0f);
    Tick();  // Start runs in the first frame
    Ticks(49);
    // 49 frames after the first make 0.98 s, just short of the delay; the 50th reaches 1 s.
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
    // The time scale is shared engine state, so it is put back here. The remaining 0.5 s takes 25
    // frames, with one to spare.
    engine::Time::timeScale(1);
    Ticks(26);
    EXPECT_FALSE(disabler.gameObject().activeSelf());
}

TEST_F(DisableOnStartTest, TheTabKeySwitchesItOffAtOnce) {
    // A delay of 100 s cannot run out within this test, so only a key can switch the object off. Q
    // comes first to show that not just any key does it.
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

}  // namespace
