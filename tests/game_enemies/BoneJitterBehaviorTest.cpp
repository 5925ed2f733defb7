/*
 * Checks a bone that waits out a random hold, turns to an offset from its rest rotation and then
 * holds again, together with the skeleton handler that restarts such bones. MakeBone gives each
 * random range a single possible value, so the length of a hold and the rotation that follows can
 * be computed in advance. The tests step frames of 0.02 s and compare the bone's local rotation
 * with its rest or with a computed target.
 */
#include "engine/core/Messages.h"
#include "game/enemies/BoneJitterBehavior.h"
#include "game/enemies/BonesHandler.h"

#include "BodyFixture.h"

namespace body_test {
namespace {

using engine::Euler;
using game::BoneJitterBehavior;
using game::BonesHandler;

class BoneJitterTest : public BodyTest {
protected:
    // With a 30 degree yaw, returning to rest differs from returning to identity, and Euler(20, 0,
    // 0) * rest differs from rest * Euler(20, 0, 0).
    const Quaternion rest = Euler(0, 30, 0);

    /// A bone resting at `rest` whose every twitch is +20 degrees on each enabled axis after a 0.1 s hold.
    BoneJitterBehavior& MakeBone(const std::function<void(BoneJitterBehavior&)>& setup = {},
                                 engine::Transform* parent = nullptr, const std::string& name = "Bone") {
        // The scope stays open until the return, so jitterOnStart and whatever setup changes are
        // in place before the component wakes.
        engine::BuildScope scope;
        auto& obj = Make(name, parent);
        obj.transform().localRotation(rest);
        auto& b = *obj.AddComponent<BoneJitterBehavior>();
        b.jitterOnStart = true;
        // Equal bounds leave the draw one outcome, a hold of 0.1 s or about 5 frames.
        b.jitterMin = b.jitterMax = 0.1f;
        b.minRot = b.maxRot = 20;
        b.rotX = true;
        b.rotY = b.rotZ = false;
        b.rotSpeed = 5;  // 0.2 s a twitch
        if (setup) setup(b);
        return b;
    }
    // The angle has no sign: it tells how far the bone has turned, not which way. Where the
    // direction matters, the tests compare with a target rotation.
    static float FromRest(const BoneJitterBehavior& b, const Quaternion& rest) {
        return AngleBetween(b.transform().localRotation(), rest);
    }
};

TEST_F(BoneJitterTest, HoldsThenBlendsToItsOffsetThenHoldsAgain) {
    BoneJitterBehavior& b = MakeBone();
    ASSERT_TRUE(TickUntil([&] { return b.isJittering; }, 5));
    EXPECT_NEAR(FromRest(b, rest), 0, 1e-3f);
    EXPECT_EQ(b.rotAxes, Vector3(1, 0, 0));

    ASSERT_TRUE(TickUntil([&] { return FromRest(b, rest) > 1e-3f; }, 20));
    // The hold was about 0.1 s; now the twitch moves a fifth of the way each 0.04 s.
    float last = 0;
    int moving = 0;
    // The timer stays ended while the twitch moves and restarts when it completes, so this loop
    // counts the moving frames. The cap of 50 ends it if no new hold ever starts.
    while (b.jitterTimer.TimerEnded() && moving < 50) {
        const float now = FromRest(b, rest);
        EXPECT_GE(now, last - 1e-3f);
        last = now;
        ++moving;
        Tick();
    }
    // 0.2 s at 0.02 s a frame is 10 frames; one frame either way absorbs rounding in the summed
    // steps.
    EXPECT_NEAR(moving, 10, 1);
    const Quaternion target = Euler(20, 0, 0) * rest;
    EXPECT_NEAR(AngleBetween(b.transform().localRotation(), target), 0, 1e-2f);
    EXPECT_FLOAT_EQ(b.currentI, 0);  // a new hold began
    // Three frames are 0.06 s, still inside the new 0.1 s hold.
    Ticks(3);
    EXPECT_NEAR(AngleBetween(b.transform().localRotation(), target), 0, 1e-2f);  // holding still
}

TEST_F(BoneJitterTest, InstantBoneJumpsAndAtOnceBeginsANewHold) {
    BoneJitterBehavior& b = MakeBone([](BoneJitterBehavior& j) { j.instant = true; });
    ASSERT_TRUE(TickUntil([&] { return FromRest(b, rest) > 1e-3f; }, 20));
    EXPECT_NEAR(AngleBetween(b.transform().localRotation(), Euler(20, 0, 0) * rest), 0, 1e-2f);
    // The jump and the timer's restart fall in the same frame, so the timer reads exactly 0, and
    // the next twitch will start from the pose just reached.
    EXPECT_FALSE(b.jitterTimer.TimerEnded());
    EXPECT_FLOAT_EQ(b.jitterTimer.CurrentDuration(), 0);
    EXPECT_EQ(b.IStartRot, b.currentRot);
}

TEST_F(BoneJitterTest, OnlyEnabledAxesTwitch) {
    struct Case {
        bool x, y, z;
    };
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true},
                         Case{true, true, true}, Case{false, false, false}}) {
        BoneJitterBehavior& b = MakeBone([&](BoneJitterBehavior& j) {
            j.instant = true;
            j.rotX = c.x;
            j.rotY = c.y;
            j.rotZ = c.z;
        });
        // Ten frames last longer than one hold. A repeated twitch is again measured from rest, so
        // the result stays at 20 degrees rather than adding up to 40.
        Ticks(10);
        const Quaternion want = Euler(c.x ? 20.0f : 0.0f, c.y ? 20.0f : 0.0f, c.z ? 20.0f : 0.0f) * rest;
        EXPECT_NEAR(AngleBetween(b.transform().localRotation(), want), 0, 1e-2f) << c.x << c.y << c.z;
        engine::DestroyImmediate(b.gameObject());
    }
}

