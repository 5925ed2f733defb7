// The scream voice: screaming on demand, spatial blend, interval screams.
#include <vector>

#include "MonsterFixture.h"

using namespace engine;
using monster_test::MonsterTest;

namespace {

class ScreamTest : public MonsterTest {
protected:
    game::ScreamBehavior& MakeVoice(const std::function<void(game::ScreamBehavior&)>& setup = {}) {
        BuildScope scope;
        auto& obj = Make("Voice");
        obj.AddComponent<AudioSource>()->playOnAwake(false);
        auto* s = obj.AddComponent<game::ScreamBehavior>();
        s->profile.clip = Clip("scream", 3);
        s->profile.volumeMin = 0.4f;
        s->profile.volumeMax = 0.6f;
        s->profile.pitchMin = 0.8f;
        s->profile.pitchMax = 1.2f;
        if (setup) setup(*s);
        return *s;
    }
};

TEST_F(ScreamTest, ScreamPlaysTheProfileAndStaysScreamingForItsDuration) {
    auto& voice = MakeVoice([](game::ScreamBehavior& s) { s.screamDuration = game::Timer(0.5f); });
    ASSERT_TRUE(voice.source);  // looked up on creation
    voice.screamDuration.CurrentDuration(0.5f);
    EXPECT_FALSE(voice.Screaming());

    voice.Scream();
    AudioSource& src = *voice.source;
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.clip(), voice.profile.clip);
    EXPECT_GE(src.volume(), 0.4f);
    EXPECT_LE(src.volume(), 0.6f);
    EXPECT_GE(src.pitch(), 0.8f);
    EXPECT_LE(src.pitch(), 1.2f);
    EXPECT_TRUE(voice.Screaming());
    Ticks(3, 0.125f);  // under half a second
    EXPECT_TRUE(voice.Screaming());
    Tick(0.125f);
    EXPECT_FALSE(voice.Screaming());

    voice.SetSourceSpatial(0.25f);
    EXPECT_FLOAT_EQ(src.spatialBlend(), 0.25f);
}

TEST_F(ScreamTest, IntervalScreamsComeAfterThePlacedTimerThenAtRandomIntervalsWithinTheBounds) {
    auto& voice = MakeVoice([](game::ScreamBehavior& s) {
        s.screamDuration = game::Timer(0.25f);
        s.screamOnInterval = true;
        s.minScreamInterval = 0.5f;
        s.maxScreamInterval = 1.0f;
    });
    const float dt = 0.125f;
    std::vector<int> screams;  // frames in which a scream started
    for (int frame = 1; frame <= 200; ++frame) {
        Tick(dt);
        // A scream in this frame leaves a fresh timer that has not advanced yet.
        if (voice.screamDuration.CurrentDuration() == 0) {
            screams.push_back(frame);
            EXPECT_GE(voice.screamDuration.Duration(), 0.5f);
            EXPECT_LE(voice.screamDuration.Duration(), 1.0f);
            EXPECT_FALSE(voice.screamDuration.ShouldRestart());
        }
    }
    ASSERT_GE(screams.size(), 20u);
    EXPECT_EQ(screams.front(), 2);  // the placed 0.25 s ran out
    bool someLonger = false;
    for (std::size_t i = 1; i < screams.size(); ++i) {
        const float gap = (screams[i] - screams[i - 1]) * dt;
        EXPECT_GE(gap, 0.5f);
        EXPECT_LE(gap, 1.0f + dt);
        someLonger = someLonger || gap > 0.5f + dt;
    }
    EXPECT_TRUE(someLonger);  // the intervals are drawn, not fixed at the minimum
}

TEST_F(ScreamTest, AScreamFromOutsideRestartsTheCurrentInterval) {
    auto& voice = MakeVoice([](game::ScreamBehavior& s) {
        s.screamDuration = game::Timer(0);
        s.screamOnInterval = true;
        s.minScreamInterval = s.maxScreamInterval = 1.0f;
    });
    Tick(0.125f);  // the first interval scream: a fresh one-second interval
    ASSERT_EQ(voice.screamDuration.CurrentDuration(), 0);
    Ticks(6, 0.125f);  // 0.75 s into it
    voice.Scream();
    int frames = 0;
    do {
        Tick(0.125f);
        ++frames;
    } while (voice.screamDuration.CurrentDuration() != 0 && frames < 100);
    EXPECT_EQ(frames, 8);  // a whole second after the outside scream, not the quarter left
}

TEST_F(ScreamTest, WithoutASourceItSaysSoOnceAndStillTimes) {
    auto& voice =
        MakeWith<game::ScreamBehavior>("Mute", [](game::ScreamBehavior& s) { s.screamDuration = game::Timer(1); });
    voice.Scream();
    voice.SetSourceSpatial(0);
    voice.Scream();
    EXPECT_EQ(ErrorsWith("ScreamBehavior on 'Mute': no AudioSource"), 1);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(voice.Screaming());
}

}  // namespace
