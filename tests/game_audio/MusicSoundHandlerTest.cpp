// The music asset and its source, the ambience with its slide ducking, the
// triggers that change them, and the buffer report.

#include "engine/audio/AudioSettings.h"
#include "engine/core/Messages.h"
#include "game/audio/AudioBufferSizeHandler.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/audio/MusicSource.h"
#include "game/audio/MusicVolumeTrigger.h"
#include "game/audio/SetMusicTrigger.h"

#include "MusicFixture.h"

using namespace engine;
using game::MusicSoundHandler;
using game::MusicSource;
using music_test::Clip;

namespace {

// Holds one music asset and counts how often each of its two events fires, so a test can tell from
// the counters which call reached the asset's listeners. The asset needs no scene object, and
// several tests drive it without any MusicSource.
class MusicHandlerTest : public music_test::MusicTest {
protected:
    std::shared_ptr<MusicSoundHandler> music = std::make_shared<MusicSoundHandler>();
    int musicSets = 0, volumeSets = 0;

    // The counters stay subscribed for the whole test, so they are part of every later
    // OnMusicSet.size(): one entry before a source has started, two after.
    void SetUp() override {
        MusicTest::SetUp();
        music->OnMusicSet.Add([this] { ++musicSets; });
        music->OnVolumeSet.Add([this] { ++volumeSets; });
    }

