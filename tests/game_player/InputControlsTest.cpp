// The movement stick, the look pad, the button panel and the press relay,
// driven by real touches through the event system.

#include "PlayerFixture.h"

using namespace player_test;
using engine::Vector2;
using engine::Vector3;
using game::FixedTouchField;
using game::Joystick;
using game::OnDrag;

namespace {

class StickTest : public PlayerTest {
protected:
    engine::Canvas* canvas = nullptr;
    void SetUp() override {
        PlayerTest::SetUp();
        canvas = &MakeCanvas();
    }
    /// The knob, resting centred at (300, 300).
    Joystick& MakeStick(Joystick::AxisOption axes = Joystick::AxisOption::Both) {
        engine::BuildScope scope;
        auto& knob = MakeImage("Knob", canvas->transform(), {300, 300}, {100, 100});
        auto& stick = *knob.AddComponent<Joystick>();
        stick.axesToUse = axes;
        return stick;
    }
    static Vector2 KnobAt(const Joystick& stick) {
        Vector3 p = stick.transform().position();
        return {p.x, p.y};
    }
};

TEST_F(StickTest, DragIsClampedPerAxisAndTruncatedTowardZero) {
    Joystick& stick = MakeStick();
    Tick();
    ASSERT_EQ(KnobAt(stick), Vector2(300, 300));
    struct Case {
        Vector2 to;
        Vector2 want;
    };
    for (auto [to, want] : {
             Case{{550, 260}, {100, -40}},     // right beyond the range, a little down
             Case{{312.7f, 300}, {12, 0}},     // truncated, not rounded
             Case{{287.3f, 300}, {-12, 0}},    // toward zero on the negative side too
             Case{{-900, 1500}, {-100, 100}},  // far off on both axes: the corner of the square
             Case{{410, 410}, {100, 100}},     // a diagonal may give the full range on both
         }) {
        Down(0, {300, 300});
        EXPECT_EQ(Joystick::deltapos.get(), Vector2(0)) << "a press alone moves nothing";
        MoveTo(0, to);
        EXPECT_EQ(Joystick::deltapos.get(), want) << to.x << "," << to.y;
        EXPECT_EQ(KnobAt(stick), Vector2(300, 300) + want) << "the knob follows the clamped offset";
        Up(0);
        EXPECT_EQ(Joystick::deltapos.get(), Vector2(0)) << "a release clears the deflection in its own frame";
        EXPECT_EQ(KnobAt(stick), Vector2(300, 300));
    }
}

TEST_F(StickTest, AFollowedAxisOnlyKeepsTheOtherDeflection) {
    Joystick& stick = MakeStick(Joystick::AxisOption::OnlyVertical);
    Tick();
    EXPECT_FALSE(stick.m_UseX);
    EXPECT_TRUE(stick.m_UseY);
    Joystick::deltapos = Vector2(7, 0);
    Down(0, {300, 300});
    MoveTo(0, {450, 330});
    EXPECT_EQ(Joystick::deltapos.get(), Vector2(7, 30)) << "the sideways deflection is not touched";
    EXPECT_EQ(KnobAt(stick), Vector2(300, 330)) << "the knob moves only vertically";
    Up(0);
    EXPECT_EQ(Joystick::deltapos.get(), Vector2(0));
}

TEST_F(StickTest, ASmallerRangeHoldsTheKnobCloser) {
    Joystick& stick = MakeStick(Joystick::AxisOption::OnlyHorizontal);
    stick.MovementRange = 40;
    Tick();
    Down(0, {300, 300});
    MoveTo(0, {100, 100});
    EXPECT_EQ(Joystick::deltapos.get(), Vector2(-40, 0));
    EXPECT_EQ(KnobAt(stick), Vector2(260, 300));
}

class LookPadTest : public StickTest {
protected:
    FixedTouchField* pad = nullptr;
    void SetUp() override {
        StickTest::SetUp();
        auto& area = MakeImage("LookPad", canvas->transform(), {960, 540}, {1920, 1080});
        area.GetComponent<engine::Image>()->color({1, 1, 1, 0});  // invisible, still takes pointers
        pad = area.AddComponent<FixedTouchField>();
    }
};

TEST_F(LookPadTest, PublishesTheFingersMovementOverEachFrame) {
    Down(0, {500, 500});
    EXPECT_TRUE(pad->Pressed);
    EXPECT_EQ(pad->PointerId, 0);
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(0));
    MoveTo(0, {530, 480});
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(30, -20));
    MoveTo(0, {530, 500});
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(0, 20));
    Tick();
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(0)) << "a resting finger gives nothing";
    input().TouchMove(0, {600, 500});
    input().TouchUp(0);
    Tick();
    EXPECT_FALSE(pad->Pressed);
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(0)) << "released: nothing from this frame on";
    Tick();
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(0));
}

