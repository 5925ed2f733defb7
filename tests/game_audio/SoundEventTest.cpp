// Sounds driven by animation flags, timed sound events and the triggers that
// switch them or play a source on entry.

#include <vector>

#include "engine/animation/AnimatedFields.h"
#include "engine/physics/CharacterController.h"
#include "game/audio/AnimationSound.h"
#include "game/audio/IterationSoundTrigger.h"
#include "game/audio/SoundEvent.h"
#include "game/audio/SoundEventTrigger.h"
#include "game/audio/SoundTrigger.h"

#include "MusicFixture.h"

using namespace engine;
using game::AnimationSound;
using game::SoundEvent;
using music_test::Clip;

namespace {

/// A sound pool system that only notes when it was asked to play.
class CountingSystem : public game::SoundPoolSystem {
    // Its PlaySound replaces the pooled one, so it needs no pooler or sound template.
    ENGINE_TYPE(CountingSystem)
public:
    // Holds the game time of each request, in order, so tests can check both the number of plays
    // and the pauses between them.
    std::vector<float> plays;
    void PlaySound() override { plays.push_back(Time::time()); }
};

class EventSoundsTest : public music_test::MusicTest {
protected:
    /// An animation sound next to a source at a start volume; setup fills it before it wakes.
    AnimationSound& MakeAnimationSound(float startVolume, const std::function<void(AnimationSound&)>& setup = {}) {
        // Nothing wakes until this scope ends, so setup can still change fields. The source goes
        // on the same object because that is where AnimationSound looks for it.
        engine::BuildScope scope;
        auto& obj = Make("Machine");
        AddSource(obj, startVolume).clip(Clip("own"));
        auto* a = obj.AddComponent<AnimationSound>();
        // The two lengths differ so that a test can tell from a tween's duration whether the fade
        // up or the fade down was chosen.
        a->volumeRollInDur = 0.4f;
        a->volumeRollOffDur = 0.2f;
        if (setup) setup(*a);
        return *a;
    }
    static float Volume(const AnimationSound& a) { return a.src->volume(); }

