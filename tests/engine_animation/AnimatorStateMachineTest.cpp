/*
 * Which state an animator is in, and how far along, follows from parameters, transitions, exit
 * times and direct jumps, and these tests check that frame by frame. Each one describes states and
 * transitions on a controller, creates an animator for it, sets parameters and ticks, then
 * compares the state's name and normalized time. The first state added to a layer is its default.
 * A transition without a duration switches at once, while one with a duration reports the source
 * as current until the blend is over.
 */
#include <tuple>

#include "AnimationFixture.h"

using namespace engine;
using animation_test::AnimationTest;
using Mode = AnimatorConditionMode;

namespace {

// Quarter-second frames keep normalized times exact on one-second clips.
constexpr float kFrame = 0.25f;

class AnimatorStateMachineTest : public AnimationTest {
protected:
    // The order is relied on: "idle" comes first and is the default, and "walk" is index 1 in the
    // layer's states.
    void TwoLoops() {
        controller->AddState("idle", Clip("idle", 1, true));
        controller->AddState("walk", Clip("walk", 1, true));
    }
};

TEST_F(AnimatorStateMachineTest, BoolTransitionBlendsForItsDurationThenArrives) {
    TwoLoops();
    controller->AddBool("walk");
    controller->AddTransition("idle", "walk").AddCondition(Mode::If, "walk").Duration(0.5f);
    controller->AddTransition("walk", "idle").AddCondition(Mode::IfNot, "walk");
    Animator& a = MakeAnimator();
    Tick(kFrame);
    EXPECT_EQ(State(a), "idle");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

    a.SetBool("walk", true);
    // The transition starts and uses this whole frame: 0.25 of its 0.5 seconds are gone, and
    // "walk" has already played a quarter of its clip.
    Tick(kFrame);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(State(a), "idle");  // the source, while blending
    EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, "walk");
    EXPECT_FLOAT_EQ(a.GetNextAnimatorStateInfo(0).normalizedTime, 0.25f);

    Tick(kFrame);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(State(a), "walk");
    // The target keeps the time it gathered while blending, 0.25 + 0.25, and is not restarted on
    // arrival.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).name.empty());

