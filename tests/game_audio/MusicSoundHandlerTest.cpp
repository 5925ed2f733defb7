// The music asset and its source, the ambience with its slide ducking, the
// triggers that change them, and the buffer report.

#include "MusicFixture.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Messages.h"
#include "game/player/AmbientSoundHandler.h"
#include "game/audio/AudioBufferSizeHandler.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/audio/MusicSource.h"
#include "game/audio/MusicVolumeTrigger.h"
#include "game/player/SetAmbienceTrigger.h"
#include "game/audio/SetMusicTrigger.h"
#include "game_player/PlayerFixture.h"

using namespace engine;
using game::AmbientSoundHandler;
using game::MusicSoundHandler;
using game::MusicSource;
using music_test::Clip;

namespace {

class MusicHandlerTest : public music_test::MusicTest {
protected:
    std::shared_ptr<MusicSoundHandler> music = std::make_shared<MusicSoundHandler>();
    int musicSets = 0, volumeSets = 0;

    void SetUp() override {
        MusicTest::SetUp();
        music->OnMusicSet.Add([this] { ++musicSets; });
        music->OnVolumeSet.Add([this] { ++volumeSets; });
    }

    MusicSource& MakeMusicSource(float startVolume = 1) {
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
    EXPECT_EQ(musicSets, 1);
    EXPECT_EQ(volumeSets, 0);
    EXPECT_FLOAT_EQ(music->Volume, 0.2f) << "a fade, not a jump";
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
    music->SetVolume(0, 0.5f);
    EXPECT_EQ(volumeSets, 1);
    EXPECT_EQ(musicSets, 1);
    Tick();
    EXPECT_LT(music->Volume, mid) << "the old fade toward 1 no longer pulls";
    Ticks(24);
    EXPECT_FLOAT_EQ(music->Volume, 0);
    Ticks(30);
    EXPECT_FLOAT_EQ(music->Volume, 0);
}

TEST_F(MusicHandlerTest, SettingTheVolumeAtOnceStopsAFade) {
    music->SetMusic(Clip("a"), 1, 1);
    Ticks(10);
    music->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(music->Volume, 0.5f);
    EXPECT_EQ(volumeSets, 1);
    Ticks(60);
    EXPECT_FLOAT_EQ(music->Volume, 0.5f);
}

TEST_F(MusicHandlerTest, ResetSilencesButKeepsTheClip) {
    auto clip = Clip("a");
    music->SetMusic(clip, 0.7f, 0);
    Tick();
    ASSERT_FLOAT_EQ(music->Volume, 0.7f);
    music->ResetState();
    EXPECT_FLOAT_EQ(music->Volume, 0);
    EXPECT_EQ(music->musicClip, clip);
}

TEST_F(MusicHandlerTest, AnAssetDroppedMidFadeTakesItsFadeWithIt) {
    music->SetMusic(Clip("a"), 1, 1);
    Tick();
    music.reset();
    Ticks(60);  // the fade must not write into the freed asset
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MusicHandlerTest, TheSourceSilencesTheAssetOnCreationAndFollowsItsVolume) {
    music->Volume = 0.7f;
    MusicSource& ms = MakeMusicSource();
    EXPECT_FLOAT_EQ(music->Volume, 0);
    Tick();
    EXPECT_FLOAT_EQ(ms.source->volume(), 0) << "silent until a script raises the volume";
    music->SetVolume(0.4f);
    Tick();
    EXPECT_FLOAT_EQ(ms.source->volume(), 0.4f);
}

TEST_F(MusicHandlerTest, TheSameClipRunsOnAndANewOneReplacesItAtOnce) {
    MusicSource& ms = MakeMusicSource();
    Tick();  // started: subscribed
    auto calm = Clip("calm"), chase = Clip("chase");
    music->SetMusic(calm, 1, 0.2f);
    EXPECT_EQ(ms.source->clip(), calm);
    EXPECT_TRUE(ms.source->isPlaying());
    Ticks(50);
    const float before = ms.source->time();
    ASSERT_GT(before, 0.5f);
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
    engine::DestroyImmediate(ms);
    EXPECT_EQ(music->OnMusicSet.size(), 1u);
    music->SetMusic(Clip("a"), 1, 0);
    EXPECT_EQ(musicSets, 1);
}

TEST_F(MusicHandlerTest, ASourceWithoutItsAudioSourceSaysSoOnce) {
    MusicSource& ms = MakeWith<MusicSource>("Music", [&](MusicSource& m) { m.handler = music; });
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
    Ticks(25);
    music->SetVolume(0.1f);
    trigger.OnTriggerEnter(visitor);
    EXPECT_EQ(musicSets, 1);
    Ticks(25);
    EXPECT_FLOAT_EQ(music->Volume, 0.1f) << "no second fade";
}

TEST_F(MusicHandlerTest, ASetMusicTriggerOffItsStepOrWithoutAnAssetChangesNothing) {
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
    EXPECT_EQ(log().Count("SetMusicTrigger on 'Bare': musicHandler is not set, so the music stays", LogType::Error),
              1);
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
        Ticks(10);
        EXPECT_GT(music->Volume, 0.25f) << "still fading after 0.2 s";
        Ticks(10);
        EXPECT_FLOAT_EQ(music->Volume, 0.25f);
        music->SetVolume(1);
    }
    EXPECT_TRUE(Messages::Call(trigger, "SetVolume", 0.5f));
    Ticks(20);
    EXPECT_FLOAT_EQ(music->Volume, 0.5f);
    EXPECT_EQ(volumeSets, 6);
}

// --- the buffer report ---

TEST_F(MusicHandlerTest, TheBufferReportLogsBothFiguresOnOneLine) {
    ASSERT_TRUE(AudioSettings::SetDSPBufferSize(512, 2));
    MakeWith<game::AudioBufferSizeHandler>("Diag");
    Tick();
    EXPECT_TRUE(log().Contains("buffer length + 512 | number of buffers: 2", LogType::Info));
}

// --- ambience ---

class AmbienceTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakePlainPanel();
    }
    /// The ambience on its own object (a child of parent), following player, at a start-up volume.
    AmbientSoundHandler& MakeAmbience(game::PlayerMovement* player, float volume, Transform* parent = nullptr,
                                      const std::string& name = "Ambience") {
        engine::BuildScope scope;
        auto& obj = Make(name, parent);
        auto* src = obj.AddComponent<AudioSource>();
        src->playOnAwake(false);
        src->volume(volume);
        auto* a = obj.AddComponent<AmbientSoundHandler>();
        a->pMovement = player;
        a->source = src;
        a->volumeRolloff = 1;
        a->volumeRollIn = 0.5f;
        return *a;
    }
};

TEST_F(AmbienceTest, SetAmbienceRestartsTheSourceAndRisesAtTheRollInSpeed) {
    Floor();
    game::PlayerMovement& pm = MakePlayer({0, 1.2f, 0});
    AmbientSoundHandler& a = MakeAmbience(&pm, 0.5f);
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
    Ticks(20);
    EXPECT_NEAR(a.source->volume(), 0.4f, 1e-4f);
    EXPECT_EQ(log().Count("AmbientSoundHandler on 'Ambience': pMovement is not set, so it never ducks",
                          LogType::Error),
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
        const float before = handler->targetVolume;
        trigger->OnTriggerEnter(*entering);
        EXPECT_EQ(handler->source->clip() == drone, switched) << entering->name();
        EXPECT_FLOAT_EQ(handler->targetVolume, switched ? 0.9f : before) << entering->name();
        if (switched) {
            EXPECT_FLOAT_EQ(handler->source->spatialBlend(), 0.3f);
        }
    }
    log().Clear();
    trigger->OnTriggerEnter(*propCollider);  // nothing to switch: nothing happens, nothing is said
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