TEST_F(LookPadTest, FindsItsFingerByIdAndFollowsTheMouseWhenNoTouchHasIt) {
    // Finger 5 is the only touch: found by its id, not by its place in the list.
    input().MouseMove({100, 100});
    Down(5, {500, 500});
    EXPECT_EQ(pad->PointerId, 5);
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(0));
    input().MouseMove({110, 100});
    MoveTo(5, {510, 480});
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(10, -20)) << "the mouse is not read";
    Up(5);

    // A mouse press (pointer -1) is no touch: the pad follows the mouse.
    input().MouseMove({700, 700});
    input().MouseButton(0, true);
    Tick();
    EXPECT_EQ(pad->PointerId, -1);
    input().MouseMove({690, 725});
    Tick();
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(-10, 25));
    input().MouseButton(0, false);
    Tick();
    EXPECT_FALSE(pad->Pressed);
}

TEST_F(LookPadTest, TheStickAndThePadFollowTheirOwnFingers) {
    Joystick& stick = MakeStick();
    Tick();
    Down(0, {300, 300});   // the knob lies over the pad and takes this finger
    Down(1, {1200, 500});  // the pad takes the second
    input().TouchMove(0, {350, 330});
    input().TouchMove(1, {1215, 490});
    Tick();
    EXPECT_EQ(Joystick::deltapos.get(), Vector2(50, 30));
    EXPECT_EQ(FixedTouchField::TouchDist.get(), Vector2(15, -10));
    Up(0);
    EXPECT_EQ(Joystick::deltapos.get(), Vector2(0));
    EXPECT_TRUE(pad->Pressed) << "lifting the stick's finger leaves the pad held";
    EXPECT_EQ(KnobAt(stick), Vector2(300, 300));
    // The pad's finger is now first in the list; the view still follows it, not the mouse.
    for (Vector2 to : {Vector2(1230, 500), Vector2(1230, 500), Vector2(1200, 470)}) {
        const Vector2 from = pad->PointerOld;
        MoveTo(1, to);
        EXPECT_EQ(FixedTouchField::TouchDist.get(), to - from) << to.x << "," << to.y;
    }
}

class PanelTest : public StickTest {};

TEST_F(PanelTest, StartFindsTheButtonsAndRelaysTheSpaceButton) {
    game::JoyUI& panel = MakePanel(canvas->transform());
    Tick();
    ASSERT_TRUE(panel.space);
    ASSERT_TRUE(panel.e);
    EXPECT_EQ(panel.space->name(), "Button_Space");
    EXPECT_EQ(panel.e->name(), "Button_E");
    EXPECT_EQ(panel.space->GetComponent<engine::Button>(), nullptr) << "the standard button behaviour is gone";
    EXPECT_NE(panel.e->GetComponent<engine::Button>(), nullptr) << "the interact button keeps its own";
    ASSERT_TRUE(panel.spaceB);
    EXPECT_EQ(&panel.spaceB->gameObject(), &panel.gameObject());
    EXPECT_EQ(game::JoyUI::Instance(), &panel);

    std::vector<std::string> heard;
    OnDrag::OnDownBtn->Add([&] { heard.push_back("down"); });
    OnDrag::OnUpBtn->Add([&] { heard.push_back("up"); });
    Down(0, {1700, 200});
    EXPECT_EQ(heard, (std::vector<std::string>{"down"}));
    MoveTo(0, {1000, 700});  // the release counts wherever it happens
    Up(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

    // The interact button takes its own presses; the relay hears nothing.
    heard.clear();
    Down(1, {1500, 200});
    Up(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PanelTest, ShowsAndHidesTheButtons) {
    game::JoyUI& panel = MakePanel(canvas->transform());
    Tick();
    panel.SpaceGO(false);
    panel.EGO(false);
    EXPECT_FALSE(panel.space->activeSelf());
    EXPECT_FALSE(panel.e->activeSelf());
    // By name, as scenes and the interacter reach them.
    EXPECT_EQ(engine::Messages::Send(panel.gameObject(), "SpaceGO", true), 1);
    EXPECT_EQ(engine::Messages::Send(panel.gameObject(), "EGO", true), 1);
    EXPECT_TRUE(panel.space->activeSelf());
    EXPECT_TRUE(panel.e->activeSelf());
}

TEST_F(PanelTest, MissingButtonsFailSoftly) {
    // Without "Button_E" the interact calls do nothing.
    game::JoyUI& panel = MakePanel(canvas->transform(), /*withE=*/false);
    Tick();
    EXPECT_FALSE(panel.e);
    panel.EGO(true);
    panel.EGO(false);
    EXPECT_EQ(Errors(), 0);

    // Without "Button_Space" the set-up fault is named once; showing it does nothing.
    engine::DestroyImmediate(&panel.gameObject());
    game::JoyUI& bare = MakeWith<game::JoyUI>("BarePanel");
    Tick();
    EXPECT_TRUE(log().Contains("BarePanel", engine::LogType::Error));
    EXPECT_TRUE(log().Contains("Button_Space", engine::LogType::Error));
    bare.SpaceGO(true);
    Ticks(3);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(PanelTest, TheRelayWithoutSubscribersDoesNothing) {
    MakePanel(canvas->transform());
    Tick();
    Down(0, {1700, 200});
    Up(0);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
