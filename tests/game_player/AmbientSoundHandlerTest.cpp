/*
 * Tests how a background sound fades between volumes, drops while the player slides, and is
 * switched by a trigger zone. The fixture builds a handler wired to its own audio source; the
 * tests then step frames of 0.02 s and compare the source's volume with the handler's fade speeds.
 * The expected fade volumes follow from the start volume, the speed and the number of frames, so
 * changing one of these means working them out again. The last test leaves the fades aside and
 * calls the trigger's entry method directly with different colliders.
 */
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "game/player/AmbientSoundHandler.h"
#include "game/player/SetAmbienceTrigger.h"

#include "PlayerFixture.h"

using namespace engine;
using game::AmbientSoundHandler;

namespace {

class AmbienceTest : public player_test::PlainPanelTest {
protected:
    // Long enough to outlast every fade here.
    static std::shared_ptr<AudioClip> Clip(const std::string& name) { return GameTest::Clip(name, 10); }

    /// The ambience on its own object (a child of parent), following player, at a start-up volume.
    AmbientSoundHandler& MakeAmbience(game::PlayerMovement* player, float volume, Transform* parent = nullptr,
                                      const std::string& name = "Ambience") {
        engine::BuildScope scope;
        auto& obj = Make(name, parent);
        auto* src = obj.AddComponent<AudioSource>();
        src->playOnAwake(false);
        src->volume(volume);
        auto* a = obj.AddComponent<AmbientSoundHandler>();
        // Null is allowed here: the handler then reports it once and never ducks, as a test below
        // checks.
        a->pMovement = player;
        a->source = src;
        // Speeds are in volume per second: falling by 1 takes off 0.02 a frame, rising by 0.5 adds
        // 0.01.
        a->volumeRolloff = 1;
        a->volumeRollIn = 0.5f;
        return *a;
    }
};

TEST_F(AmbienceTest, SetAmbienceRestartsTheSourceAndRisesAtTheRollInSpeed) {
    Floor();
    game::PlayerMovement& pm = MakePlayer({0, 1.2f, 0});
    AmbientSoundHandler& a = MakeAmbience(&pm, 0.5f);
    // The first frame lets the handler take the source's volume as both its default and its
    // target.
    Tick();
    EXPECT_FLOAT_EQ(a.defVolume, 0.5f);
    EXPECT_FLOAT_EQ(a.targetVolume, 0.5f);
    auto wind = Clip("wind");
    a.SetAmbience(wind, 0.8f, 1);
    EXPECT_EQ(a.source->clip(), wind);
    EXPECT_FLOAT_EQ(a.source->spatialBlend(), 1);
    EXPECT_TRUE(a.source->isPlaying());
    Ticks(10);
    EXPECT_NEAR(a.source->volume(), 0.5f + 0.5f * 0.2f, 1e-4f);
    const float played = a.source->time();
    ASSERT_GT(played, 0);
    a.SetAmbience(wind, 0.8f, 1);
    EXPECT_FLOAT_EQ(a.source->time(), 0) << "the same clip starts over";
    // The volume stands at 0.6. Thirty more frames could bring it to 0.9, so ending on 0.8 shows
    // that the rise stops at the target.
    Ticks(30);
    EXPECT_FLOAT_EQ(a.source->volume(), 0.8f);
}

TEST_F(AmbienceTest, ASlideDucksTheAmbienceToSilenceAndHoldsItThere) {
    Ramp(30, "slide");
    game::PlayerMovement& pm = MakePlayer({0, 1.4f, 0});
    AmbientSoundHandler& a = MakeAmbience(&pm, 0.5f);
    Tick();
    ASSERT_EQ(pm.currentState(), game::PlayerMovement::MoveState::sliding);
    const float first = a.source->volume();
    EXPECT_NEAR(first, 0.5f - 0.02f, 1e-4f);
    // With the frame above this makes 25 steps of 0.02, exactly the 0.5 it started from.
    Ticks(24);
    EXPECT_NEAR(a.source->volume(), 0, 1e-4f) << "half a second at 1 per second";
    ASSERT_EQ(pm.currentState(), game::PlayerMovement::MoveState::sliding);
    // At silence it alternates: one roll-in step up, one roll-off step down.
    Tick();
    EXPECT_NEAR(a.source->volume(), 0.5f * 0.02f, 1e-5f);
    Tick();
    EXPECT_FLOAT_EQ(a.source->volume(), 0);
}

TEST_F(AmbienceTest, WithoutAPlayerItNeverDucksAndSaysWhy) {
    AmbientSoundHandler& a = MakeAmbience(nullptr, 0.2f);
    Tick();
    a.SetAmbience(Clip("drone"), 0.4f, 0);
    // From 0.2 to 0.4 at 0.5 per second takes 0.4 s, just these 20 frames.
    Ticks(20);
    EXPECT_NEAR(a.source->volume(), 0.4f, 1e-4f);
    EXPECT_EQ(log().Count("AmbientSoundHandler on 'Ambience': pMovement is not set, so it never ducks", LogType::Error),
              1);
}

TEST_F(AmbienceTest, TheAmbienceTriggerFindsTheHandlerOnTheEnteringObjectOrItsActiveChildren) {
    auto counter = std::make_shared<game::Counter>(0);
    auto drone = Clip("drone");
    game::SetAmbienceTrigger* trigger = nullptr;
    {
        engine::BuildScope scope;
        auto& obj = Make("AmbienceZone");
        obj.AddComponent<BoxCollider>()->isTrigger(true);
        obj.AddComponent<game::Iteration>()->counter = counter;
        trigger = obj.AddComponent<game::SetAmbienceTrigger>();
        trigger->newAmbience = drone;
        trigger->volume = 0.9f;
        trigger->spatialBlend = 0.3f;
    }
    // The handler on the entering object itself, on an active child, on an inactive child.
    AmbientSoundHandler& onSelf = MakeAmbience(nullptr, 0.5f, nullptr, "Body");
    auto* bodyCollider = onSelf.gameObject().AddComponent<BoxCollider>();
    auto& parent = Make("Parent");
    auto* parentCollider = parent.AddComponent<BoxCollider>();
    AmbientSoundHandler& child = MakeAmbience(nullptr, 0.5f, &parent.transform(), "Child");
    auto& hidden = Make("Hidden");
    auto* hiddenCollider = hidden.AddComponent<BoxCollider>();
    AmbientSoundHandler& inactive = MakeAmbience(nullptr, 0.5f, &hidden.transform(), "Off");
    inactive.gameObject().SetActive(false);
    auto& prop = Make("Prop");
    auto* propCollider = prop.AddComponent<BoxCollider>();
    Tick();

    struct Case {
        Collider* entering;
        AmbientSoundHandler* handler;
        bool switched;
    };
    for (auto [entering, handler, switched] : {Case{bodyCollider, &onSelf, true}, Case{parentCollider, &child, true},
                                               Case{hiddenCollider, &inactive, false}}) {
        // The inactive handler is compared with its own earlier target, so the check holds
        // whatever that value is.
        const float before = handler->targetVolume;
        trigger->OnTriggerEnter(*entering);
        EXPECT_EQ(handler->source->clip() == drone, switched) << entering->name();
        EXPECT_FLOAT_EQ(handler->targetVolume, switched ? 0.9f : before) << entering->name();
        if (switched) {
            EXPECT_FLOAT_EQ(handler->source->spatialBlend(), 0.3f);
        }
    }
    // Handlers without a player log an error, so the log is emptied first and the count covers
    // only the prop's entry.
    log().Clear();
    trigger->OnTriggerEnter(*propCollider);  // nothing to switch: nothing happens, nothing is said
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
