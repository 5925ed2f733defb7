// Sequences: placement on the timeline, loops, callbacks per pass, ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

#include "EngineTest.h"

using namespace engine;

namespace {

// Two floats that tweens write to, and a log of callback names in the order they ran. The tweens
// are linear, so a value partway can be worked out from the time, and a plain tick is 0.02 s.
class SequenceTest : public testing_support::EngineTest {
protected:
    float a = 0, b = 0;
    std::vector<std::string> events;

    // No start value is passed: the getter supplies it when the tween starts, so a tween appended
    // after another begins where that one ended.
    TweenHandle TweenA(float end, float duration) {
        return Tween::To([this] { return a; }, [this](float v) { a = v; }, end, duration).SetEase(Ease::Linear);
    }
    TweenHandle TweenB(float end, float duration) {
        return Tween::To([this] { return b; }, [this](float v) { b = v; }, end, duration).SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

TEST_F(SequenceTest, AppendedTweensPlayInTurnEachFromWhereThePreviousLeft) {
    auto s = Tween::MakeSequence();
    s.Append(TweenA(1, 0.2f)).AppendInterval(0.1f).Append(TweenA(3, 0.2f)).AppendCallback(Note("end"));
    s.OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Ticks(5);  // 0.1 s
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Ticks(10);  // 0.3 s: in the interval
    EXPECT_NEAR(a, 1.0f, 1e-4f);
    Ticks(5);  // 0.4 s: the second tween started from 1
    EXPECT_NEAR(a, 2.0f, 1e-4f);
    Ticks(5);
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinInsertAndPrependPlaceTweensOnTheTimeline) {
    auto s = Tween::MakeSequence();
    s.Append(TweenA(1, 0.2f)).Join(TweenB(2, 0.4f));  // both from 0
    s.Insert(0.6f, TweenA(0, 0.2f));
    s.InsertCallback(0.1f, Note("at 0.1"));
    // A later prepend goes in front of an earlier one, so the interval comes first. Before the
    // shift the timeline ends at 0.6 + 0.2 = 0.8 s, after it at 1.1 s, and the callback moves from
    // 0.1 to 0.4 s.
    s.Prepend(TweenA(-1, 0.2f)).PrependInterval(0.1f);
    // Timeline: 0.1 interval, 0.2 prepended, then the rest shifted by 0.3.
    EXPECT_FLOAT_EQ(s.Duration(), 1.1f);
    Ticks(10);  // 0.2 s: the prepended tween is halfway from 0 to -1
    EXPECT_NEAR(a, -0.5f, 1e-4f);
    EXPECT_TRUE(events.empty());
    Ticks(10);  // 0.4 s: 0.1 into the appended pair, the callback has run
    EXPECT_NEAR(a, -1.0f + 2.0f * 0.5f, 1e-4f);
    // Joined to the first tween, b has run 0.1 of its 0.4 s: a quarter of the way to 2.
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"at 0.1"}));
    Ticks(35);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, BlinkIntervalLoopsToggleOnEveryStep) {
    // The blinking label: an interval looped n times, each loop inverts a flag.
    for (int blinks : {1, 2, 3}) {
        SCOPED_TRACE(blinks);
        bool shown = true;
        int toggles = 0;
        auto s = Tween::MakeSequence();
        s.AppendInterval(0.1f).SetLoops(blinks);
        s.OnStepComplete([&] {
            shown = !shown;
            ++toggles;
        });
        Ticks(4);
        EXPECT_EQ(toggles, 0);
        Ticks(1);
        EXPECT_EQ(toggles, 1);
        // Runs one whole loop past the end, which would show a toggle too many: with 2 blinks the
        // sequence ends at 0.2 s and time goes on to 0.3 s.
        Ticks(5 * blinks);
        EXPECT_EQ(toggles, blinks);
        EXPECT_EQ(shown, blinks % 2 == 0);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineFromTheStartValues) {
    auto s = Tween::MakeSequence();
    s.Append(TweenA(1, 0.2f)).Append(TweenA(2, 0.2f)).InsertCallback(0.1f, Note("cb")).AppendCallback(Note("end"));
    s.SetLoops(3, LoopType::Restart);
    s.OnStepComplete(Note("step"));
    Ticks(20);  // one cycle
    EXPECT_EQ(a, 2.0f);
    Ticks(5);  // 0.1 into the second cycle: back from 0, not from 2
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    // This makes 60 ticks in total, 1.2 s, which is three cycles of 0.4 s; callbacks at the very
    // end of the last cycle still count.
    Ticks(35);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(Count("cb"), 3);
    EXPECT_EQ(Count("end"), 3);
    EXPECT_EQ(Count("step"), 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackward) {
    auto s = Tween::MakeSequence();
    s.Append(TweenA(1, 0.2f)).Append(TweenB(1, 0.2f)).InsertCallback(0.1f, Note("cb"));
    s.SetLoops(2, LoopType::Yoyo);
    Ticks(20);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Ticks(10);  // 0.2 back: b is undone, a not yet
    EXPECT_NEAR(b, 0.0f, 1e-4f);
    EXPECT_NEAR(a, 1.0f, 1e-4f);
    Ticks(5);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Ticks(5);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(Count("cb"), 2);  // once per pass
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    auto child = TweenA(1, 0.2f);
    child.OnComplete(Note("child complete")).OnKill(Note("child kill"));
    auto s = Tween::MakeSequence();
    s.Append(child).AppendInterval(0.5f).SetDelay(0.1f);
    Ticks(5);  // the sequence waits; its child is not advanced on its own
    EXPECT_EQ(a, 0.0f);
    Ticks(10);
    EXPECT_EQ(a, 1.0f);
    // No kill yet: the child has finished, but the interval keeps its sequence running.
    EXPECT_EQ(events, (std::vector<std::string>{"child complete"}));
    EXPECT_TRUE(child.IsActive());  // it lives as long as its sequence

    auto s2 = Tween::MakeSequence();
    auto c2 = TweenB(1, 1);
    c2.OnKill(Note("c2 kill"));
    s2.Append(c2);
    Ticks(5);
    // Killing the sequence kills the child with it, and b stays at the value it had reached.
    s2.Kill();
    EXPECT_FALSE(c2.IsActive());
    EXPECT_EQ(Count("c2 kill"), 1);
    const float held = b;
    Ticks(5);
    EXPECT_EQ(b, held);
}

TEST_F(SequenceTest, CompleteJumpsEveryChildToItsEndWithoutInnerCallbacks) {
    auto s = Tween::MakeSequence();
    s.Append(TweenA(1, 0.2f)).AppendCallback(Note("cb")).Append(TweenB(5, 0.2f));
    s.OnComplete(Note("complete")).OnKill(Note("kill"));
    Tick();
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 5.0f);
    // The callback between the two tweens is skipped, while the sequence's own OnComplete and
    // OnKill run, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST_F(SequenceTest, CallbacksInsideMayKillTheSequence) {
    Sequence s = Tween::MakeSequence();
    // The kill comes at 0.2 s, in the middle of an update; the tween of b lies after it and must
    // not start.
    s.Append(TweenA(1, 0.2f)).AppendCallback([&] { s.Kill(); }).Append(TweenB(1, 0.2f));
    Ticks(20);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesIsSkipped) {
    auto& obj = Make("Bulb");
    auto s = Tween::MakeSequence();
    s.Append(TweenA(1, 0.2f).SetTarget(obj)).Join(TweenB(1, 0.2f));
    Ticks(5);
    // At 0.1 s a stands at 0.5 and is left there. The joined tween has no target and goes on, so
    // the sequence outlives the loss of one child.
    DestroyImmediate(obj);
    Ticks(10);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SequenceTest, ASequenceInsideASequence) {
    auto inner = Tween::MakeSequence();
    inner.Append(TweenA(1, 0.1f)).AppendCallback(Note("inner")).SetLoops(2, LoopType::Restart);
    auto outer = Tween::MakeSequence();
    outer.Append(inner).Append(TweenB(1, 0.1f)).SetLoops(2, LoopType::Restart);
    // The inner loops count towards the length: 2 x 0.1 s, plus 0.1 s for b, times 2 passes.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.6f);
    Ticks(12);  // 0.24 s: inner done twice, b under way
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.4f, 1e-4f);
    EXPECT_EQ(Count("inner"), 2);
    Ticks(4);  // 0.02 s into the second pass: inner starts over from a = 0
    EXPECT_NEAR(a, 0.2f, 1e-4f);
    // b is back at its start although its own tween is not due yet in this pass.
    EXPECT_EQ(b, 0.0f);
    Ticks(19);
    EXPECT_EQ(Count("inner"), 4);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, MisuseIsRefusedWithAReason) {
    auto s = Tween::MakeSequence();
    s.Append(TweenA(1, 0.2f));
    // One update starts the sequence, and from then on its timeline is closed to additions.
    Tick();
    s.Append(TweenB(1, 0.2f));
    EXPECT_TRUE(log().Contains("Sequence.Append: the sequence has already started", LogType::Error));

    auto playing = TweenB(1, 0.2f);
    // Likewise, a tween that has been updated on its own cannot be moved into a sequence
    // afterwards.
    Tick();
    auto s2 = Tween::MakeSequence();
    s2.Append(playing);
    EXPECT_TRUE(log().Contains("has already started playing on its own", LogType::Error));
    s2.Append(s2);
    EXPECT_TRUE(log().Contains("a sequence cannot contain itself", LogType::Error));

    auto endless = TweenA(1, 0.1f).SetLoops(-1);
    s2.Append(endless);
    EXPECT_TRUE(log().Contains("loops forever; inside a sequence it plays once", LogType::Warning));
    // Only one 0.1 s pass of the endless tween counts, and the two refused appends before it added
    // nothing to the length.
    EXPECT_FLOAT_EQ(s2.Duration(), 0.1f);
    endless.Pause();
    EXPECT_TRUE(log().Contains("control the sequence instead", LogType::Warning));
}

TEST_F(SequenceTest, ACallbackOnlySequenceRunsAtItsFirstUpdate) {
    auto s = Tween::MakeSequence();
    s.AppendCallback(Note("now")).SetLoops(3);
    EXPECT_TRUE(events.empty());
    // The timeline has no length, so the three loops all finish within one update.
    Tick();
    EXPECT_EQ(Count("now"), 3);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
