/*
 * Checks the playback life of a source: start, delay, loop, pause, stop and end, along with
 * one-shots, setter ranges, calls by name and removal from the service. Calls such as Play and
 * Pause show in isPlaying at once, while time and voices move on with Tick. Most timings are whole
 * multiples of kFrame, so an ending can be pinned to one particular frame. The listener's pause
 * and volume are static, so one test leaves them changed for the next to find reset.
 */
#include <cmath>

#include "AudioFixture.h"

using namespace engine;
using audio_test::AudioTest;
using audio_test::kFrame;

namespace {

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, NonLoopingSourceStopsAtTheEndOfItsClipAtItsPitch) {
    // Frames until a 1-second clip ends: 1 / (frame x pitch).
    for (auto [pitch, frames] : {std::pair{1.0f, 16}, {2.0f, 8}, {0.5f, 32}}) {
        SCOPED_TRACE(pitch);
        auto& src = Source("Voice", Clip(1), [&](AudioSource& s) { s.pitch(pitch); });
        src.Play();
        // Stops one frame short of the end, so that the next tick must be the one that ends it. At
        // pitch 2 that is seven frames, with time at 7 x 0.0625 x 2 = 0.875.
        Ticks(frames - 1, kFrame);
        EXPECT_TRUE(src.isPlaying());
        EXPECT_FLOAT_EQ(src.time(), (frames - 1) * kFrame * pitch);
        Tick(kFrame);
        EXPECT_FALSE(src.isPlaying());
        // Running out rewinds the source as well as stopping it.
        EXPECT_FLOAT_EQ(src.time(), 0);
        Ticks(3, kFrame);
        EXPECT_FALSE(src.isPlaying()) << "a stopped source stays stopped";
        DestroyImmediate(src.gameObject());
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndPlaysOn) {
    auto& src = Source("Hum", Clip(0.25f), [](AudioSource& s) { s.loop(true); });
    src.Play();
    Ticks(5, kFrame);  // 0.3125 s into a 0.25 s loop
    EXPECT_TRUE(src.isPlaying());
    // The overshoot is carried into the next round, 0.3125 - 0.25, rather than starting again from
    // 0.
    EXPECT_FLOAT_EQ(src.time(), 0.0625f);
}

TEST_F(AudioSourceTest, PlaybackKeepsRealTimeSoThePauseMenuDoesNotSilenceIt) {
    // Time scale is game time only: waits and fades stand still, sound plays on.
    auto& src = Source("Voice", Clip(10), [](AudioSource& s) { s.pitch(2); });
    src.Play();
    Tick(kFrame);
    Time::timeScale(0);
    Ticks(4, kFrame);
    // One frame at normal scale and four at scale 0 count alike, each worth two frames of clip at
    // pitch 2.
    EXPECT_FLOAT_EQ(src.time(), 5 * 2 * kFrame);
    Time::timeScale(0.5f);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(src.time(), 6 * 2 * kFrame);

    auto& delayed = Source("Delayed", Clip(10));
    Time::timeScale(0);
    delayed.Play(2 * kFrame);  // the delay is on the audio clock too
    Ticks(3, kFrame);
    // Three frames less a delay of two leave one frame played.
    EXPECT_FLOAT_EQ(delayed.time(), kFrame);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndANewClipStopsTheOld) {
    auto& src = Source("Voice", Clip(10));
    src.Play();
    Ticks(4, kFrame);
    src.Play();
    // The restart shows before a tick has run.
    EXPECT_FLOAT_EQ(src.time(), 0);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(src.time(), kFrame);

    src.clip(src.clip());  // the same clip: nothing changes
    EXPECT_TRUE(src.isPlaying());
    // A different clip stops playback and rewinds, so the caller has to call Play again.
    src.clip(Clip(10, "other"));
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
    Listener();
    auto& src = Source("Steps", Clip(10), [](AudioSource& s) { s.volume(0.5f); });
    auto step = Clip(0.25f, "step");
    src.Play();
    src.PlayOneShot(step);
    Tick(kFrame);
    src.PlayOneShot(step, 0.5f);  // the first step is still sounding
    Tick(kFrame);
    EXPECT_EQ(src.oneShotCount(), 2);
    // The clip's voice comes first and the one-shots follow in the order they were started; the
    // indices below rely on that.
    auto voices = VoicesOf(src);
    ASSERT_EQ(voices.size(), 3u);
    // A voice's position is where its frame began, not where it ended, so a sound heard for the
    // first time reads 0.
    EXPECT_DOUBLE_EQ(voices[1].position, kFrame);  // first step, one frame in
    EXPECT_DOUBLE_EQ(voices[2].position, 0);       // second step, just begun
    EXPECT_FLOAT_EQ(voices[1].gainLeft, 0.5f);
    EXPECT_FLOAT_EQ(voices[2].gainLeft, 0.25f);  // the source's volume times the scale

    // A step lasts 0.25 / 0.0625 = 4 frames. The first has had two and now ends, while the second,
    // begun a frame later, has one left.
    Ticks(2, kFrame);  // the first step has run its 0.25 s
    EXPECT_EQ(src.oneShotCount(), 1);
    // Stop ends the running one-shot together with the clip.
    src.Stop();
    Tick(kFrame);
    EXPECT_EQ(src.oneShotCount(), 0);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, AOneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    // With no clip of its own, the source can be playing only through the one-shot, which lasts
    // two frames.
    auto& src = Source("Steps", nullptr);
    src.PlayOneShot(Clip(0.125f));
    EXPECT_TRUE(src.isPlaying());
    Tick(kFrame);
    EXPECT_TRUE(src.isPlaying());
    Tick(kFrame);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsEverythingUntilUnPause) {
    auto& src = Source("Voice", Clip(10));
    src.Play();
    src.PlayOneShot(Clip(1, "shot"));
    Tick(kFrame);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
    Ticks(3, kFrame);
    // The position is held, and a paused source gives no voices at all, rather than silent ones.
    EXPECT_FLOAT_EQ(src.time(), kFrame);
    EXPECT_TRUE(VoicesOf(src).empty());
    src.UnPause();
    EXPECT_TRUE(src.isPlaying());
    Tick(kFrame);
    EXPECT_FLOAT_EQ(src.time(), 2 * kFrame);
    // The clip and the one-shot both come back, so the pause had kept the two.
    EXPECT_EQ(VoicesOf(src).size(), 2u);

    auto& idle = Source("Idle", Clip(1));
    idle.Pause();  // pausing a silent source leaves nothing to unpause
    EXPECT_FALSE(idle.isPaused());
    idle.UnPause();
    EXPECT_FALSE(idle.isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    Listener();
    auto& game = Source("Game", Clip(10));
    auto& menu = Source("Menu", Clip(10), [](AudioSource& s) { s.ignoreListenerPause(true); });
    game.Play();
    menu.Play();
    Tick(kFrame);
    AudioListener::pause(true);
    Ticks(3, kFrame);
    EXPECT_FLOAT_EQ(game.time(), kFrame);
    EXPECT_FLOAT_EQ(menu.time(), 4 * kFrame);
    // This differs from the source's own Pause, after which isPlaying is false: here the position
    // and voices are held, yet the source still counts as playing.
    EXPECT_TRUE(game.isPlaying()) << "held by the listener, not stopped";
    EXPECT_TRUE(VoicesOf(game).empty());
    EXPECT_EQ(VoicesOf(menu).size(), 1u);
    AudioListener::pause(false);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(game.time(), 2 * kFrame);
    // Left set for the next test, which checks a new runtime starts clean.
    AudioListener::pause(true);
    AudioListener::volume(0.5f);
}

TEST_F(AudioSourceTest, ListenerStateStartsCleanWithEachRuntime) {
    // The test above leaves the listener paused and quiet; a new runtime must not inherit it.
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    // Above the range, so it is held at 1.
    AudioListener::volume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    // Made without the Source helper, which would turn playOnAwake off. It plays as soon as it is
    // made, before a tick.
    auto& src = MakeWith<AudioSource>("Radio", [&](AudioSource& s) { s.clip(Clip(10)); });
    EXPECT_TRUE(src.isPlaying());
    Ticks(2, kFrame);
    src.gameObject().SetActive(false);
    EXPECT_FALSE(src.isPlaying()) << "an inactive object's source is stopped";
    Tick(kFrame);
    src.gameObject().SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0) << "plays again from the start";

    src.enabled(false);
    EXPECT_FALSE(src.isPlaying());
    // Enabling starts playback through this flag, so with it cleared the source comes back silent.
    src.playOnAwake(false);
    src.enabled(true);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AudioSourceTest, PlayingADisabledSourceIsALoggedErrorNamingIt) {
    auto& src = Source("Siren", Clip(1));
    src.enabled(false);
    src.Play();
    src.PlayOneShot(Clip(1));
    EXPECT_FALSE(src.isPlaying());
    // Play and PlayOneShot are each refused with an error of their own.
    EXPECT_EQ(log().Count("'Siren'", LogType::Error), 2);

    // Here the source itself stays enabled and its object is inactive, which is refused just the
    // same.
    auto& inactive = Source("Hidden", Clip(1));
    inactive.gameObject().SetActive(false);
    inactive.Play();
    EXPECT_TRUE(log().Contains("'Hidden'", LogType::Error));
    Tick(kFrame);
    EXPECT_FALSE(inactive.isPlaying());
}

TEST_F(AudioSourceTest, MissingClipsAreSilenceOrAnError) {
    auto& src = Source("Empty", nullptr);
    src.Play();  // a source without a clip plays nothing, quietly
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(Errors(), 0);
    // Unlike Play on a source without a clip, a one-shot given no clip is an error, as the clip is
    // the caller's argument.
    src.PlayOneShot(nullptr);
    EXPECT_TRUE(log().Contains("'Empty': PlayOneShot was given no clip", LogType::Error));
    Tick(kFrame);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayWaitsOutTheDelayOnGameTime) {
    auto& src = Source("Voice", Clip(10));
    // The first tick uses up 0.0625 of the delay. The second lasts 0.125, of which 0.0625 ends the
    // delay and the other 0.0625 is played. The source counts as playing while it waits.
    src.Play(0.125f);
    EXPECT_TRUE(src.isPlaying());
    Tick(kFrame);
    EXPECT_FLOAT_EQ(src.time(), 0);
    Tick(0.125f);  // the delay ends half way through this frame
    EXPECT_FLOAT_EQ(src.time(), kFrame);
}

TEST_F(AudioSourceTest, NegativePitchPlaysBackwardFromTheEnd) {
    auto& src = Source("Rewind", Clip(0.25f), [](AudioSource& s) { s.pitch(-1); });
    src.Play();
    // Play puts a backward source at the end of its clip, as it would have nothing to play from 0.
    // Four frames of 0.0625 then bring it to the start, where it stops.
    EXPECT_FLOAT_EQ(src.time(), 0.25f);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(src.time(), 0.1875f);
    Ticks(3, kFrame);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, SettersClampToTheirRanges) {
    // The two-second clip sets the upper limit for the time cases below.
    auto& src = Source("Knobs", Clip(2));
    struct Case {
        const char* what;
        std::function<void(float)> set;
        std::function<float()> get;
        float in, want;
    };
    // Each case pairs a setter with its getter, so one loop can feed in a value and compare what
    // was kept. NaN has a case of its own because comparisons with it are false, which can let it
    // slip through a plain clamp; the volume must become 0.
    const Case cases[] = {
        {"volume high", [&](float v) { src.volume(v); }, [&] { return src.volume(); }, 1.5f, 1},
        {"volume low", [&](float v) { src.volume(v); }, [&] { return src.volume(); }, -1, 0},
        {"volume nan", [&](float v) { src.volume(v); }, [&] { return src.volume(); }, NAN, 0},
        {"pitch high", [&](float v) { src.pitch(v); }, [&] { return src.pitch(); }, 9, 3},
        {"pitch low", [&](float v) { src.pitch(v); }, [&] { return src.pitch(); }, -9, -3},
        {"blend", [&](float v) { src.spatialBlend(v); }, [&] { return src.spatialBlend(); }, 2, 1},
        {"pan", [&](float v) { src.panStereo(v); }, [&] { return src.panStereo(); }, -2, -1},
        {"min distance", [&](float v) { src.minDistance(v); }, [&] { return src.minDistance(); }, -3, 0},
        {"time past the end", [&](float v) { src.time(v); }, [&] { return src.time(); }, 5, 2},
        {"time before the start", [&](float v) { src.time(v); }, [&] { return src.time(); }, -1, 0},
    };
    for (const Case& c : cases) {
        c.set(c.in);
        EXPECT_FLOAT_EQ(c.get(), c.want) << c.what;
    }
}

TEST_F(AudioSourceTest, OperationsCanBeReachedByName) {
    auto& src = Source("Wired", Clip(10));
    // The operations are found by string, so renaming one breaks such callers without a compile
    // error.
    EXPECT_TRUE(Messages::Call(src, "Play"));
    EXPECT_TRUE(src.isPlaying());
    EXPECT_TRUE(Messages::Call(src, "Pause"));
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(Messages::Call(src, "UnPause"));
    EXPECT_TRUE(Messages::Call(src, "Stop"));
    EXPECT_FALSE(src.isPlaying());
    // The argument is passed on as the delay, and the source counts as playing before the delay is
    // over.
    EXPECT_TRUE(Messages::Call(src, "PlayDelayed", 0.5f));
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourcesDropOutOfTheService) {
    auto& a = Source("A", Clip(10));
    auto& b = Source("B", Clip(10));
    a.Play();
    b.Play();
    Tick(kFrame);
    EXPECT_EQ(service().sourceCount(), 2u);
    // Two ticks follow, so that the counts below come from a frame mixed after the object has
    // gone.
    Destroy(a.gameObject());
    Tick(kFrame);
    Tick(kFrame);
    EXPECT_EQ(service().sourceCount(), 1u);
    // B still sounds, so removing A leaves the other source's playback alone.
    EXPECT_EQ(service().voiceCount(), 1u);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
