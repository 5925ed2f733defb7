/*
 * Checks that a sliding player drives the pitch and volume of a looping source, and that the sound
 * fades and stops once the slide ends. OnSlide builds a ramp, a player on it and a handler wired
 * to both the player and the source. The tests then tick and compare the source with values worked
 * out from the player's slide velocity. The ramp's tag decides whether the player slides, so
 * changing the tag ends or restarts a slide.
 */
#include "engine/audio/AudioSource.h"
#include "game/player/SlideSoundHandler.h"

#include "PlayerFixture.h"

using engine::AudioSource;
using engine::Vector3;
using game::PlayerMovement;
using player_test::PlainPanelTest;

namespace {

// Length of one frame in seconds, used to work out the fade per frame.
constexpr float kDt = 0.02f;

class SlideSoundTest : public PlainPanelTest {
protected:
    struct Rig {
        PlayerMovement* pm;
        game::SlideSoundHandler* handler;
        AudioSource* sound;
    };
    engine::BoxCollider* ramp = nullptr;

    Rig OnSlide(float topSlideSpeed) {
        maxSlide->defaultValue = topSlideSpeed;
        ramp = &Ramp(30, "slide");
        PlayerMovement& pm = MakePlayer({0, 1.4f, 0}, [](PlayerMovement& p) { p.slideSpeed = 40; });
        // The scope stays open until the return, so the source and the handler have all their
        // settings before it closes.
        engine::BuildScope scope;
        auto& obj = Make("SlideSound");
        auto* sound = obj.AddComponent<AudioSource>();
        sound->playOnAwake(false);
        sound->loop(true);
        sound->clip(Clip("slide", 1));
        sound->volume(0.8f);
        auto* h = obj.AddComponent<game::SlideSoundHandler>();
        h->pMovement = &pm;
        h->slidingSource = sound;
        h->lowSpeed = 2;
        h->topSpeed = 6;
        h->minPitch = 0.8f;
        h->maxPitch = 1.2f;
        h->volumeRolloff = 2;
        return {&pm, h, sound};
    }
};

TEST_F(SlideSoundTest, PitchAndVolumeFollowTheSlideSpeed) {
    // Pitch expected at a given top speed, from the range 2 to 6 mapped onto 0.8 to 1.2. Speed 4
    // is halfway: 0.8 + 0.5 * 0.4 = 1.0. Speeds 10 and 1.5 lie outside the range and clamp to 1.2
    // and 0.8.
    struct Case {
        float top;
        float pitch;
    };
    for (auto [top, pitch] : {Case{4, 1.0f}, Case{10, 1.2f}, Case{1.5f, 0.8f}}) {
        Rig r = OnSlide(top);
        Tick();
        // The handler takes the source's own volume as its full volume, so every later volume is a
        // share of 0.8.
        EXPECT_EQ(r.handler->defVolume, 0.8f);
        // Along the way: the pitch over the speed range, the volume over the top speed.
        for (int i = 0; i < 60; ++i) {
            Tick();
            ASSERT_EQ(r.pm->currentState(), PlayerMovement::MoveState::sliding);
            ASSERT_TRUE(r.sound->isPlaying());
            const float s = engine::Magnitude(r.pm->slideVelocity());
            EXPECT_NEAR(r.sound->pitch(), 0.8f + engine::InverseLerp(2, 6, s) * 0.4f, 1e-5f) << top << " " << i;
            EXPECT_NEAR(r.sound->volume(), 0.8f * engine::Clamp01(s / top), 1e-5f) << top << " " << i;
        }
        ASSERT_NEAR(engine::Magnitude(r.pm->slideVelocity()), top, 1e-4f);
        EXPECT_NEAR(r.sound->pitch(), pitch, 1e-5f) << top;
        EXPECT_NEAR(r.sound->volume(), 0.8f, 1e-5f) << top;
        // Each case builds its own player, handler and ramp, so the old ones must go before the
        // next case starts.
        engine::DestroyImmediate(&r.pm->gameObject());
        engine::DestroyImmediate(&r.handler->gameObject());
        engine::DestroyImmediate(&ramp->gameObject());
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SlideSoundTest, AfterTheSlideItFadesAtTheRolloffAndStopsAFrameAfterSilence) {
    Rig r = OnSlide(4);
    Ticks(60);
    ASSERT_NEAR(r.sound->volume(), 0.8f, 1e-5f);
    ramp->gameObject().tag("Untagged");
    Tick();
    ASSERT_NE(r.pm->currentState(), PlayerMovement::MoveState::sliding);
    // The first frame off the slide already fades: 2 per second over 0.02 s takes 0.04, leaving
    // 0.76.
    EXPECT_NEAR(r.sound->volume(), 0.8f - 2 * kDt, 1e-5f);
    int frames = 1;
    // At 0.04 a frame, 0.8 lasts 20 frames, counting the one above. The limit of 100 keeps a fade
    // that never ends from hanging the test. The source must still play in the very frame that
    // reaches 0.
    while (r.sound->volume() > 0 && frames < 100) {
        Tick();
        ++frames;
        ASSERT_TRUE(r.sound->isPlaying());
    }
    EXPECT_GE(frames, 20) << "0.8 at 2 per second";
    EXPECT_LE(frames, 21) << "0.8 at 2 per second, give or take rounding";
    Tick();
    EXPECT_FALSE(r.sound->isPlaying()) << "stopped one frame after reaching 0";
    const float pitch = r.sound->pitch();
    Ticks(5);
    EXPECT_FALSE(r.sound->isPlaying());
    EXPECT_EQ(r.sound->pitch(), pitch) << "a stopped source is left alone";

    // Sliding again starts the sound anew.
    ramp->gameObject().tag("slide");
    Tick();
    EXPECT_TRUE(r.sound->isPlaying());
}

TEST_F(SlideSoundTest, MissingReferencesAreNamedOnce) {
    MakeWith<game::SlideSoundHandler>("Slider");
    Ticks(5);
    EXPECT_EQ(log().Count("SlideSoundHandler on 'Slider': missing pMovement, slidingSource; no slide sound",
                          engine::LogType::Error),
              1);
}

}  // namespace