TEST_F(BoneJitterTest, HoldsAreDrawnFromTheirRange) {
    BoneJitterBehavior& b = MakeBone([](BoneJitterBehavior& j) {
        j.instant = true;
        j.jitterMin = 0.05f;
        j.jitterMax = 0.3f;
        j.minRot = -15;
        j.maxRot = 15;
    });
    // A hold's length is sampled only once the bone is jittering.
    ASSERT_TRUE(TickUntil([&] { return b.isJittering; }, 5));
    float lo = 1, hi = 0;
    // 400 frames are 8 s, room for over twenty holds even at 0.3 s each, so the smallest and
    // largest draws should differ.
    for (int i = 0; i < 400; ++i) {
        const float d = b.jitterTimer.Duration();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        EXPECT_LE(FromRest(b, rest), 15 * 1.01f);  // one axis, so within its offset bounds
        Tick();
    }
    EXPECT_GE(lo, 0.05f);
    EXPECT_LE(hi, 0.3f);
    EXPECT_LT(lo, hi);  // fresh draws, not one repeated hold
}

TEST_F(BoneJitterTest, ZeroRotSpeedNeverCompletesATwitch) {
    BoneJitterBehavior& b = MakeBone([](BoneJitterBehavior& j) { j.rotSpeed = 0; });
    // Two seconds are twenty times the hold. At speed 0 the progress never leaves 0, so no new
    // hold begins and the timer stays ended.
    Ticks(100);
    EXPECT_TRUE(b.jitterTimer.TimerEnded());
    EXPECT_FLOAT_EQ(b.currentI, 0);
    EXPECT_NEAR(FromRest(b, rest), 0, 1e-3f);  // stays where that twitch started
}

TEST_F(BoneJitterTest, StopJitterReturnsToRestAndLetsTheBoneBe) {
    BoneJitterBehavior& b = MakeBone([](BoneJitterBehavior& j) { j.instant = true; });
    ASSERT_TRUE(TickUntil([&] { return FromRest(b, rest) > 1e-3f; }, 20));
    EXPECT_EQ(engine::Messages::Send(b.gameObject(), "StopJitter"), 1);
    EXPECT_FALSE(b.isJittering);
    EXPECT_NEAR(FromRest(b, rest), 0, 1e-3f);
    // A pose set from outside after the stop must survive 20 frames, the length of four holds,
    // which shows that the stopped component no longer writes the rotation.
    const Quaternion posed = Euler(0, 0, 45);
    b.transform().localRotation(posed);
    Ticks(20);
    EXPECT_NEAR(AngleBetween(b.transform().localRotation(), posed), 0, 1e-3f);
}

TEST_F(BoneJitterTest, WithoutJitterOnStartTheBoneStaysIdle) {
    BoneJitterBehavior& b = MakeBone([](BoneJitterBehavior& j) { j.jitterOnStart = false; });
    Ticks(30);
    EXPECT_FALSE(b.isJittering);
    EXPECT_NEAR(FromRest(b, rest), 0, 1e-3f);
}

TEST_F(BoneJitterTest, HandlerGathersActiveBonesAndRestartsThemInOrder) {
    // Allocated by hand so that it can be closed before the bones are built; a local scope would
    // still be open when Tick runs.
    engine::BuildScope* scope = new engine::BuildScope;
    auto& skeleton = Make("Skeleton");
    auto* handler = skeleton.AddComponent<BonesHandler>();
    delete scope;
    auto setup = [](BoneJitterBehavior& j) {
        j.jitterOnStart = false;
        j.instant = true;
    };
    BoneJitterBehavior& arm = MakeBone(setup, &skeleton.transform(), "Arm");
    BoneJitterBehavior& hand = MakeBone(setup, &arm.transform(), "Hand");
    BoneJitterBehavior& hidden = MakeBone(setup, &skeleton.transform(), "Hidden");
    // Switched off before the first frame, so the handler does not gather it and Refresh later
    // leaves it idle.
    hidden.gameObject().SetActive(false);
    Tick();
    ASSERT_EQ(handler->bones.size(), 2u);
    EXPECT_EQ(handler->bones[0].Get(), &arm);
    EXPECT_EQ(handler->bones[1].Get(), &hand);

    EXPECT_EQ(engine::Messages::Send(skeleton, "Refresh"), 1);
    EXPECT_TRUE(arm.isJittering);
    EXPECT_TRUE(hand.isJittering);
    EXPECT_FALSE(hidden.isJittering);
    // Started by its skeleton, a bone still twitches about its own axes.
    ASSERT_TRUE(TickUntil([&] { return FromRest(hand, rest) > 1e-3f; }, 20));
    EXPECT_NEAR(AngleBetween(hand.transform().localRotation(), Euler(20, 0, 0) * rest), 0, 1e-2f);

    // Restarting a twitching skeleton keeps each bone's real rest: no drift, however often.
    for (int i = 0; i < 5; ++i) {
        // Each round restarts bones that are already turned. If a restart took the current pose as
        // rest, five rounds of 20 degrees would pile up and StopJitter would not return to the
        // true rest.
        handler->Refresh();
        Ticks(10);
    }
    hand.StopJitter();
    EXPECT_NEAR(FromRest(hand, rest), 0, 1e-3f);

    engine::DestroyImmediate(arm.gameObject());  // takes the hand with it
    handler->Refresh();                          // gone bones are skipped
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace body_test
