// Single tweens: easing, time, loops, kill versus complete, targets, callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/tween/Tween.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::EngineTest {
protected:
    // The number that Fade reads and writes. Tests also set it directly, to change where a tween
    // starts or to reset it between cases.
    float value = 0;
    // Callback names in the order they fired, filled by the handlers that Recorded installs.
    std::vector<std::string> events;

    // The getter reads the member when the tween asks for it, not when Fade is called, so a change
    // to value before the start still counts.
    TweenHandle Fade(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Records completion, step and kill callbacks in order.
    TweenHandle Recorded(TweenHandle h, const std::string& name = "") {
        // The name is copied into each callback and put in front of the event, so two tweens can
        // share one list, as in "1kill" and "2kill".
        h.OnComplete([this, name] { events.push_back(name + "complete"); });
        h.OnStepComplete([this, name] { events.push_back(name + "step"); });
        h.OnKill([this, name] { events.push_back(name + "kill"); });
        return h;
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndsExactlyOnTheEndValue) {
    auto h = Recorded(Fade(1, 1));
    Ticks(25);
    EXPECT_NEAR(value, 0.75f, 1e-3f);  // out-quad at half time
    EXPECT_TRUE(h.IsActive());
    Ticks(25);  // 50 frames of 0.02 s are one second
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(h.IsActive());
    // A tween that runs out by itself reports its last step first, then completion, then the kill.
    EXPECT_EQ(events, (std::vector<std::string>{"step", "complete", "kill"}));
    Ticks(5);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
    Fade(10, 1).SetEase(Ease::Linear).SetDelay(0.1f);
    value = 2;  // changed after creation: the tween starts from here
    Ticks(4);   // 0.08 s: still waiting
    EXPECT_EQ(value, 2.0f);
    value = 4;  // changed during the delay: still the start
    Ticks(1);   // the delay ends exactly: the tween starts at 0
    EXPECT_NEAR(value, 4.0f, 1e-3f);
    // The start was 4 and half of the one second passes, so the linear value is 4 + (10 - 4) * 0.5
    // = 7.
    Ticks(25);
    EXPECT_NEAR(value, 7.0f, 1e-3f);
}

TEST_F(TweenTest, KillWithoutCompletingVersusCompletingAndComplete) {
    struct Case {
        const char* name;
        int action;  // 0 Kill(false), 1 Kill(true), 2 Complete()
        float want;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"kill", 0, 0.5f, {"kill"}},
        {"kill complete", 1, 1.0f, {"complete", "kill"}},
        {"complete", 2, 1.0f, {"complete", "kill"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        events.clear();
        auto h = Recorded(Fade(1, 1).SetEase(Ease::Linear));
        Ticks(25);
        if (c.action == 0) h.Kill();
        else if (c.action == 1) h.Kill(true);
        else h.Complete();
        EXPECT_NEAR(value, c.want, 1e-4f);
        EXPECT_FALSE(h.IsActive());
        // 25 + 30 frames go beyond the 50 that the tween would have needed, so a late write or
        // callback would show in the checks below.
        Ticks(30);
        EXPECT_NEAR(value, c.want, 1e-4f);  // a dead tween writes nothing more
        // Completing by hand reports no step, unlike a natural end, and a plain kill reports no
        // completion.
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(TweenTest, CompleteBeforeTheFirstUpdateStillReadsTheStartAndRunsUpdate) {
    value = 3;
    int updates = 0;
    auto h = Fade(8, 1).OnUpdate([&] { ++updates; });
    // No frame has passed, so Complete itself must read the start, write the end value and call
    // OnUpdate once.
    h.Complete();
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(updates, 1);  // so mirrors of the value (an image's opacity) follow
}

TEST_F(TweenTest, LoopsRestartAndBackAndForth) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        int frames;  // of 0.02 s, cycle 0.4 s
        float want;
        int steps;
        bool done;
    };
    // One cycle is 20 frames. 30 frames are 1.5 cycles: one step done and the value halfway. 25
    // frames in yoyo are a quarter of the way back, 1 - 0.25 = 0.75. 110 frames are 5.5 cycles, so
    // five steps.
    const std::vector<Case> cases = {
        {"restart mid second cycle", 3, LoopType::Restart, 30, 0.5f, 1, false},
        {"restart finished", 3, LoopType::Restart, 60, 1.0f, 3, true},
        {"yoyo going back", 2, LoopType::Yoyo, 30, 0.5f, 1, false},
        {"yoyo quarter back", 2, LoopType::Yoyo, 25, 0.75f, 1, false},
        {"yoyo finished on the start", 2, LoopType::Yoyo, 40, 0.0f, 2, true},
        {"yoyo odd count ends on the end", 3, LoopType::Yoyo, 60, 1.0f, 3, true},
        {"endless", -1, LoopType::Restart, 110, 0.5f, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        events.clear();
        auto h = Recorded(Fade(1, 0.4f).SetEase(Ease::Linear).SetLoops(c.loops, c.type));
        Ticks(c.frames);
        EXPECT_NEAR(value, c.want, 1e-3f);
        EXPECT_EQ(Count("step"), c.steps);
        EXPECT_EQ(Count("complete"), c.done ? 1 : 0);
        EXPECT_EQ(h.IsActive(), !c.done);
        // Ends the cases that are still running. Otherwise the tween of one case would go on
        // writing value during the next one.
        h.Kill();
    }
}

TEST_F(TweenTest, EndlessLoopsCompleteOnlyWhenAskedAtTheEndOfTheCurrentCycle) {
    auto h = Recorded(Fade(1, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart));
    // 500 frames are 10 s, or 25 whole cycles of 0.4 s, which leaves the tween at a cycle
    // boundary.
    Ticks(500);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(Count("complete"), 0);
    Ticks(5);  // 0.1 s into a cycle
    h.Complete();
    // Complete jumps from a quarter of the cycle to its end value, and that also finishes a tween
    // with endless loops.
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(Count("kill"), 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroRealTimeGoesOn) {
    float game = 0, real = 0;
    Tween::To([&] { return game; }, [&](float v) { game = v; }, 1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween ignore the time scale. The one above keeps the default and
    // follows game time.
    Tween::To([&] { return real; }, [&](float v) { real = v; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Ticks(10);
    Time::timeScale(0);
    Ticks(10);
    // Game time counted only the first 10 frames (0.2 s), real time counted all 20 (0.4 s).
    EXPECT_NEAR(game, 0.2f, 1e-4f);
    EXPECT_NEAR(real, 0.4f, 1e-4f);
    Time::timeScale(1);
    Ticks(10);
    EXPECT_NEAR(game, 0.4f, 1e-4f);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
    auto h = Fade(1, 1).SetEase(Ease::Linear);
    Ticks(10);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Ticks(10);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    h.Play();
    Ticks(10);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    // 30 frames have passed, but the 10 paused ones do not count: 20 * 0.02 s = 0.4 s.
    EXPECT_NEAR(h.Elapsed(), 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(h.Duration(), 1.0f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
    auto& obj = Make("Lamp");
    auto h = Recorded(Fade(1, 1).SetTarget(obj));
    Ticks(5);
    Destroy(obj);
    Ticks(3);
    EXPECT_FALSE(h.IsActive());
    // Losing the target fires no callback, not even OnKill, whereas an explicit Kill does report
    // the kill.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillByTargetStopsEveryTweenBoundToItAndNoOther) {
    auto& a = Make("A");
    auto& b = Make("B");
    float other = 0;
    auto h1 = Recorded(Fade(1, 1).SetTarget(a), "1");
    // This tween touches no shared value, so its end by Kill(a) below depends on the target alone.
    auto h2 = Recorded(Tween::To([] { return 0.0f; }, [](float) {}, 1, 1).SetTarget(a), "2");
    auto h3 = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetTarget(b);
    Ticks(10);
    EXPECT_TRUE(Tween::IsTweening(a));
    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_FALSE(h1.IsActive());
    EXPECT_FALSE(h2.IsActive());
    EXPECT_TRUE(h3.IsActive());
    // The kills are reported in the order in which the tweens were made.
    EXPECT_EQ(events, (std::vector<std::string>{"1kill", "2kill"}));
    EXPECT_EQ(Tween::Kill(b, true), 1);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, ANewFadeOnTheSameValueTakesOverFromWhereTheOldOneStopped) {
    auto& fader = Make("Fader");
    bool oldCompleted = false;
    Fade(1, 1).SetTarget(fader).OnComplete([&] { oldCompleted = true; });
    Ticks(25);
    const float reached = value;
    // Killed without completing, so value stays where it was. Completing would make it jump to 1
    // and set oldCompleted.
    Tween::Kill(fader);
    auto h = Fade(0, 1).SetTarget(fader).SetEase(Ease::Linear);
    EXPECT_EQ(value, reached);
    Ticks(25);
    // The old tween used the default out-quad and reached about 0.75 at half time. The new linear
    // one starts there, so half a second later about 0.375 is left.
    EXPECT_NEAR(value, reached * 0.5f, 1e-3f);
    Ticks(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(oldCompleted);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweensGoOn) {
    float second = 0;
    int updates = 0;
    // 0.1 s is 5 frames, and the callback throws in each of them. The exception is caught and
    // logged each time while the tween still reaches its end, hence 5 updates and 5 log entries.
    auto h = Fade(1, 0.1f).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("broken fade");
    });
    Tween::To([&] { return second; }, [&](float v) { second = v; }, 1, 0.1f);
    Ticks(5);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(second, 1.0f);
    EXPECT_EQ(updates, 5);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(log().Count("broken fade", LogType::Error), 5);
    EXPECT_TRUE(log().Contains("OnUpdate tween callback"));
}

TEST_F(TweenTest, AThrowingSetterIsLoggedOnceAndEndsItsTween) {
    auto& obj = Make("Gone");
    Ref<SceneObject> ref(obj);
    // The Ref outlives the object, so the first write goes through a reference to something
    // destroyed and fails. Unlike a failing OnUpdate, a failing setter ends the tween: five frames
    // give one error.
    auto h = Tween::To([] { return 0.0f; }, [ref](float) { ref->SetActive(true); }, 1, 1);
    DestroyImmediate(obj);
    Ticks(5);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Errors(), 1);
}

TEST_F(TweenTest, CallbacksMayKillThemselvesCompleteThemselvesAndMakeTweens) {
    TweenHandle self;
    int updates = 0;
    // The lambda refers to self by reference. That works because the callback first runs in Ticks,
    // after the assignment has filled the handle.
    self = Recorded(Fade(1, 1)).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    Ticks(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));

    // Completing (or completing-killing) from inside its own completion does not recurse.
    events.clear();
    TweenHandle again;
    // This OnComplete replaces the one Recorded installed, so it has to push the event itself. A
    // second "complete" in the list would mean that the calls below re-entered it.
    again = Recorded(Fade(2, 0.1f)).OnComplete([&] {
        events.push_back("complete");
        again.Complete();
        again.Kill(true);
    });
    Ticks(10);
    EXPECT_EQ(events, (std::vector<std::string>{"step", "complete", "kill"}));

    // A tween made by a callback during the step starts with the next step.
    float made = 5;
    TweenHandle child;
    // A duration of 0.02 s is one frame, so this tween completes in the next Tick and makes the
    // child during that step.
    Fade(0, 0.02f).OnComplete(
        [&] { child = Tween::To([&] { return made; }, [&](float v) { made = v; }, 10, 0.2f).SetEase(Ease::Linear); });
    Tick();
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(made, 5.0f);
    Tick();
    // The child's first frame covers 0.02 of 0.2 s, a tenth of the way from 5 to 10, which gives
    // 5.5.
    EXPECT_NEAR(made, 5.5f, 1e-4f);
}

TEST_F(TweenTest, StaleHandlesNeverReachAReusedSlot) {
    auto old = Fade(1, 1);
    old.Kill();
    Tick();  // the slot is freed
    float other = 0;
    auto fresh = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1);
    // These calls go through the dead tween's handle and must leave the new tween alone, even if
    // it took over the freed slot. The differing ids checked below tell the two apart.
    old.Kill();
    old.Complete();
    old.SetLoops(3).OnComplete([] { FAIL(); });
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NE(old.id(), fresh.id());
    EXPECT_FALSE(TweenHandle{}.IsActive());
    TweenHandle{}.Kill(true);  // an empty handle is a no-op
}

TEST_F(TweenTest, MisuseFailsSoftlyAndSaysWhy) {
    // The empty braces give a setter that cannot be called. The result is an inactive handle and a
    // logged error, not an exception.
    auto h = Tween::To([] { return 0.0f; }, {}, 1, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log().Contains("Tween.To: the getter or the setter is empty", LogType::Error));

    auto z = Fade(4, -1);  // a negative duration is 0: done at the first update
    EXPECT_TRUE(log().Contains("the duration is negative", LogType::Warning));
    Tick();
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(z.IsActive());
}

TEST_F(TweenTest, ZeroDurationEndlessLoopsStepOncePerUpdate) {
    auto h = Recorded(Fade(1, 0).SetLoops(-1));
    // With no length, a cycle ends as soon as it begins. Each update counts one step and then
    // stops, so endless loops cannot hang a frame: 4 frames, 4 steps.
    Ticks(4);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(Count("step"), 4);
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, VectorColourAndRotationValuesInterpolate) {
    Vector3 v{0, 0, 0};
    Color c = Color::black();
    Quaternion q = kQuaternionIdentity;
    Tween::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(2, 4, 6), 1).SetEase(Ease::Linear);
    // Black to white with alpha 0 raises red from 0 to 1 while alpha falls from 1 to 0, so both
    // read 0.5 at half time.
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color::white().WithAlpha(0), 1).SetEase(Ease::Linear);
    Tween::To([&] { return q; }, [&](Quaternion x) { q = x; }, Euler(0, 90, 0), 1).SetEase(Ease::Linear);
    Ticks(25);
    EXPECT_NEAR(v.y, 2.0f, 1e-3f);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(EulerAngles(q).y, 45.0f, 0.05f);
    Ticks(25);
    // Compared exactly: the last update writes the end value itself, not an interpolated one close
    // to it.
    EXPECT_EQ(v, Vector3(2, 4, 6));
    EXPECT_NEAR(EulerAngles(q).y, 90.0f, 0.01f);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillAllStopsEverything) {
    Fade(1, 1);
    auto s = Tween::MakeSequence();
    s.Append(Tween::To([] { return 0.0f; }, [](float) {}, 1, 1));
    // The count covers the fade, the sequence and the tween nested in it, while KillAll below
    // counts only the two at the top level.
    EXPECT_EQ(Tween::TotalActiveTweens(), 3);
    EXPECT_EQ(Tween::KillAll(), 2);  // the nested tween dies with its sequence
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    // Walks the enumerators by number, which relies on InOutBounce being the last one and on the
    // values having no gaps. A curve added after it would not be covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
        // Times outside 0 to 1 are clamped to the ends, also for the curves that overshoot in
        // between.
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), -1.0f), 0.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 2.0f), 1.0f);
    }
    // Spot values worked out by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, OutCubic at
    // 0.5 is 1 - 0.5 * 0.5 * 0.5 = 0.875, and InSine at 0.5 is 1 - cos(45 degrees).
    for (auto [ease, t, want] : std::vector<std::tuple<Ease, float, float>>{
             {Ease::Linear, 0.3f, 0.3f},
             {Ease::InQuad, 0.5f, 0.25f},
             {Ease::OutQuad, 0.5f, 0.75f},
             {Ease::InOutQuad, 0.25f, 0.125f},
             {Ease::InOutCubic, 0.5f, 0.5f},
             {Ease::OutCubic, 0.5f, 0.875f},
             {Ease::InSine, 0.5f, 1.0f - 0.70710678f},
             {Ease::OutBounce, 0.5f, 0.765625f},
         }) {
        EXPECT_NEAR(Evaluate(ease, t), want, 1e-5f);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // backs up first
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

}  // namespace