    a.SetBool("walk", false);
    Tick(kFrame);  // no duration: at once, and time runs in the new state this frame
    EXPECT_EQ(State(a), "idle");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimatorStateMachineTest, TriggerIsConsumedOnceByTheTransitionItFires) {
    controller->AddTrigger("hit");
    controller->AddState("idle", Clip("idle", 1, true));
    controller->AddState("flinch", Clip("flinch", 0.5f));
    controller->AddTransition("idle", "flinch").AddCondition(Mode::If, "hit");
    // With no condition, reaching the end of the clip is enough to leave.
    controller->AddTransition("flinch", "idle").ExitTime(1);
    Animator& a = MakeAnimator();
    int flinches = 0;
    // Kept outside the lambda, so a flinch that spans two calls of `frames` is counted once.
    std::string last;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Tick(kFrame);
            if (State(a) == "flinch" && last != "flinch") ++flinches;
            last = State(a);
        }
    };

    a.SetTrigger("hit");
    frames(1);
    EXPECT_EQ(State(a), "flinch");
    EXPECT_FALSE(a.GetBool("hit"));  // taken by the transition
    frames(6);
    EXPECT_EQ(State(a), "idle");
    EXPECT_EQ(flinches, 1);

    // Set where nothing tests it, a trigger waits for a transition that does.
    a.SetTrigger("hit");
    frames(1);
    EXPECT_EQ(State(a), "flinch");
    a.SetTrigger("hit");
    // "flinch" has no transition that tests the trigger, so it stays set until the clip ends and
    // "idle" takes it. That makes the third entry: one from the first part and two from here.
    frames(8);
    EXPECT_EQ(flinches, 3);

    a.SetTrigger("hit");
    // Withdrawn before a frame runs, the trigger leaves nothing for "idle" to take.
    a.ResetTrigger("hit");
    frames(4);
    EXPECT_EQ(flinches, 3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimatorStateMachineTest, ConditionsCompareParametersWithThresholds) {
    using T = AnimatorControllerParameterType;
    struct Case {
        T type;
        Mode mode;
        // One float serves every parameter type: it is cast for an Int and compared with zero for
        // a Bool.
        float value;
        float threshold;
        bool fires;
    };
    // Each comparison is also tried at its edge: 0.5 against 0.5 is neither greater nor less.
    const Case cases[] = {
        {T::Float, Mode::Greater, 0.6f, 0.5f, true},
        {T::Float, Mode::Greater, 0.5f, 0.5f, false},
        {T::Float, Mode::Less, 0.4f, 0.5f, true},
        {T::Float, Mode::Less, 0.5f, 0.5f, false},
        {T::Int, Mode::Equals, 3, 3, true},
        {T::Int, Mode::Equals, 2, 3, false},
        {T::Int, Mode::NotEqual, 2, 3, true},
        {T::Int, Mode::NotEqual, 3, 3, false},
        {T::Int, Mode::Greater, 4, 3, true},
        {T::Int, Mode::Less, 3, 3, false},
        {T::Bool, Mode::If, 1, 0, true},
        {T::Bool, Mode::IfNot, 1, 0, false},
        {T::Bool, Mode::IfNot, 0, 0, true},
    };
    for (const Case& c : cases) {
        auto ctl = std::make_shared<AnimatorController>();
        AnimatorControllerParameter p;
        p.name = "p";
        p.type = c.type;
        ctl->AddParameter(p);
        ctl->AddState("a", Clip("a", 1, true));
        ctl->AddState("b", Clip("b", 1, true));
        // No duration, so one frame is enough for the animator to report "b" when the condition
        // holds.
        ctl->AddTransition("a", "b").AddCondition(c.mode, "p", c.threshold);
        auto& a = MakeWith<Animator>("case", [&](Animator& an) { an.runtimeAnimatorController(ctl); });
        // The setter has to match the parameter's type; a mismatch logs an error and would fail
        // the count at the end.
        if (c.type == T::Float) a.SetFloat("p", c.value);
        else if (c.type == T::Int) a.SetInteger("p", static_cast<int>(c.value));
        else a.SetBool("p", c.value != 0);
        Tick(kFrame);
        EXPECT_EQ(State(a) == "b", c.fires)
            << "type " << static_cast<int>(c.type) << " mode " << static_cast<int>(c.mode) << " value " << c.value;
        // Removed so that animators of earlier cases do not run along in later frames.
        DestroyImmediate(a.gameObject());
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimatorStateMachineTest, ExitTimeGatesTransitionsAndAloneEndsAState) {
    controller->AddBool("go");
    controller->AddState("loop", Clip("loop", 1, true));
    controller->AddState("once", Clip("once", 1));
    controller->AddState("after", Clip("after", 1, true));
    controller->AddTransition("loop", "once").AddCondition(Mode::If, "go").ExitTime(0.75f);
    controller->AddTransition("once", "after").ExitTime(1);
    Animator& a = MakeAnimator();
    Tick(kFrame);
    Tick(kFrame);  // loop at 0.5
    a.SetBool("go", true);
    Tick(kFrame);  // reaches 0.75 in this step: leaves in the same frame
    EXPECT_EQ(State(a), "once");
    // The step was used up in reaching 0.75, so "once" began at 0. Three frames bring it to 0.75,
    // still short of its exit time, and the fourth brings it to 1.
    Ticks(3, kFrame);
    EXPECT_EQ(State(a), "once");
    Tick(kFrame);  // the clip ends
    EXPECT_EQ(State(a), "after");
}

TEST_F(AnimatorStateMachineTest, LoopingExitTimeBelowOneWaitsForThatPartOfACycle) {
    controller->AddBool("go");
    controller->AddState("loop", Clip("loop", 1, true));
    controller->AddState("next", Clip("next", 1, true));
    // The mark at 0.5 passed in the first cycle while "go" was false. At 1.25 the second cycle is
    // only a quarter through, so its own mark at 1.5 is the next chance.
    controller->AddTransition("loop", "next").AddCondition(Mode::If, "go").ExitTime(0.5f);
    Animator& a = MakeAnimator();
    Ticks(5, kFrame);  // 1.25: second cycle, a quarter in
    a.SetBool("go", true);
    Tick(kFrame);  // 1.5
    EXPECT_EQ(State(a), "next");
}

TEST_F(AnimatorStateMachineTest, AnyStateTransitionsComeFirstAndMayRefuseSelf) {
    controller->AddTrigger("die");
    controller->AddBool("walk");
    TwoLoops();
    controller->AddState("dead", Clip("dead", 1));
    controller->AddTransition("idle", "walk").AddCondition(Mode::If, "walk");
    // Declared after the walk transition, yet it must win when both conditions hold in the same
    // frame.
    controller->AddAnyStateTransition("dead").AddCondition(Mode::If, "die").canTransitionToSelf = false;
    Animator& a = MakeAnimator();
    a.SetBool("walk", true);
    a.SetTrigger("die");
    Tick(kFrame);
    EXPECT_EQ(State(a), "dead");
    Tick(kFrame);
    a.SetTrigger("die");
    Tick(kFrame);
    EXPECT_EQ(State(a), "dead");
    // Three frames in "dead" make 0.75; a restart by the second trigger would show 0.25.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);  // not restarted
    EXPECT_TRUE(a.GetBool("die"));                                            // nothing took it
}

TEST_F(AnimatorStateMachineTest, PlayJumpsAtOnceAndEndsATransition) {
    TwoLoops();
    controller->AddBool("walk");
    // A full second of blending leaves the transition a quarter done after one frame, still open
    // for Play to end.
    controller->AddTransition("idle", "walk").AddCondition(Mode::If, "walk").Duration(1);
    auto& upper = controller->AddLayer("Upper");
    (void)upper;
    // The last argument picks the layer; left out, as in TwoLoops, the state goes to layer 0.
    controller->AddState("wave", Clip("wave", 1), 1);
    controller->AddState("rest", Clip("rest", 1), 1);
    Animator& a = MakeAnimator();
    a.SetBool("walk", true);
    Tick(kFrame);
    ASSERT_TRUE(a.IsInTransition(0));

    // Cleared before the jump, or the next frame would start the same transition from "idle"
    // again.
    a.SetBool("walk", false);
    a.Play("idle", 0, 0.5f);
    EXPECT_FALSE(a.IsInTransition(0));
    auto info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("idle"));
    // A name matches alone or with its layer's name in front; the right state under the wrong
    // layer does not.
    EXPECT_TRUE(info.IsName("Base Layer.idle"));
    EXPECT_FALSE(info.IsName("Upper.idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    Tick(kFrame);
    EXPECT_EQ(State(a), "idle");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);

    a.Play("rest");  // layer -1: the first layer that has it
    EXPECT_EQ(State(a, 1), "rest");
    EXPECT_EQ(State(a, 0), "idle");
    EXPECT_EQ(a.layerCount(), 2);
    EXPECT_EQ(Errors(), 0);

    // Both failed jumps are logged and leave the current state as it was.
    a.Play("nowhere");
    a.Play("idle", 5);
    EXPECT_TRUE(log().Contains("Animator on 'Rig': State 'nowhere' could not be found.", LogType::Error));
    EXPECT_TRUE(log().Contains("Animator on 'Rig': Layer 5 does not exist.", LogType::Error));
    EXPECT_EQ(State(a), "idle");
}

TEST_F(AnimatorStateMachineTest, SpeedAndClockDecideHowFastTimeRuns) {
    TwoLoops();
    // Index 1 is "walk", the second state TwoLoops adds. Only that state runs at double speed.
    controller->layers()[0].states[1].speed = 2;
    Animator& a = MakeAnimator();
    a.speed(0);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a.speed(0.5f);
    // Half speed turns the 0.25 second frame into 0.125 of the one-second clip.
    Tick(kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);

    a.speed(1);
    a.Play("walk");
    Tick(kFrame);
    // The animator's speed of 1 times the state's 2 covers 0.5 in one frame. The reported length
    // shrinks by the same factor, from 1 to 0.5 seconds.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 0.5f);

    // The pause menu stops game time: a normal animator holds, an unscaled one runs on.
    Animator& b = MakeAnimator("Menu");
    b.updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::timeScale(0);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(b.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorStateMachineTest, DisabledOrInactiveAnimatorsHold) {
    TwoLoops();
    Animator& a = MakeAnimator();
    a.enabled(false);
    // No time may pass while the component is disabled, nor later while its object is inactive;
    // the last frame then gives 0.25, with no catching up.
    Tick(kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a.enabled(true);
    a.gameObject().SetActive(false);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a.gameObject().SetActive(true);
    Tick(kFrame);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

    // Asked to forget on disable: parameters and state go back to the defaults.
    controller->AddBool("flag", true);
    // Flag and state are both moved off their defaults, so the reset shows in each of them.
    a.SetBool("flag", false);
    a.Play("walk");
    a.keepAnimatorStateOnDisable = false;
    a.enabled(false);
    a.enabled(true);
    EXPECT_TRUE(a.GetBool("flag"));
    EXPECT_EQ(State(a), "idle");
}

TEST_F(AnimatorStateMachineTest, MisuseIsLoggedWithTheObjectAndTheFrameGoesOn) {
    TwoLoops();
    controller->AddFloat("speed");
    controller->AddBool("walk");
    // One transition has a condition that can hold but no such target, the other a real target but
    // an unknown parameter. Both are reported before a frame has run.
    controller->AddTransition("idle", "ghost").AddCondition(Mode::If, "walk");
    controller->AddTransition("idle", "walk").AddCondition(Mode::If, "nothing");
    Animator& a = MakeAnimator("Monster");
    a.SetBool("nope", true);
    EXPECT_TRUE(log().Contains("Animator on 'Monster': Parameter 'nope' does not exist.", LogType::Error));
    EXPECT_FALSE(a.GetBool("nope"));
    // A setter of the wrong type is refused, and the Float keeps its 0.
    a.SetBool("speed", true);
    EXPECT_TRUE(log().Contains("Animator on 'Monster': Parameter 'speed' is a Float, not a Bool.", LogType::Error));
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0);
    EXPECT_TRUE(log().Contains("State 'ghost' could not be found.", LogType::Error));
    EXPECT_TRUE(log().Contains("Parameter 'nothing' does not exist.", LogType::Error));

    // Transitions that name nothing never fire.
    a.SetBool("walk", true);
    Ticks(3, kFrame);
    EXPECT_EQ(State(a), "idle");

    Animator& bare = MakeWith<Animator>("Bare");
    // Without a controller these calls only log, and the state info comes back with an empty name.
    bare.SetTrigger("x");
    bare.Play("idle");
    EXPECT_TRUE(bare.GetCurrentAnimatorStateInfo(0).name.empty());
    EXPECT_TRUE(log().Contains("Animator on 'Bare': no AnimatorController is assigned.", LogType::Error));
    // The frame runs with the bare animator present, and the working one is not disturbed.
    Tick(kFrame);
    EXPECT_EQ(State(a), "idle");
}

TEST_F(AnimatorStateMachineTest, ControllerGrownAfterBindingKeepsWhatIsBound) {
    TwoLoops();
    controller->AddBool("walk");
    Animator& a = MakeAnimator();
    // Value and state are both moved off their defaults first, so a rebind that started afresh
    // would be seen.
    a.SetBool("walk", true);
    a.Play("walk", 0, 0.5f);
    controller->AddTrigger("late");
    controller->AddTransition("walk", "idle").AddCondition(Mode::If, "late");
    EXPECT_TRUE(a.GetBool("walk"));
    EXPECT_EQ(State(a), "walk");
    // The trigger did not exist when the animator was made. Setting it without an error and
    // leaving "walk" by the new transition shows that both additions were picked up.
    a.SetTrigger("late");
    Tick(kFrame);
    EXPECT_EQ(State(a), "idle");
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