    MusicSource& MakeMusicSource(float startVolume = 1) {
        // Waking waits for the end of this scope, when handler and source are set. MusicSource
        // silences the asset as it wakes, so music->Volume is already 0 when this method returns,
        // before any tick.
        engine::BuildScope scope;
        auto& obj = Make("Music");
        auto& src = AddSource(obj, startVolume, true);
        auto* ms = obj.AddComponent<MusicSource>();
        ms->handler = music;
        ms->source = &src;
        return *ms;
    }
};

TEST_F(MusicHandlerTest, SetMusicTakesTheClipAndFadesTheVolumeFromWhereItStands) {
    auto chase = Clip("chase");
    music->Volume = 0.2f;
    music->SetMusic(chase, 1, 1);
    EXPECT_EQ(music->musicClip, chase);
    // A change of music raises OnMusicSet only, even though it also starts a volume fade.
    EXPECT_EQ(musicSets, 1);
    EXPECT_EQ(volumeSets, 0);
    EXPECT_FLOAT_EQ(music->Volume, 0.2f) << "a fade, not a jump";
    // A tick is 0.02 s, so 25 of them reach 0.5 s of the 1 s fade, where the volume should read
    // 0.2 + 0.6 = 0.8.
    Ticks(25);
    // Default easing (out-quad) at half time covers three quarters of the way.
    EXPECT_NEAR(music->Volume, 0.2f + 0.8f * 0.75f, 1e-3f);
    Ticks(25);
    EXPECT_FLOAT_EQ(music->Volume, 1);
    EXPECT_FALSE(music->volumeTween.IsActive());
}

TEST_F(MusicHandlerTest, ALaterFadeReplacesTheRunningOneWhereItStands) {
    music->SetMusic(Clip("a"), 1, 1);
    Ticks(25);
    const float mid = music->Volume;
    // The new fade has to start from mid, the value the first one reached, and be the only one
    // left writing to Volume.
    music->SetVolume(0, 0.5f);
    EXPECT_EQ(volumeSets, 1);
    EXPECT_EQ(musicSets, 1);
    Tick();
    EXPECT_LT(music->Volume, mid) << "the old fade toward 1 no longer pulls";
    Ticks(24);
    EXPECT_FLOAT_EQ(music->Volume, 0);
    // By now 80 ticks, or 1.6 s, have passed since SetMusic, which is beyond the end of its 1 s
    // fade. Had that fade survived, the volume would have climbed back toward 1.
    Ticks(30);
    EXPECT_FLOAT_EQ(music->Volume, 0);
}

TEST_F(MusicHandlerTest, SettingTheVolumeAtOnceStopsAFade) {
    music->SetMusic(Clip("a"), 1, 1);
    Ticks(10);
    music->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(music->Volume, 0.5f);
    EXPECT_EQ(volumeSets, 1);
    // Together with the 10 ticks before, this is 1.4 s, so the 1 s fade would have run to its end
    // and left the volume at 1 if it were still alive.
    Ticks(60);
    EXPECT_FLOAT_EQ(music->Volume, 0.5f);
}

TEST_F(MusicHandlerTest, ResetSilencesButKeepsTheClip) {
    auto clip = Clip("a");
    music->SetMusic(clip, 0.7f, 0);
    // Even a fade of length 0 is given one frame before its end value is read.
    Tick();
    ASSERT_FLOAT_EQ(music->Volume, 0.7f);
    music->ResetState();
    EXPECT_FLOAT_EQ(music->Volume, 0);
    EXPECT_EQ(music->musicClip, clip);
}

TEST_F(MusicHandlerTest, AnAssetDroppedMidFadeTakesItsFadeWithIt) {
    music->SetMusic(Clip("a"), 1, 1);
    Tick();
    // No MusicSource was made here, so this is the last reference and the asset is destroyed with
    // its tween under way.
    music.reset();
    Ticks(60);  // the fade must not write into the freed asset
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MusicHandlerTest, TheSourceSilencesTheAssetOnCreationAndFollowsItsVolume) {
    music->Volume = 0.7f;
    MusicSource& ms = MakeMusicSource();
    EXPECT_FLOAT_EQ(music->Volume, 0);
    // The audio source was built at volume 1, so reading 0 after this frame shows that it copies
    // the asset's volume and does not keep its own.
    Tick();
    EXPECT_FLOAT_EQ(ms.source->volume(), 0) << "silent until a script raises the volume";
    // Without a duration the asset changes at once, but the source picks the value up in its next
    // frame, hence the tick.
    music->SetVolume(0.4f);
    Tick();
    EXPECT_FLOAT_EQ(ms.source->volume(), 0.4f);
}

TEST_F(MusicHandlerTest, TheSameClipRunsOnAndANewOneReplacesItAtOnce) {
    MusicSource& ms = MakeMusicSource();
    Tick();  // started: subscribed
    auto calm = Clip("calm"), chase = Clip("chase");
    // The source reacts inside this call, through OnMusicSet, so its clip and playing state are
    // checked without a tick.
    music->SetMusic(calm, 1, 0.2f);
    EXPECT_EQ(ms.source->clip(), calm);
    EXPECT_TRUE(ms.source->isPlaying());
    // One second of play gives a position clearly above 0 and far from the end of the 10 s clip,
    // so the looping source cannot have wrapped round.
    Ticks(50);
    const float before = ms.source->time();
    ASSERT_GT(before, 0.5f);
    // No tick lies between the two readings of time(), so they must match exactly; a restart would
    // show as 0.
    music->SetMusic(calm, 0.3f, 0.2f);
    EXPECT_FLOAT_EQ(ms.source->time(), before) << "the same clip is not restarted";
    Ticks(20);
    EXPECT_FLOAT_EQ(ms.source->volume(), 0.3f) << "only the volume fades";
    music->SetMusic(chase, 1, 0.2f);
    EXPECT_EQ(ms.source->clip(), chase);
    EXPECT_TRUE(ms.source->isPlaying());
    EXPECT_FLOAT_EQ(ms.source->time(), 0);
}

TEST_F(MusicHandlerTest, ADestroyedSourceLeavesNoHandlerInTheAsset) {
    MusicSource& ms = MakeMusicSource();
    Tick();
    ASSERT_EQ(music->OnMusicSet.size(), 2u);  // the test's counter and the source
    // The asset can outlive the scene's components, so a source must take its handler out when it
    // is destroyed. Otherwise the SetMusic below would call into a dead component.
    engine::DestroyImmediate(ms);
    EXPECT_EQ(music->OnMusicSet.size(), 1u);
    music->SetMusic(Clip("a"), 1, 0);
    EXPECT_EQ(musicSets, 1);
}

TEST_F(MusicHandlerTest, ASourceWithoutItsAudioSourceSaysSoOnce) {
    MusicSource& ms = MakeWith<MusicSource>("Music", [&](MusicSource& m) { m.handler = music; });
    // Several frames and then a music change give the source more than one occasion to miss its
    // audio source, and the error must still be logged a single time.
    Ticks(3);
    music->SetMusic(Clip("a"), 1, 0);
    Tick();
    EXPECT_EQ(log().Count("MusicSource on 'Music': source is not set, so no music plays", LogType::Error), 1);
    EXPECT_EQ(Errors(), 1);
    (void)ms;
}

// --- triggers ---

TEST_F(MusicHandlerTest, ASetMusicTriggerEnteredTwiceChangesTheMusicOnce) {
    auto clip = Clip("level2");
    auto& trigger = MakeTrigger<game::SetMusicTrigger>("MusicZone", [&](game::SetMusicTrigger& t) {
        t.newMusic = clip;
        t.volume = 0.6f;
        t.rollDuration = 0.5f;
        t.musicHandler = music;
    });
    Tick();
    Collider& visitor = Visitor();
    trigger.OnTriggerEnter(visitor);
    EXPECT_TRUE(trigger.triggered);
    EXPECT_EQ(music->musicClip, clip);
    // These 25 ticks are the 0.5 s of rollDuration, so the first fade is over before the volume is
    // set by hand.
    Ticks(25);
    music->SetVolume(0.1f);
    // A second run of the trigger would raise musicSets to 2 and pull the volume from 0.1 toward
    // 0.6.
    trigger.OnTriggerEnter(visitor);
    EXPECT_EQ(musicSets, 1);
    Ticks(25);
    EXPECT_FLOAT_EQ(music->Volume, 0.1f) << "no second fade";
}

TEST_F(MusicHandlerTest, ASetMusicTriggerOffItsStepOrWithoutAnAssetChangesNothing) {
    // MakeTrigger sets the step to 0 before it calls this setup, so the 1 written here stands
    // while the counter is at 0.
    auto& offStep = MakeTrigger<game::SetMusicTrigger>("Later", [&](game::SetMusicTrigger& t) {
        t.newMusic = Clip("x");
        t.musicHandler = music;
        t.GetComponent<game::Iteration>()->iteraton = 1;
    });
    auto& bare = MakeTrigger<game::SetMusicTrigger>("Bare", [&](game::SetMusicTrigger& t) { t.newMusic = Clip("y"); });
    Tick();
    offStep.OnTriggerEnter(Visitor());
    EXPECT_FALSE(offStep.triggered);
    bare.OnTriggerEnter(Visitor());
    EXPECT_FALSE(bare.triggered) << "armed again once its set-up is fixed";
    EXPECT_EQ(musicSets, 0);
    EXPECT_EQ(log().Count("SetMusicTrigger on 'Bare': musicHandler is not set, so the music stays", LogType::Error), 1);
}

TEST_F(MusicHandlerTest, AMusicVolumeTriggerFadesOnEveryEntryAndByName) {
    auto& trigger = MakeTrigger<game::MusicVolumeTrigger>("Quiet", [&](game::MusicVolumeTrigger& t) {
        t.musicHandler = music;
        t.triggerVolume = 0.25f;
        t.triggerRolloff = 0.4f;
    });
    Tick();
    music->SetVolume(1);
    for (int entry = 0; entry < 2; ++entry) {
        trigger.OnTriggerEnter(Visitor());
        // Halfway through the 0.4 s fade the eased volume is about 1 - 0.75 * 0.75 = 0.44, still
        // above the target.
        Ticks(10);
        EXPECT_GT(music->Volume, 0.25f) << "still fading after 0.2 s";
        Ticks(10);
        EXPECT_FLOAT_EQ(music->Volume, 0.25f);
        // Going back to 1 gives the second entry the same distance to fade, so it cannot pass
        // merely because the volume was already at 0.25.
        music->SetVolume(1);
    }
    EXPECT_TRUE(Messages::Call(trigger, "SetVolume", 0.5f));
    Ticks(20);
    EXPECT_FLOAT_EQ(music->Volume, 0.5f);
    // One call before the loop, two in each of its two rounds (the entry and the return to 1) and
    // the call by name make 1 + 4 + 1 = 6.
    EXPECT_EQ(volumeSets, 6);
}

// --- the buffer report ---

TEST_F(MusicHandlerTest, TheBufferReportLogsBothFiguresOnOneLine) {
    // Setting the buffer first gives the report known figures to log when its object starts.
    ASSERT_TRUE(AudioSettings::SetDSPBufferSize(512, 2));
    MakeWith<game::AudioBufferSizeHandler>("Diag");
    Tick();
    EXPECT_TRUE(log().Contains("buffer length + 512 | number of buffers: 2", LogType::Info));
}

// --- ambience ---

}  // namespace
