/*
 * Clips act on a game object in two ways, by calling named operations as playback crosses event
 * times and by writing curve values into fields, and these tests drive both through whole frames.
 * A test fills the shared controller, calls Rig to put an animator, an EventLog and a Dial on one
 * object, then steps time with Tick or Ticks. The results are read back from the log's calls and
 * the dial's fields. An animator starts in the state that was added first, so the order of
 * AddState calls matters.
 */
#include "AnimationFixture.h"

using namespace engine;
using animation_test::AnimationTest;
using animation_test::Dial;
using animation_test::EventLog;
using Mode = AnimatorConditionMode;
using Calls = std::vector<std::string>;

namespace {

// A quarter is exact in binary, so four frames add up to exactly 1 and an event at the end of a
// one-second clip is reached on the fourth frame, not one later.
constexpr float kFrame = 0.25f;

class AnimationClipTest : public AnimationTest {
protected:
    /// An animator with an event log and a dial on its object.
    Animator& Rig(const std::string& name = "Rig") {
        Animator& a = MakeAnimator(name);
        events = a.gameObject().AddComponent<EventLog>();
        dial = a.gameObject().AddComponent<Dial>();
        return a;
    }
    // Both pointers are null until Rig runs, and a second call would point them at the newer
    // object.
    EventLog* events = nullptr;
    Dial* dial = nullptr;
};

TEST_F(AnimationClipTest, EventsCallOperationsByNameAtTheirTimes) {
    auto swing = Clip("swing", 1);
    // The events are added out of time order on purpose: the calls below come back sorted by time,
    // not by insertion.
    swing->AddEvent(1, "Count", 7).AddEvent(0, "Ping").AddEvent(0.5f, "Say", std::string("half"));
    controller->AddState("swing", swing);
    Rig();
    Tick(kFrame);
    EXPECT_EQ(events->calls, (Calls{"Ping"}));  // an event at the entry time fires on entering
    Tick(kFrame);
    EXPECT_EQ(events->calls, (Calls{"Ping", "Say:half"}));
    Ticks(6, kFrame);  // the clip ends once; its last event fires once
    EXPECT_EQ(events->calls, (Calls{"Ping", "Say:half", "Count:7"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimationClipTest, LoopingClipFiresItsEventsEveryCycle) {
    auto loop = Clip("loop", 0.5f, true);
    loop->AddEvent(0.25f, "Ping").AddEvent(0.5f, "Count", 1);
    controller->AddState("loop", loop);
    Rig();
    // Four frames make one second, two cycles of the half-second clip. The event at 0.5 sits on
    // the wrap and still fires once a cycle.
    Ticks(4, kFrame);
    EXPECT_EQ(events->calls, (Calls{"Ping", "Count:1", "Ping", "Count:1"}));
    // One long step crosses several cycles and fires each of them.
    events->calls.clear();
    Animator& a = *events->GetComponent<Animator>();
    // Playback stands at the end of the second cycle, so one second more covers exactly two
    // further cycles, in the same order as small steps would.
    a.Advance(1.0f);
    EXPECT_EQ(events->calls, (Calls{"Ping", "Count:1", "Ping", "Count:1"}));
}

TEST_F(AnimationClipTest, PlayAtTheEndOfAClipFiresNothingAndPlayAtItsStartFiresTheStart) {
    // A door starts visibly closed: jumping to the end of its closing clip must not report a finished close.
    auto close = Clip("door_close", 1);
    close->AddEvent(0, "Ping").AddEvent(1, "Say", std::string("closed"));
    controller->AddState("door_open", Clip("door_open", 1));
    controller->AddState("door_close", close);
    Animator& a = Rig("Door");
    // The last argument is normalized time, so 1 is the end of the clip. Arriving there is not
    // crossing it, and the frames that follow hold at the end, so "closed" stays silent.
    a.Play("door_close", 0, 1);
    Ticks(4, kFrame);
    EXPECT_TRUE(events->calls.empty());
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("door_close"));

    // From 0 the start event fires on entering, and the fourth quarter-second frame reaches the
    // event at 1.
    a.Play("door_close", 0, 0);
    Ticks(4, kFrame);
    EXPECT_EQ(events->calls, (Calls{"Ping", "Say:closed"}));
}

TEST_F(AnimationClipTest, BrokenOrMissingReceiversAreLoggedAndTheRestStillRun) {
    auto clip = Clip("c", 1);
    // Three events share one time and run in the order they were added. The throwing one and the
    // one without a receiver come first, so "Ping" proves that neither stops the rest.
    clip->AddEvent(0.1f, "Boom").AddEvent(0.1f, "Nobody").AddEvent(0.1f, "Ping");
    controller->AddState("c", clip);
    Animator& a = Rig("Prop");
    Tick(kFrame);
    EXPECT_EQ(events->calls, (Calls{"Boom", "Ping"}));
    EXPECT_TRUE(log().Contains("event handler broke", LogType::Error));
    EXPECT_TRUE(log().Contains("'Prop' has no component with an operation named 'Nobody'", LogType::Error));
    // Two frames on a one-second clip must give 0.5, which shows that the failed events cost no
    // playback time.
    Tick(kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimationClipTest, AnEventThatJumpsDropsWhatTheOldStateStillHadDue) {
    auto off = Clip("off", 0.5f);
    // Both events fall due in the same step. The first handler calls Play from inside the
    // dispatch, so the second belongs to a state already left and must not fire.
    off->AddEvent(0.25f, "BackToIdle").AddEvent(0.25f, "Ping");
    controller->AddState("idle", Clip("idle", 1, true));
    controller->AddState("off", off);
    Animator& a = Rig();
    a.Play("off");
    Tick(kFrame);
    EXPECT_EQ(events->calls, (Calls{"BackToIdle"}));
    EXPECT_EQ(State(a), "idle");
}

TEST_F(AnimationClipTest, AnEventThatDestroysTheAnimatorEndsItsUpdate) {
    auto clip = Clip("c", 1);
    clip->AddEvent(0.1f, "Vanish").AddEvent(0.1f, "Ping");
    controller->AddState("c", clip);
    // The handler destroys the object that carries the log and the dial too, so the test watches
    // the animator through a Ref and does not read `events` afterwards.
    Ref<Animator> doomed(Rig("Doomed"));
    // Another animator after it still runs this frame.
    auto glow = Clip("glow", 1, true);
    glow->SetCurve("", "Dial", "level", AnimationCurve::Constant(0, 1, 1));
    // A controller of its own keeps the second animator off the clip that destroys its object.
    auto other = std::make_shared<AnimatorController>();
    other->AddState("glow", glow);
    auto& next = MakeWith<Animator>("Next", [&](Animator& a) { a.runtimeAnimatorController(other); });
    auto* nextDial = next.gameObject().AddComponent<Dial>();
    Tick(kFrame);
    EXPECT_FALSE(doomed);
    EXPECT_FLOAT_EQ(nextDial->level, 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimationClipTest, BackwardPlayFiresEventsInReverse) {
    auto clip = Clip("door_open", 1);
    clip->AddEvent(0.25f, "Count", 1).AddEvent(0.75f, "Count", 3).AddEvent(1, "Count", 4);
    controller->AddState("door_open", clip);
    // Both states share one clip; the negative speed belongs to the state, so only "door_shut"
    // runs it backwards.
    controller->AddState("door_shut", clip).speed = -1;
    Animator& a = Rig("Door");
    // Played backwards, time 1 is where the state begins, so the event at 1 fires on entering,
    // unlike a forward jump to the end. The events at 0.75 and 0.25 follow as time falls.
    a.Play("door_shut", 0, 1);
    Ticks(5, kFrame);
    EXPECT_EQ(events->calls, (Calls{"Count:4", "Count:3", "Count:1"}));
    EXPECT_LE(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimationClipTest, CurvesDriveDeclaredFieldsWhileTheirStatePlays) {
    auto clip = Clip("glow", 1);
    clip->SetCurve("", "Dial", "level", AnimationCurve::Linear(0, 0, 1, 2))
        .SetCurve("", "", "lit", AnimationCurve::Linear(0, 0, 1, 1))
        .SetCurve("", "Dial", "notch", AnimationCurve::Linear(0, 0, 1, 4));
    // This state comes first and has no clip, so the animator starts without a curve to write.
    controller->AddState("still", nullptr);
    controller->AddState("glow", clip);
    Animator& a = Rig();
    dial->level = 9;
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 9);  // a state without curves leaves fields alone

    a.Play("glow");
    // A quarter second in, `level` is 0.25 * 2 = 0.5, `lit` has a curve value of 0.25 and stays
    // false, and `notch` is 0.25 * 4 = 1.
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 0.5f);
    EXPECT_FALSE(dial->lit);
    EXPECT_EQ(dial->notch, 1);
    Ticks(2, kFrame);
    EXPECT_FLOAT_EQ(dial->level, 1.5f);
    EXPECT_TRUE(dial->lit);  // a bool follows its curve above one half
    EXPECT_EQ(dial->notch, 3);
    Ticks(3, kFrame);
    EXPECT_FLOAT_EQ(dial->level, 2);  // held at the end of a non-looping clip
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimationClipTest, CurvesReachChildrenByPathAndOnlyDeclaredFields) {
    auto clip = Clip("c", 1, true);
    // Only the first binding can be resolved. The others name an undeclared field, a child that
    // does not exist and a component the object lacks.
    clip->SetCurve("Lamp/Bulb", "Dial", "level", AnimationCurve::Constant(0, 1, 3))
        .SetCurve("", "Dial", "hidden", AnimationCurve::Constant(0, 1, 5))
        .SetCurve("Nowhere", "Dial", "level", AnimationCurve::Constant(0, 1, 5))
        .SetCurve("", "Light", "level", AnimationCurve::Constant(0, 1, 5));
    controller->AddState("c", clip);
    Animator& a = Rig();
    auto& lamp = Make("Lamp", &a.transform());
    auto* bulb = Make("Bulb", &lamp.transform()).AddComponent<Dial>();
    // Three frames run so that an error repeated each frame would be counted three times instead
    // of once.
    Ticks(3, kFrame);
    EXPECT_FLOAT_EQ(bulb->level, 3);
    EXPECT_FLOAT_EQ(dial->hidden, 0);
    EXPECT_FLOAT_EQ(dial->level, 0);
    // Each broken binding is reported once, naming the object, the clip and the field.
    EXPECT_EQ(log().Count("Animator on 'Rig': clip 'c' animates 'Dial.hidden' on 'Rig'", LogType::Error), 1);
    EXPECT_EQ(log().Count("animates 'Dial.level' on 'Nowhere'", LogType::Error), 1);
    EXPECT_EQ(log().Count("animates 'Light.level' on 'Rig'", LogType::Error), 1);
    EXPECT_EQ(Errors(), 3);
}

TEST_F(AnimationClipTest, ATransitionBlendsTheFieldsBothStatesDrive) {
    auto dark = Clip("dark", 1, true);
    dark->SetCurve("", "Dial", "level", AnimationCurve::Constant(0, 1, 0));
    auto bright = Clip("bright", 1, true);
    bright->SetCurve("", "Dial", "level", AnimationCurve::Constant(0, 1, 1));
    controller->AddBool("on");
    controller->AddState("dark", dark);
    controller->AddState("bright", bright);
    controller->AddTransition("dark", "bright").AddCondition(Mode::If, "on").Duration(1);
    Animator& a = Rig();
    Tick(kFrame);
    a.SetBool("on", true);
    // The transition starts and advances in the same frame: 0.25 of its one second gives 0.75 * 0
    // + 0.25 * 1 = 0.25.
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 0.25f);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 0.5f);
    Ticks(2, kFrame);
    EXPECT_FLOAT_EQ(dial->level, 1);
    EXPECT_EQ(State(a), "bright");
}

TEST_F(AnimationClipTest, PowerCutFadesTheFieldReportsItsEndAndPlayRestoresAtOnce) {
    auto idle = Clip("idle", 1, true);
    idle->SetCurve("", "Dial", "level", AnimationCurve::Constant(0, 1, 1));
    auto off = Clip("power_off", 0.5f);
    off->SetCurve("", "Dial", "level", AnimationCurve::Linear(0, 1, 0.5f, 0)).AddEvent(0.5f, "Ping");
    // The default is true, so the animator stays in "idle" until the test cuts the power.
    controller->AddBool("power", true);
    controller->AddState("idle", idle);
    controller->AddState("power_off", off);
    controller->AddTransition("idle", "power_off").AddCondition(Mode::IfNot, "power");
    controller->AddTransition("power_off", "idle").AddCondition(Mode::If, "power").Duration(0.5f);
    Animator& a = Rig("Flashlight");
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 1);

    a.SetBool("power", false);
    // The cut has no duration, so "power_off" is entered and runs a quarter second in this frame,
    // halfway down its line from 1 to 0.
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 0.5f);
    EXPECT_TRUE(events->calls.empty());
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 0);
    EXPECT_EQ(events->calls, (Calls{"Ping"}));
    Ticks(2, kFrame);
    EXPECT_EQ(events->calls, (Calls{"Ping"}));

    // Power back without the flicker: straight to idle, even mid-transition.
    a.SetBool("power", true);
    // One frame covers half of the 0.5 second blend back, which leaves the transition open for
    // Play to end.
    Tick(kFrame);
    ASSERT_TRUE(a.IsInTransition(0));
    a.Play("idle");
    EXPECT_FALSE(a.IsInTransition(0));
    Tick(kFrame);
    EXPECT_FLOAT_EQ(dial->level, 1);
    EXPECT_EQ(State(a), "idle");
}

}  // namespace
