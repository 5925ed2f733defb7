// Footsteps by floor, cadence and walking tests for the player and agents,
// and the slide sound, on the real character controller over real colliders.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "game/audio/AgentFootSteps.h"
#include "game/audio/FootStepProfile.h"
#include "game/audio/FootSteps.h"
#include "game/player/PlayerFootsteps.h"

#include "game_player/PlayerFixture.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Vector2;
using engine::Vector3;
using game::FootStepProfile;
using game::Joystick;
using game::PlayerMovement;

namespace {

// Seconds per frame, used to turn frame counts into delays. It has to match the step that Tick
// advances by, or the cadence bounds below mean nothing.
constexpr float kDt = 0.02f;

/// A walker whose walking test and step permission the test sets.
class ScriptedWalker : public game::FootSteps {
    ENGINE_TYPE(ScriptedWalker)
public:
    bool walking = true;
    bool mayStep = true;
    bool IsWalking() override { return walking; }
    bool canFootstep() override { return mayStep; }
};

// Floors, sources and walkers shared by the tests. Steps are counted through the source's one-shot
// count, and the two clips tell the surfaces apart.
class FootStepsTest : public player_test::PlainPanelTest {
protected:
    std::shared_ptr<AudioClip> stone = Clip("stone", 30);
    std::shared_ptr<AudioClip> wood = Clip("wood", 30);

