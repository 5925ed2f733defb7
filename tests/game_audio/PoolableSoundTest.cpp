/*
 * Checks how a sound profile sets clip, volume and pitch on a source, and how a sound object
 * chooses a profile, plays it, fades and switches itself off. The sounds come from MakeSound and
 * belong to no pool, so what happens to them is their own doing. Stop only lowers the volume,
 * while the object is deactivated after its source has stopped playing. A stopped sound therefore
 * stays active until its clip ends, and a looping one does not go inactive at all.
 */
#include <map>

#include "SoundFixture.h"

using namespace engine;
using game::PoolableSound;
using game::SoundProfile;
using sound_test::Clip;
using sound_test::Fixed;
using sound_test::SoundTest;

namespace {

class PoolableSoundTest : public SoundTest {};

TEST_F(PoolableSoundTest, ProfilePlaysItsClipWithinItsRangesAndExactlyAtAFixedValue) {
    auto clip = Clip("thud");
    // The three profiles cover the default ranges, a fixed volume and pitch, and wide ranges where
    // a value out of bounds is likelier to show over 50 draws.
    for (const SoundProfile& p : {SoundProfile{clip, 0.9f, 1, 0.99f, 1}, SoundProfile{clip, 0.3f, 0.3f, 1.5f, 1.5f},
                                  SoundProfile{clip, 0.2f, 0.8f, 0.5f, 2}}) {
        auto& src = *Make("Src").AddComponent<AudioSource>();
        for (int i = 0; i < 50; ++i) {
            // Without this stop, isPlaying() could still be true from the round before and would
            // say nothing about this Play.
            src.Stop();
            p.Play(src);
            EXPECT_EQ(src.clip(), clip);
            EXPECT_TRUE(src.isPlaying());
            EXPECT_GE(src.volume(), p.volumeMin);
            EXPECT_LE(src.volume(), p.volumeMax);
            EXPECT_GE(src.pitch(), p.pitchMin);
            EXPECT_LE(src.pitch(), p.pitchMax);
            if (p.volumeMin == p.volumeMax) {
                // The comparison is exact, not approximate: with equal bounds the result must be
                // the bound itself, with no rounding from mixing the two.
                EXPECT_EQ(src.volume(), p.volumeMin);
            }
            if (p.pitchMin == p.pitchMax) {
                EXPECT_EQ(src.pitch(), p.pitchMin);
            }
        }
    }
    SoundProfile defaults;
    EXPECT_FLOAT_EQ(defaults.volumeMin, 0.9f);
    EXPECT_FLOAT_EQ(defaults.volumeMax, 1);
    EXPECT_FLOAT_EQ(defaults.pitchMin, 0.99f);
    EXPECT_FLOAT_EQ(defaults.pitchMax, 1);
}

TEST_F(PoolableSoundTest, ProfileChoiceFavoursTheInnerProfilesTwiceAsOftenAsTheEnds) {
    auto a = Clip("a"), b = Clip("b"), c = Clip("c");
    PoolableSound& single = MakeSound({Fixed(a)});
    for (int i = 0; i < 20; ++i) {
        single.Play();
        EXPECT_EQ(single.source->clip(), a);
    }

    PoolableSound& three = MakeSound({Fixed(a), Fixed(b), Fixed(c)});
    std::map<AudioClip*, int> counts;
    // With this many plays the standard deviation of a share is below 0.006, so the tolerance of
    // 0.03 is more than five of them wide and chance failures are very rare.
    const int plays = 8000;
    for (int i = 0; i < plays; ++i) {
        three.Play();
        ++counts[three.source->clip().get()];
    }
    EXPECT_NEAR(counts[a.get()] / double(plays), 0.25, 0.03);
    // The shares 1:2:1 are what rounding an even draw from 0 to 2 gives: 0 to 0.5 picks a, 0.5 to
    // 1.5 picks b and 1.5 to 2 picks c.
    EXPECT_NEAR(counts[b.get()] / double(plays), 0.50, 0.03);
    EXPECT_NEAR(counts[c.get()] / double(plays), 0.25, 0.03);
}

TEST_F(PoolableSoundTest, StopFadesOverThreeTenthsOfASecondWithoutStoppingTheClip) {
    PoolableSound& s = MakeSound({Fixed(Clip("long", 2), 0.8f)});
    s.Play();
    Tick();
    s.Stop();
    Ticks(5);  // 0.1 s into the fade: out-quad has gone well past a third of the way
    const float mid = s.source->volume();
    // An even fade would leave 0.8 * 2/3 = 0.53 at this point, while out-quad leaves about 0.8 *
    // 4/9 = 0.36, so the bound tells the two apart.
    EXPECT_LT(mid, 0.8f * 2 / 3);
    EXPECT_GT(mid, 0);
    // This completes 15 ticks, the full 0.3 s, while the 2 s clip still has most of its length to
    // run.
    Ticks(10);
    EXPECT_FLOAT_EQ(s.source->volume(), 0);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_TRUE(s.gameObject().activeSelf());
}

TEST_F(PoolableSoundTest, PlayDuringAFadeCancelsItAndTakesTheNewProfilesVolume) {
    PoolableSound& s = MakeSound({Fixed(Clip("long", 2), 0.7f)});
    s.Play();
    s.Stop();
    Ticks(3);
    ASSERT_LT(s.source->volume(), 0.7f);
    s.Play();
    // No tick has passed since Play, so the volume must be written at once and not be left to a
    // later frame.
    EXPECT_FLOAT_EQ(s.source->volume(), 0.7f);
    EXPECT_FALSE(s.volumeTween.IsActive());
    // These 0.4 s outlast the 0.3 s fade, so a fade that was still running would have ended at
    // silence.
    Ticks(20);
    EXPECT_FLOAT_EQ(s.source->volume(), 0.7f);
}

TEST_F(PoolableSoundTest, DeactivatesTheFrameAfterItsSourceStops) {
    PoolableSound& s = MakeSound({Fixed(Clip("short", 0.1f))});
    s.Play();
    // The 0.1 s clip lasts about five frames; 20 is only the limit after which the test gives up.
    ASSERT_TRUE(TickUntil([&] { return !s.source->isPlaying(); }, 20));
    EXPECT_TRUE(s.gameObject().activeSelf());
    Tick();
    EXPECT_FALSE(s.gameObject().activeSelf());
}

TEST_F(PoolableSoundTest, LoopingSoundStaysActiveAndSilentAfterStop) {
    PoolableSound& s = MakeSound({Fixed(Clip("hum", 0.1f))}, /*loop=*/true);
    s.Play();
    s.Stop();
    // Two seconds are twenty lengths of the clip, so the sound had many chances to end if looping
    // did not keep it going.
    Ticks(100);
    EXPECT_TRUE(s.gameObject().activeSelf());
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_FLOAT_EQ(s.source->volume(), 0);
}

TEST_F(PoolableSoundTest, MissingSourceOrProfilesIsAnErrorNamingTheObjectAndTheObjectGoesQuiet) {
    PoolableSound& empty = MakeSound({});
    empty.gameObject().name("Empty");
    empty.Play();
    EXPECT_TRUE(log().Contains("PoolableSound on 'Empty': sounds is empty, so nothing plays"));

    PoolableSound& noSource = MakeSound({Fixed(Clip("x"))});
    noSource.gameObject().name("NoSource");
    noSource.source = Ref<AudioSource>();
    noSource.Play();
    noSource.Stop();
    EXPECT_TRUE(log().Contains("PoolableSound on 'NoSource': source is not set, so nothing plays"));
    EXPECT_TRUE(log().Contains("PoolableSound on 'NoSource': source is not set, so there is nothing to fade"));
    // Neither object has a source playing, so both must go inactive by themselves even though Play
    // failed.
    Ticks(2);
    EXPECT_FALSE(empty.gameObject().activeSelf());
    EXPECT_FALSE(noSource.gameObject().activeSelf());
}

}  // namespace