    CountingSystem& MakeCounter() { return MakeWith<CountingSystem>("Sounds"); }
    // A null system leaves the sound field unset, for the tests of the error report. Passing the
    // same minimum and maximum pause makes the otherwise variable pause predictable.
    SoundEvent& MakeEvent(CountingSystem* system, float minPause, float maxPause, float duration, bool active,
                          bool infin = false) {
        return MakeWith<SoundEvent>("Event", [&](SoundEvent& e) {
            if (system) e.sound = system;
            e.mintimeBetweenPlay = minPause;
            e.maxTimeBetweenPlay = maxPause;
            e.eventDuration.Duration(duration);
            e.active = active;
            e.infin = infin;
        });
    }
};

// --- AnimationSound ---

TEST_F(EventSoundsTest, EachRisingEdgeOfPlayPlaysTheClipOnceOnTopOfTheLast) {
    auto bang = Clip("bang");
    AnimationSound& withClip = MakeAnimationSound(1, [&](AnimationSound& a) { a.clip = bang; });
    AnimationSound& ownClip = MakeAnimationSound(1);
    Tick();
    // The first sound plays the clip it was given, the second has none and falls back on the clip
    // of its source. Both must count the same.
    for (AnimationSound* a : {&withClip, &ownClip}) {
        for (bool flag : {true, false, true}) {
            a->play = flag;
            // The flag is looked at once a frame, so each value needs a tick of its own. The
            // sequence true, false, true then holds two rising edges, and the 10 s clips are both
            // still sounding when they are counted.
            Tick();
        }
        EXPECT_EQ(a->src->oneShotCount(), 2) << "up, down and up plays twice, overlapping";
        EXPECT_FALSE(a->src->time() > 0) << "the source's own playback is left alone";
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(EventSoundsTest, RollInFadesUpAfterStartingAndStopFadesToSilenceAlongsideIt) {
    AnimationSound& a = MakeAnimationSound(0, [](AnimationSound& s) {
        s.shouldRollIn = true;
        s.targetVolume = 0.8f;
    });
    Tick();
    a.play = true;
    Tick();
    // Stop will put its own fade into volumeTween, so the handle is copied now to follow the
    // roll-in afterwards.
    const TweenHandle rollIn = a.volumeTween;
    ASSERT_TRUE(rollIn.IsActive());
    // After 0.1 s of the 0.4 s roll-in the volume has left 0 and the fade is still under way,
    // which is the moment stop has to cope with.
    Ticks(5);
    EXPECT_GT(Volume(a), 0);
    a.stop = true;
    Tick();
    EXPECT_FLOAT_EQ(a.targetVolume, 0);
    // Two fades now write the same volume, so whichever ends last decides where it stands. That is
    // why the target of 0 matters: it is what the volume is corrected to afterwards.
    EXPECT_TRUE(rollIn.IsActive()) << "the roll-in is not stopped";
    EXPECT_TRUE(a.volumeTween.IsActive());
    EXPECT_NE(a.volumeTween.id(), rollIn.id());
    // Once both have ended the volume is brought back to the target of 0.
    Ticks(60);
    EXPECT_FLOAT_EQ(Volume(a), 0);
    EXPECT_FALSE(a.volumeTween.IsActive());
}

TEST_F(EventSoundsTest, AfterAFadeTheVolumeFollowsTargetVolumeAtTheMatchingSpeed) {
    AnimationSound& a = MakeAnimationSound(0.5f, [](AnimationSound& s) { s.targetVolume = 0.9f; });
    Ticks(10);
    // The volume stays at 0.5 although the target is 0.9, so a source keeps its start volume until
    // something asks for a fade.
    EXPECT_FLOAT_EQ(Volume(a), 0.5f) << "before the first fade nothing is corrected";
    // A fade of no length to the volume it already has changes nothing audible, but it counts as
    // the first fade and so switches the following of targetVolume on.
    a.MoveToVolume(0.5f, 0);
    Ticks(2);
    // Up: over the roll-in length (0.4 s), the first frame sets it off.
    ASSERT_TRUE(a.volumeTween.IsActive());
    EXPECT_NEAR(a.volumeTween.Duration(), a.volumeRollInDur, 1e-6f);
    // Half a second is enough for the 0.4 s fade up to finish.
    Ticks(25);
    EXPECT_FLOAT_EQ(Volume(a), 0.9f);
    a.targetVolume = 0.3f;  // as an animation curve would
    Tick();
    // The target lies below the present 0.9, so the shorter roll-off length of 0.2 s must be used,
    // not the 0.4 s of a rise.
    EXPECT_NEAR(a.volumeTween.Duration(), a.volumeRollOffDur, 1e-6f);
    Ticks(15);
    EXPECT_FLOAT_EQ(Volume(a), 0.3f);
    a.targetVolume = 1.5f;  // beyond what the source holds: one fade to the top, no endless re-fading
    // The source holds at most 1, so its volume can never equal 1.5. A check against the raw
    // target would start a new fade each time one ended, and a tween would still be active after
    // these 0.6 s.
    Ticks(30);
    EXPECT_FLOAT_EQ(Volume(a), 1);
    EXPECT_FALSE(a.volumeTween.IsActive());
}

TEST_F(EventSoundsTest, TheAnimationFlagsAreReachableFromClipsAndAMissingSourceIsReported) {
    AnimationSound& a = MakeAnimationSound(1);
    // Clips address these fields by text, so renaming one of them in the class without its lookup
    // name would cut the animation off from it.
    for (const char* field : {"play", "stop", "targetVolume"})
        EXPECT_NE(AnimatedFields::Find(a, field), nullptr) << field;
    AnimationSound& bare = MakeWith<AnimationSound>("Bare");
    Tick();
    // Raising the flag makes the component need its source, and waking and this request together
    // may log just one error.
    bare.play = true;
    Tick();
    EXPECT_TRUE(
        log().Contains("AnimationSound on 'Bare': no AudioSource on its object, so it plays nothing", LogType::Error));
    EXPECT_EQ(Errors(), 1);
}

// --- SoundEvent ---

TEST_F(EventSoundsTest, AnEventPlaysAtEachPauseUntilItsDurationRunsOut) {
    CountingSystem& system = MakeCounter();
    MakeEvent(&system, 2, 2, 10, true);
    // These 14 s go well past the 10 s duration. Each play comes slightly later than its 2 s
    // pause, at about 2.02, 4.04, 6.06 and 8.08 s, so the fifth would fall after 10 s and is left
    // out.
    Ticks(700);
    ASSERT_EQ(system.plays.size(), 4u) << "none after 10 seconds";
    // Each falls due a frame after its pause has run out (a frame more where the
    // summed frame times round just short of the pause).
    float last = 0;
    for (float at : system.plays) {
        EXPECT_GE(at - last, 2.0f);
        // The slack of 0.05 s is two and a half frames. The first pause is measured from time 0,
        // where last starts.
        EXPECT_LE(at - last, 2.05f);
        last = at;
    }
}

TEST_F(EventSoundsTest, AnEventRunsOnlyWhileActiveAndResumesWhereItPaused) {
    CountingSystem& system = MakeCounter();
    SoundEvent& event = MakeEvent(&system, 1, 1, 3, false);
    auto* on = Make("On").AddComponent<game::SoundEventTrigger>();
    on->setActiveValue = true;
    on->soundEvents = {&event};
    // This trigger leaves setActiveValue at its default, which switches the listed events off.
    auto* off = Make("Off").AddComponent<game::SoundEventTrigger>();
    off->soundEvents = {&event};
    // Four seconds are more than the event's whole duration of 3 s, so time spent inactive must
    // not be used up, or nothing would be left to play later.
    Ticks(200);
    EXPECT_TRUE(system.plays.empty()) << "inactive from the start";
    on->OnTriggerEnter(Visitor());
    EXPECT_TRUE(event.active);
    // In 1.5 s of active time one pause of 1 s runs out and the second is only half done.
    Ticks(75);
    EXPECT_EQ(system.plays.size(), 1u);
    off->OnTriggerEnter(Visitor());
    const float elapsed = event.eventDuration.CurrentDuration();
    Ticks(200);
    EXPECT_FLOAT_EQ(event.eventDuration.CurrentDuration(), elapsed) << "paused";
    EXPECT_EQ(system.plays.size(), 1u);
    on->OnTriggerEnter(Visitor());  // works every time
    // Four more seconds use up the rest of the 3 s. The second play falls at about 2.04 s of
    // active time, and a third at about 3.06 s would be too late.
    Ticks(200);
    EXPECT_EQ(system.plays.size(), 2u) << "three seconds of active time hold two pauses of one second and a bit";
}

TEST_F(EventSoundsTest, AnEndlessEventOutlivesItsDurationAndAMissingSystemIsReportedOnce) {
    CountingSystem& system = MakeCounter();
    // With its pause of 0.5 s and a duration of 1 s, this event would play once if it were not
    // endless.
    MakeEvent(&system, 0.5f, 0.5f, 1, true, true);
    // With no pause at all this event comes due again and again within its second, so a single log
    // entry shows that the report is not repeated.
    MakeEvent(nullptr, 0, 0, 1, true);
    Ticks(250);
    // In 5 s, pauses of 0.5 s plus a frame or two leave room for nine plays, where exact half
    // seconds would give ten.
    EXPECT_GE(system.plays.size(), 9u);
    EXPECT_EQ(log().Count("SoundEvent on 'Event': sound is not set, so its sounds stay silent", LogType::Error), 1);
}

TEST_F(EventSoundsTest, ASwitchTriggerSkipsEventsThatAreGone) {
    SoundEvent& gone = MakeEvent(nullptr, 1, 1, 1, false);
    SoundEvent& kept = MakeEvent(nullptr, 1, 1, 1, false);
    auto* on = Make("On").AddComponent<game::SoundEventTrigger>();
    on->setActiveValue = true;
    // The event to be destroyed comes first, so a loop that stopped at it would never reach the
    // one that is kept.
    on->soundEvents = {&gone, &kept};
    engine::DestroyImmediate(gone.gameObject());
    on->OnTriggerEnter(Visitor());
    EXPECT_TRUE(kept.active);
}

// --- triggers that play a source ---

class SoundTriggerTest : public EventSoundsTest {
protected:
    /// A trigger box (2 units a side) at position with a source of a 10-second clip and T on it.
    template <typename T>
    T& MakeSoundVolume(const std::string& name, Vector3 position, const std::function<void(T&)>& setup = {}) {
        // The box, the source and the trigger are all in place before any of them wakes when this
        // scope ends.
        engine::BuildScope scope;
        auto& obj = Make(name);
        obj.transform().position(position);
        auto* box = obj.AddComponent<BoxCollider>();
        box->size({2, 2, 2});
        box->isTrigger(true);
        AddSource(obj).clip(Clip("creak"));
        T& t = *obj.AddComponent<T>();
        // The source is assigned before setup runs, so a test can take it away again, as the one
        // for missing pieces does.
        t.source = obj.GetComponent<AudioSource>();
        if (setup) setup(t);
        return t;
    }
    static BoxCollider& Box(const Component& c) { return *c.GetComponent<BoxCollider>(); }
};

TEST_F(SoundTriggerTest, ASoundTriggerReplaysFromTheStartOnEveryEntryUnlessItDisablesItself) {
    for (bool once : {false, true}) {
        auto& t = MakeSoundVolume<game::SoundTrigger>(once ? "Once" : "Every", {},
                                                      [&](game::SoundTrigger& s) { s.shouldDisableTrigger = once; });
        Tick();
        // No test code set triggerColl: a SoundTrigger finds the collider on its own object.
        EXPECT_EQ(t.triggerColl.Get(), &Box(t));
        t.OnTriggerEnter(Visitor());
        EXPECT_TRUE(t.source->isPlaying());
        EXPECT_EQ(Box(t).enabled(), !once) << t.name();
        // Playback has to move off 0 first, or the later reading of 0 would not prove a restart.
        Ticks(10);
        ASSERT_GT(t.source->time(), 0);
        // The hook is called by hand here, which bypasses the disabled box, so a second entry
        // would say nothing about a real visitor.
        if (once) continue;
        t.OnTriggerEnter(Visitor());
        EXPECT_FLOAT_EQ(t.source->time(), 0) << "starts over";
    }
    EXPECT_EQ(Errors(), 0);
}

// Here physics delivers the entry, not a direct call, so this covers the box, the walker and the
// hook together.
TEST_F(SoundTriggerTest, AWalkerEnteringAOneShotVolumeSetsItOffOnce) {
    auto& t = MakeSoundVolume<game::SoundTrigger>("Creak", {0, 1, 0},
                                                  [](game::SoundTrigger& s) { s.shouldDisableTrigger = true; });
    auto& walker = Make("Walker");
    walker.transform().position({0, 0, -4});
    auto* cc = walker.AddComponent<CharacterController>();
    cc->center({0, 1, 0});
    Tick();
    ASSERT_FALSE(t.source->isPlaying());
    // The box reaches from z = -1 to 1 and the walker starts at -4, so 12 steps of 0.25 bring its
    // centre to the near face. The limit of 20 leaves a margin and keeps a missed entry from
    // looping forever.
    for (int i = 0; i < 20 && !t.source->isPlaying(); ++i) {
        cc->Move({0, 0, 0.25f});
        Tick();
    }
    EXPECT_TRUE(t.source->isPlaying());
    EXPECT_FALSE(Box(t).enabled());
}

TEST_F(SoundTriggerTest, AnIterationSoundTriggerPlaysOnItsStepAndSwitchesItselfOff) {
    // Unlike a SoundTrigger, this one needs its collider assigned. The Iteration is added here
    // too, since MakeSoundVolume does not supply one.
    auto& later = MakeSoundVolume<game::IterationSoundTrigger>("Later", {}, [&](game::IterationSoundTrigger& s) {
        auto* step = s.gameObject().AddComponent<game::Iteration>();
        step->counter = counter;
        step->iteraton = 1;
        s.triggerColl = s.GetComponent<BoxCollider>();
    });
    Tick();
    later.OnTriggerEnter(Visitor());
    EXPECT_FALSE(later.source->isPlaying()) << "not its step yet";
    EXPECT_TRUE(Box(later).enabled());
    // The counter goes from 0 to 1, the step the trigger waits for. The refused entry before it
    // must have left the box enabled, or no visitor could set it off now.
    counter->Iterate();
    later.OnTriggerEnter(Visitor());
    EXPECT_TRUE(later.source->isPlaying());
    EXPECT_FALSE(Box(later).enabled());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SoundTriggerTest, MissingPiecesAreReportedByName) {
    // With OnIteration off the trigger fires without a matching step, so the missing collider is
    // the only thing wrong with it.
    auto& noColl = MakeSoundVolume<game::IterationSoundTrigger>(
        "NoColl", {}, [&](game::IterationSoundTrigger& s) { s.OnIteration = false; });
    auto& noSource =
        MakeSoundVolume<game::SoundTrigger>("NoSource", {}, [](game::SoundTrigger& s) { s.source = nullptr; });
    Tick();
    // The collider is needed only to switch the trigger off afterwards, so its absence is logged
    // but does not silence the sound.
    noColl.OnTriggerEnter(Visitor());
    EXPECT_TRUE(noColl.source->isPlaying()) << "the sound still plays";
    noSource.OnTriggerEnter(Visitor());
    EXPECT_TRUE(log().Contains("IterationSoundTrigger on 'NoColl': triggerColl is not set, so it can fire again",
                               LogType::Error));
    EXPECT_TRUE(log().Contains("SoundTrigger on 'NoSource': source is not set, so nothing plays", LogType::Error));
}

}  // namespace