    /// A floor slab with its top at y = 0, centred at x, with a profile unless clips is empty and level < 0.
    engine::BoxCollider& Slab(const std::string& name, float x, std::vector<std::shared_ptr<AudioClip>> clips,
                              float level = 1) {
        auto& box = Box(name, {x, -0.5f, 0}, {10, 1, 10});
        // The level alone decides: a negative one leaves the floor without a profile, while an
        // empty clip list with the default level still gets one. The test of a profile without
        // clips relies on that.
        if (level >= 0) {
            auto* profile = box.gameObject().AddComponent<FootStepProfile>();
            profile->footsteps = std::move(clips);
            profile->volumeLevel = level;
        }
        return box;
    }
    AudioSource& Source(engine::SceneObject& obj) {
        auto* s = obj.AddComponent<AudioSource>();
        s->playOnAwake(false);
        return *s;
    }
    /// A scripted walker standing 1 unit above (x, 0, 0), with fixed pitch and volume draws.
    ScriptedWalker& Walker(float x, const std::function<void(ScriptedWalker&)>& setup = {}) {
        // The scope lasts until the return, so the component is added, wired and passed through
        // setup inside it. Put new settings before the return too.
        engine::BuildScope scope;
        auto& obj = Make("Walker");
        obj.transform().position({x, 1, 0});
        auto& w = *obj.AddComponent<ScriptedWalker>();
        w.source = &Source(obj);
        // Equal bounds leave the volume draw no freedom, so the loudness can be checked exactly;
        // pitch keeps a range.
        w.minVolume = w.maxVolume = 0.8f;
        w.minPitch = 0.9f;
        w.maxPitch = 1.1f;
        if (setup) setup(w);
        return w;
    }
    /// The clip of the newest step still sounding on the source (nullptr when none).
    static std::shared_ptr<const AudioClip> LastStep(AudioSource& source) {
        std::vector<engine::AudioVoice> voices;
        // Advances by zero just to list the voices, then takes the last one as the newest.
        source.Advance(0, false, voices);
        return voices.empty() ? nullptr : voices.back().clip;
    }
    /// Frames (from now) in which a step was played, over the given number of frames.
    std::vector<int> StepFrames(AudioSource& source, int frames) {
        std::vector<int> at;
        int count = source.oneShotCount();
        for (int i = 1; i <= frames; ++i) {
            Tick();
            // The count is read again each frame, so a frame is listed once however many steps it
            // played. Calling this moves the scene on by the given number of frames.
            if (source.oneShotCount() > count) at.push_back(i);
            count = source.oneShotCount();
        }
        return at;
    }
};

TEST_F(FootStepsTest, StepsAtTheDrawnCadenceWhileWalking) {
    Slab("Floor", 0, {stone});
    ScriptedWalker& w = Walker(0);
    Tick();
    ASSERT_GE(w.footStepTimer.Duration(), 0.4f);
    ASSERT_LE(w.footStepTimer.Duration(), 0.6f);
    // 200 frames are 4 s. Even at the slowest gap of 0.6 s plus one frame, 0.62 s, six steps take
    // 3.72 s and fit.
    const std::vector<int> at = StepFrames(*w.source, 200);
    ASSERT_GE(at.size(), 6u);
    for (std::size_t i = 1; i < at.size(); ++i) {
        // The due step plays in the frame after the timer ends: up to one frame past the delay.
        const float gap = static_cast<float>(at[i] - at[i - 1]) * kDt;
        EXPECT_GE(gap, 0.4f) << i;
        EXPECT_LE(gap, 0.6f + kDt + 1e-4f) << i;
    }
    EXPECT_GT(w.source->pitch(), 0.9f - 1e-6f);
    EXPECT_LT(w.source->pitch(), 1.1f + 1e-6f);
    EXPECT_FLOAT_EQ(w.source->volume(), 0.8f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FootStepsTest, AStoppedWalkerHoldsItsTimerAndADueStepWaitsForPermission) {
    Slab("Floor", 0, {stone});
    ScriptedWalker& w = Walker(0, [](ScriptedWalker& s) { s.minDelay = s.maxDelay = 0.2f; });
    // Three frames are 0.06 s of the 0.2 s delay, so the timer is stopped part of the way through,
    // before any step is due.
    Ticks(3);
    w.walking = false;
    const float held = w.footStepTimer.CurrentDuration();
    Ticks(50);
    EXPECT_EQ(w.footStepTimer.CurrentDuration(), held) << "not walking: the timer stands";
    EXPECT_EQ(w.source->oneShotCount(), 0);

    w.walking = true;
    w.mayStep = false;
    // 30 frames are 0.6 s, well past the 0.2 s delay: the timer runs out while walking, but the
    // step is held back.
    Ticks(30);
    EXPECT_TRUE(w.footStepTimer.TimerEnded());
    EXPECT_EQ(w.source->oneShotCount(), 0) << "due, but not permitted";
    w.mayStep = true;
    Tick();
    EXPECT_EQ(w.source->oneShotCount(), 1) << "steps at once when permission returns";
    // The delayed step restarts the timer, so the wait isn't followed by a burst of overdue steps.
    EXPECT_EQ(w.footStepTimer.CurrentDuration(), 0);
}

TEST_F(FootStepsTest, TheSurfaceUnderfootChoosesClipsAndLoudness) {
    Slab("Stone", 0, {stone}, 0.5f);
    Slab("Bare", 10, {}, -1);  // no profile
    Slab("Wood", 20, {wood}, 1);
    Slab("Hidden", 30, {wood}, 1).gameObject().layer(8);
    ScriptedWalker& w = Walker(0, [](ScriptedWalker& s) {
        s.minDelay = s.maxDelay = 0.1f;
        // Leaves out layer 8, the one given to the Hidden slab, so that floor is passed over in
        // the search.
        s.profileLayer = ~(1 << 8);
    });
    struct Case {
        float x;
        const char* surface;
        std::shared_ptr<AudioClip> clip;
        float volume;
    };
    // Volume is the drawn 0.8 times the profile's level: 0.8 * 0.5 = 0.4 on Stone and 0.8 * 1 on
    // Wood. The order matters, since the bare and hidden floors show the profile of the case
    // before them.
    for (const auto& [x, surface, clip, volume] : {Case{0, "Stone", stone, 0.4f}, Case{10, "Stone", stone, 0.4f},
                                                   Case{20, "Wood", wood, 0.8f}, Case{30, "Wood", wood, 0.8f}}) {
        w.transform().position({x, 1, 0});
        // Counted after the move, so the step waited for is one taken at the new place.
        const int before = w.source->oneShotCount();
        ASSERT_TRUE(TickUntil([&] { return w.source->oneShotCount() > before; }, 20)) << x;
        ASSERT_TRUE(w.currProfile) << x;
        EXPECT_EQ(w.currProfile->name(), surface) << "kept over a bare or masked floor: " << x;
        EXPECT_EQ(LastStep(*w.source), clip) << x;
        EXPECT_FLOAT_EQ(w.source->volume(), volume) << x;
    }
    // More than 4 units up nothing is found, and the last profile stays.
    w.transform().position({0, 5, 0});
    // The Stone slab lies straight below, so a search that reached it would have changed the name
    // from Wood.
    Tick();
    EXPECT_EQ(w.currProfile->name(), "Wood");
}

TEST_F(FootStepsTest, StepsPickEachClipOfAProfile) {
    Slab("Floor", 0, {stone, wood});
    // A delay of one frame keeps the 40 steps short to wait for.
    ScriptedWalker& w = Walker(0, [](ScriptedWalker& s) { s.minDelay = s.maxDelay = 0.02f; });
    int stones = 0, woods = 0;
    for (int i = 0; i < 40; ++i) {
        const int before = w.source->oneShotCount();
        ASSERT_TRUE(TickUntil([&] { return w.source->oneShotCount() > before; }, 5));
        (LastStep(*w.source) == stone ? stones : woods)++;
    }
    // The choice is random, so the bounds are loose: more than 5 of each out of 40, not an even
    // split.
    EXPECT_GT(stones, 5);
    EXPECT_GT(woods, 5);
}

TEST_F(FootStepsTest, WithoutAProfileOrClipsStepsAreSilentAndSaidOnce) {
    Box("Bare", {0, -0.5f, 0}, {10, 1, 10});
    ScriptedWalker& w = Walker(0, [](ScriptedWalker& s) { s.minDelay = s.maxDelay = 0.1f; });
    // 40 frames are 0.8 s, time for several steps at a 0.1 s delay, yet the warning must appear
    // once and not per step.
    Ticks(40);
    EXPECT_EQ(w.source->oneShotCount(), 0);
    EXPECT_EQ(log().Count("ScriptedWalker on 'Walker': no footstep profile has been found underfoot yet; its steps "
                          "are silent",
                          engine::LogType::Warning),
              1);
    EXPECT_GT(w.footStepTimer.Duration(), 0) << "the cadence goes on";

    // A profile with no clips: silent too, said once.
    auto& empty = Slab("Empty", 20, {});
    w.transform().position({20, 1, 0});
    Ticks(40);
    EXPECT_EQ(w.source->oneShotCount(), 0);
    EXPECT_EQ(log().Count("the footstep profile on 'Empty' has no footsteps", engine::LogType::Warning), 1);
    // The clip list is read again as steps fall due, so filling it on the live profile ends the
    // silence without a reset.
    empty.GetComponent<FootStepProfile>()->footsteps = {stone};
    Ticks(10);
    EXPECT_GE(w.source->oneShotCount(), 1);

    // No source: an error naming the walker, once, and no crash.
    ScriptedWalker& mute = Walker(20, [](ScriptedWalker& s) { s.minDelay = s.maxDelay = 0.1f; });
    // Taken away after set-up, so the walker has to cope with a source that disappears. The first
    // walker has the same name but keeps its source, so the single error comes from this one.
    mute.source = nullptr;
    Ticks(40);
    EXPECT_EQ(
        log().Count("ScriptedWalker on 'Walker': source is not set; its steps are silent", engine::LogType::Error), 1);
}

TEST_F(FootStepsTest, ThePlayerStepsOnlyWhileWalkingFreeWithTheStickPushed) {
    Slab("Floor", 0, {stone});
    // Its top is at y = -1, a unit below the slab, and it has no profile, so a player who walks
    // off the slab goes on with the stone clips.
    Box("Ground", {0, -1.5f, 0}, {200, 1, 200});  // room to walk beyond the slab
    PlayerMovement& pm = MakePlayer({0, 1.2f, 0});
    // Called on the spot so that the build scope closes once the references and delays are set,
    // before Settle runs any frames.
    auto& steps = [&]() -> game::PlayerFootsteps& {
        engine::BuildScope scope;
        auto& f = *pm.gameObject().AddComponent<game::PlayerFootsteps>();
        f.source = &Source(pm.gameObject());
        f.pMovement = &pm;
        f.pState = state;
        f.minDelay = f.maxDelay = 0.2f;
        return f;
    }();
    Settle(pm);
    EXPECT_EQ(StepFrames(*steps.source, 50).size(), 0u) << "standing still in the walking state: no steps";
    ASSERT_EQ(pm.currentState(), PlayerMovement::MoveState::walking);

    // The stick position is static and outlives the player, so it is set back to zero further
    // down.
    Joystick::deltapos = Vector2(0, 1);  // a barely pushed stick counts
    EXPECT_EQ(StepFrames(*steps.source, 1).size(), 1u) << "the timer had ended: a step at once";
    // 50 frames are 1 s; at 0.2 s plus up to a frame for each step, four fit.
    EXPECT_GE(StepFrames(*steps.source, 50).size(), 4u);

    state->LockedPosition(true);
    // Locking freezes the timer, unlike standing still, where it ran out and only the step was
    // withheld.
    const float held = steps.footStepTimer.CurrentDuration();
    EXPECT_EQ(StepFrames(*steps.source, 50).size(), 0u) << "a locked position is not walking";
    EXPECT_EQ(steps.footStepTimer.CurrentDuration(), held);
    state->LockedPosition(false);
    Joystick::deltapos = Vector2(0);
    EXPECT_EQ(Errors(), 0);

    // Missing references are set-up faults, named once.
    steps.pMovement = nullptr;
    steps.pState = nullptr;
    Ticks(5);
    // Both missing references are named in one message, logged once although five frames pass.
    EXPECT_EQ(log().Count("PlayerFootsteps on 'Player': missing pMovement, pState; it plays no steps",
                          engine::LogType::Error),
              1);
}

TEST_F(FootStepsTest, AgentsStepWhileNotStoppedOrByAnimationEvent) {
    auto& floor = Slab("Floor", 0, {stone});
    floor.gameObject().AddComponent<engine::NavMeshSource>();
    // Builds an agent with its own source; the two made from it differ only in whether they step
    // by themselves.
    auto make = [&](bool autoPlay) -> game::AgentFootSteps& {
        engine::BuildScope scope;
        auto& obj = Make("Agent");
        auto* agent = obj.AddComponent<engine::NavMeshAgent>();
        auto& f = *obj.AddComponent<game::AgentFootSteps>();
        f.source = &Source(obj);
        f.agent = agent;
        f.autoPlayFootsteps = autoPlay;
        f.minDelay = f.maxDelay = 0.2f;
        // An agent's origin sits on the floor's face, where a ray starts inside the box and misses it.
        f.currProfile = floor.GetComponent<FootStepProfile>();
        return f;
    };
    game::AgentFootSteps& walker = make(true);
    game::AgentFootSteps& animated = make(false);
    EXPECT_GE(StepFrames(*walker.source, 50).size(), 3u);
    EXPECT_EQ(animated.source->oneShotCount(), 0) << "without auto play only events step";
    // Send returns how many receivers took the message. The step sounds within the call, as no
    // frame runs before the count is checked.
    EXPECT_EQ(engine::Messages::Send(animated.gameObject(), "Step"), 1);
    EXPECT_EQ(animated.source->oneShotCount(), 1);

    walker.agent->isStopped(true);
    EXPECT_EQ(StepFrames(*walker.source, 50).size(), 0u);
    // Only this walker loses its agent; the animated one keeps its own, so exactly one error is
    // expected.
    walker.agent = nullptr;
    Tick();
    EXPECT_EQ(log().Count("AgentFootSteps on 'Agent': agent is not set; it plays no steps", engine::LogType::Error), 1);
}

}  // namespace
