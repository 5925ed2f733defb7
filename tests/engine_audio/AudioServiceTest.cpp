/*
 * Checks how the service turns playing sources into voices: the gain of each ear, the warnings
 * about missing or surplus listeners, and what the back end is handed. The tests place a listener
 * and sources, call Play, and tick so that a frame is mixed; the voices read afterwards belong to
 * that last frame. Playback position and audibility are separate here, so a source that is muted
 * or has no listener still moves through its clip.
 */
#include "AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;
using audio_test::kFrame;

namespace {

using AudioServiceTest = AudioTest;

TEST_F(AudioServiceTest, DistanceAttenuatesByTheSpatialBlend) {
    Listener();
    struct Case {
        float blend, distance;
        AudioRolloffMode mode;
        float want;
    };
    // minDistance 1, maxDistance 20.
    const Case cases[] = {
        {1, 0.5f, AudioRolloffMode::Logarithmic, 1},       // inside minDistance
        {1, 4, AudioRolloffMode::Logarithmic, 0.25f},      // min / distance
        {1, 40, AudioRolloffMode::Logarithmic, 0.05f},     // held at its maxDistance value
        {0.5f, 4, AudioRolloffMode::Logarithmic, 0.625f},  // half way to the positional value
        {0, 40, AudioRolloffMode::Logarithmic, 1},         // flat sound ignores distance
        {1, 10.5f, AudioRolloffMode::Linear, 0.5f},       {1, 25, AudioRolloffMode::Linear, 0},
    };
    // Linear rolloff falls from 1 at minDistance to 0 at maxDistance: at 10.5 it is (20 - 10.5) /
    // (20 - 1) = 0.5, and at 25 it is 0, where the logarithmic curve still holds 1 / 20. The blend
    // mixes flat and positional gain: 0.5 x 1 + 0.5 x 0.25 = 0.625.
    for (const Case& c : cases) {
        auto& src = Source("Drip", Clip(10), [&](AudioSource& s) {
            s.spatialBlend(c.blend);
            s.rolloffMode(c.mode);
            s.minDistance(1);
            s.maxDistance(20);
        });
        src.transform().position(Vector3(0, 0, c.distance));  // straight ahead: both ears alike
        src.Play();
        Tick(kFrame);
        auto voices = VoicesOf(src);
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_NEAR(voices[0].gainLeft, c.want, 1e-5f) << c.blend << " at " << c.distance;
        EXPECT_NEAR(voices[0].gainRight, c.want, 1e-5f);
        DestroyImmediate(src.gameObject());
    }
}

TEST_F(AudioServiceTest, APositionalSourceIsHeardOnTheSideItIsOnRelativeToTheListener) {
    // Listener turned to face +X: a source at +X is ahead, one at +Z is on its left.
    Listener(Vector3(0), Euler(0, 90, 0));
    // Fully positional, since a flat sound would not depend on where the source stands. Both
    // sources are one unit away, so only direction sets them apart.
    auto& ahead = Source("Ahead", Clip(10), [](AudioSource& s) { s.spatialBlend(1); });
    auto& left = Source("Left", Clip(10), [](AudioSource& s) { s.spatialBlend(1); });
    ahead.transform().position(Vector3(1, 0, 0));
    left.transform().position(Vector3(0, 0, 1));
    ahead.Play();
    left.Play();
    Tick(kFrame);
    EXPECT_NEAR(VoicesOf(ahead)[0].gainLeft, 1, 1e-5f);
    EXPECT_NEAR(VoicesOf(ahead)[0].gainRight, 1, 1e-5f);
    EXPECT_NEAR(VoicesOf(left)[0].gainLeft, 1, 1e-5f);
    EXPECT_NEAR(VoicesOf(left)[0].gainRight, 0, 1e-5f);
}

TEST_F(AudioServiceTest, VolumeMuteAndListenerVolumeMultiply) {
    Listener();
    auto& src = Source("Voice", Clip(10), [](AudioSource& s) {
        s.volume(0.5f);
        s.panStereo(1);
    });
    src.Play();
    AudioListener::volume(0.5f);
    Tick(kFrame);
    // Source volume 0.5 times listener volume 0.5; the hard pan takes nothing from the right ear.
    EXPECT_FLOAT_EQ(VoicesOf(src)[0].gainRight, 0.25f);
    EXPECT_FLOAT_EQ(VoicesOf(src)[0].gainLeft, 0) << "panned hard right";
    src.mute(true);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(VoicesOf(src)[0].gainRight, 0);
    EXPECT_FLOAT_EQ(src.time(), 2 * kFrame) << "a muted source plays on";
}

TEST_F(AudioServiceTest, WithoutAListenerNothingIsHeardAndTheLogSaysWhy) {
    auto& src = Source("Voice", Clip(10));
    src.Play();
    Ticks(3, kFrame);
    // The voice is still listed, with zero gain, and time runs on. Three such frames give a single
    // warning.
    EXPECT_FLOAT_EQ(VoicesOf(src)[0].gainLeft, 0);
    EXPECT_FLOAT_EQ(src.time(), 3 * kFrame);
    EXPECT_EQ(log().Count("no AudioListener is active", LogType::Warning), 1);

    auto& ears = Listener();
    Tick(kFrame);
    EXPECT_FLOAT_EQ(VoicesOf(src)[0].gainLeft, 1);
    EXPECT_EQ(service().activeListener(), &ears);
    auto& second = Listener();
    Tick(kFrame);
    EXPECT_TRUE(log().Contains("2 audio listeners are active", LogType::Warning));
    // The active listener is looked up anew: the second takes over at once, without a tick in
    // between.
    ears.enabled(false);
    EXPECT_EQ(service().activeListener(), &second);
}

TEST_F(AudioServiceTest, ASceneChangeNeitherWarnsNorCutsTheSoundButASettledMisconfigurationIsWarned) {
    // Stands in for a level: each call adds one object with a listener, so calling it twice in a
    // scene makes two.
    const auto room = [](Scene) { SceneObject::Create("RoomCamera").AddComponent<AudioListener>(); };
    SceneManager::AddToBuild("RoomA", room);
    SceneManager::AddToBuild("RoomB", room);
    SceneManager::AddToBuild("Screen", [](Scene) { SceneObject::Create("Backdrop"); });
    SceneManager::AddToBuild("TwoCameras", [&](Scene s) {
        room(s);
        room(s);
    });
    // Spreads a load over frames, so that ticks fall in the middle of a scene change.
    SceneManager::loadFrames(3);
    auto& music = Source("Music", Clip(600));
    // The music has to outlive the scene it was made in, as RoomA replaces what was loaded before.
    DontDestroyOnLoad(music.gameObject());
    music.Play();
    // Ticks until the operation reports that it is done, so the service mixes frames during the
    // change.
    const auto finish = [&](const std::shared_ptr<AsyncOperation>& op) {
        while (!op->isDone()) Tick(kFrame);
    };
    finish(SceneManager::LoadSceneAsync("RoomA"));
    Tick(kFrame);

    // A level change: the next room comes in beside the old one, whose camera is still there.
    finish(SceneManager::LoadSceneAsync("RoomB", LoadSceneMode::Additive));
    finish(SceneManager::UnloadSceneAsync("RoomA"));
    Tick(kFrame);
    // Both rooms had a listener for a while, but a scene change was under way, so no warning is
    // due.
    EXPECT_FALSE(log().Contains("audio listeners are active"));

    // The run ends: the level's camera goes before the screen that has none is in.
    auto screen = SceneManager::LoadSceneAsync("Screen", LoadSceneMode::Additive);
    // RoomB's listener is the one left. Destroying it while Screen is still loading makes the next
    // tick run without a listener in mid-change.
    DestroyImmediate(FindObjectOfType<AudioListener>()->gameObject());
    Tick(kFrame);
    EXPECT_FLOAT_EQ(VoicesOf(music)[0].gainLeft, 1) << "the ears stay where they last were";
    finish(screen);
    finish(SceneManager::UnloadSceneAsync("RoomB"));
    // The unload has only just finished, so the last known ears still count; the first tick after
    // it ends that grace.
    EXPECT_FLOAT_EQ(VoicesOf(music)[0].gainLeft, 1);
    EXPECT_FALSE(log().Contains("no AudioListener is active"));
    Tick(kFrame);  // settled, and still no listener: that is the scenes' fault
    EXPECT_FLOAT_EQ(VoicesOf(music)[0].gainLeft, 0);
    EXPECT_EQ(log().Count("no AudioListener is active", LogType::Warning), 1);

    // Two cameras with listeners in one scene are warned about once it has settled.
    finish(SceneManager::LoadSceneAsync("TwoCameras", LoadSceneMode::Additive));
    // The two listeners are already there, but the warning waits for a frame after the load is
    // done.
    EXPECT_FALSE(log().Contains("audio listeners are active"));
    Tick(kFrame);
    EXPECT_EQ(log().Count("2 audio listeners are active", LogType::Warning), 1);
    Ticks(3, kFrame);
    EXPECT_EQ(log().Count("2 audio listeners are active", LogType::Warning), 1) << "once, not every frame";
}

TEST_F(AudioServiceTest, TheBackEndGetsEveryFrameInRealTime) {
    // The cast is unchecked, so this test needs a runtime whose back end is the null one.
    auto& null = static_cast<NullAudioBackend&>(service().backend());
    Listener();
    Source("Voice", Clip(10)).Play();
    Time::timeScale(0);  // a paused game still sounds
    Ticks(4, kFrame);
    EXPECT_EQ(null.blocks, 4u);
    EXPECT_DOUBLE_EQ(null.seconds, 4 * kFrame);
    EXPECT_EQ(null.lastVoiceCount, 1u);
    // At pitch 1 a voice advances by the real frame length, though the time scale is 0.
    EXPECT_FLOAT_EQ(static_cast<float>(service().voices()[0].advance), kFrame);
    AudioListener::pause(true);  // the listener's pause is what holds it
    Tick(kFrame);
    // The back end still gets its block and the time moves on; the block just has no voices in it.
    EXPECT_EQ(null.lastVoiceCount, 0u);
    EXPECT_DOUBLE_EQ(null.seconds, 5 * kFrame);
}

}  // namespace
