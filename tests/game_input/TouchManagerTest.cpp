// The touch router and the floating joysticks, driven by real touches.

#include <cmath>
#include <vector>

#include "game/input/JoyStickButton.h"
#include "game/input/MyJoyStick.h"
#include "game/input/MyJoyStick2.h"
#include "game/input/TouchManager.h"

#include "game_flow/MenuFixture.h"

using namespace menu_test;
using game::JoyStickButton;
using game::MyJoyStick;
using game::MyJoyStick2;
using game::TouchManager;

namespace {

// Builds sticks and plain controls on one shared canvas. Positions are screen pixels with y
// pointing up, so a drag to a larger y gives a positive direction. SetUp must make the canvas
// before a builder runs, since they all parent to it.
class TouchTest : public MenuTest {
protected:
    engine::Canvas* canvas = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        canvas = &MakeCanvas();
    }

    /// A stick whose touch area is the rectangle (center, size) and whose base
    /// (100 x 100) rests at basePos with the knob centred on it.
    template <typename Stick>
    Stick& MakeStick(const std::string& name, Vector2 center, Vector2 size, Vector2 basePos) {
        // The stick gets no references here. Its start has to find the base and the knob among the
        // children, which the first test checks through rockerBg and rocker.
        engine::BuildScope scope;
        auto& area = MakeImage(name, canvas->transform(), center, size);
        // A child is placed from its parent's lower left corner, so the screen position has to be
        // converted. For center (1440, 540) and size (960, 1080) the corner is (960, 0), and a
        // base at (1700, 200) gets the local position (740, 200).
        Vector2 lowerLeft = center - size * 0.5f;
        auto& base = MakeImage(name + "Base", area.transform(), basePos - lowerLeft, {100, 100});
        MakeImage(name + "Knob", base.transform(), {50, 50}, {60, 60});
        return *area.AddComponent<Stick>();
    }
    /// A plain routed control over the whole screen (it logs what it gets).
    JoyStickButton& MakeControl(const std::string& name, bool swallow) {
        auto& obj = MakeImage(name, canvas->transform(), {960, 540}, {1920, 1080});
        auto& c = *obj.AddComponent<JoyStickButton>();
        c.swallowTouch = swallow;
        return c;
    }
    /// Lets sticks start and their router start (it is made in their start).
    void Settle() { Ticks(2); }

    template <typename Stick>
    static Vector2 BaseAt(const Stick& s) {
        return XY(s.rockerBg->position());
    }
    template <typename Stick>
    static Vector2 KnobOffset(const Stick& s) {
        // Measured against the base, so the result does not depend on where the base has jumped
        // to.
        return XY(s.rocker->position() - s.rockerBg->position());
    }
    std::vector<std::string> Infos() const {
        std::vector<std::string> out;
        for (const auto& l : log().lines())
            if (l.type == engine::LogType::Info) out.push_back(l.text);
        return out;
    }
};

constexpr float kEps = 1e-3f;

TEST_F(TouchTest, StartFindsOrMakesTheRouterAndTakesTheRestPose) {
    auto& left = MakeStick<MyJoyStick>("Left", {480, 540}, {960, 1080}, {200, 200});
    Settle();
    auto managers = engine::FindObjectsOfType<TouchManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0]->gameObject().name(), "TouchManager");
    EXPECT_EQ(left.touchManager.Get(), managers[0]);
    EXPECT_TRUE(MyJoyStick::isEnable.get());
    EXPECT_EQ(left.rockerBg->gameObject().name(), "LeftBase");
    EXPECT_EQ(left.rocker->gameObject().name(), "LeftKnob");
    EXPECT_EQ(XY(left.defaultVec), Vector2(200, 200));
    // The drag tests rely on this value: a knob offset longer than 100 px is cut to it.
    EXPECT_EQ(left.maxDis, 100);

    // A second stick uses the router that is there.
    auto& right = MakeStick<MyJoyStick2>("Right", {1440, 540}, {960, 1080}, {1700, 200});
    Settle();
    EXPECT_EQ(engine::FindObjectsOfType<TouchManager>().size(), 1u);
    EXPECT_EQ(right.touchManager.Get(), managers[0]);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TouchTest, DragMovesTheKnobUpToMaxDisAndPublishesAUnitDirection) {
    auto& stick = MakeStick<MyJoyStick>("Left", {480, 540}, {960, 1080}, {200, 200});
    int starts = 0, moves = 0, ends = 0;
    // The event lists belong to the stick type, not to one stick, so handlers can be added before
    // the stick has started.
    MyJoyStick::OnJoystickMoveStart->Add([&] { ++starts; });
    MyJoyStick::OnJoystickMove->Add([&] { ++moves; });
    MyJoyStick::OnJoystickMoveEnd->Add([&] { ++ends; });
    Settle();

    Down(0, {400, 500});
    EXPECT_TRUE(stick.isActive());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(BaseAt(stick), Vector2(400, 500)) << "the base jumps to the finger";
    EXPECT_EQ(stick.beginPos, Vector2(400, 500));
    // The finger is exactly on the moved base, so the stick is held but has no direction yet.
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));

    // `to` is the finger's screen position, `knob` the expected offset from the base at (400,
    // 500).
    struct Case {
        Vector2 to;
        Vector2 knob;
    };
    // One continuous drag without a lift, so each offset is taken from the first landing point and
    // not from the previous case. The last case is (-300, 300) from there, about 424 px long;
    // scaled to 100 px it gives (-70.71, 70.71).
    for (auto [to, knob] : {
             Case{{430, 540}, {30, 40}},               // inside the range: the knob is under the finger
             Case{{700, 500}, {100, 0}},               // 300 px right: held at maxDis
             Case{{400, 200}, {0, -100}},              // 300 px down
             Case{{100, 800}, {-70.7107f, 70.7107f}},  // diagonal, beyond the range
         }) {
        MoveTo(0, to);
        Vector2 dir = MyJoyStick::GetMoveVec();
        // The direction has length 1 even inside the range: the first case is only 50 px out, yet
        // it publishes (0.6, 0.8). The distance shows in the knob alone.
        EXPECT_NEAR(glm::length(dir), 1, kEps);
        EXPECT_NEAR(KnobOffset(stick).x, knob.x, kEps) << to.x << "," << to.y;
        EXPECT_NEAR(KnobOffset(stick).y, knob.y, kEps) << to.x << "," << to.y;
        EXPECT_EQ(BaseAt(stick), Vector2(400, 500)) << "the base stays where the finger landed";
    }
    int movesBefore = moves;
    Ticks(3);  // a resting finger keeps the direction, and the event fires every frame
    EXPECT_EQ(moves - movesBefore, 3);

    // A zero offset has no direction to normalise, so the expected result is exactly zero.
    MoveTo(0, {400, 500});
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0)) << "back where it landed: no direction";
    EXPECT_EQ(KnobOffset(stick), Vector2(0));

    // Deflect the stick again first, so that the lift has a direction and a knob offset to reset.
    MoveTo(0, {420, 500});
    Up(0);
    EXPECT_FALSE(stick.isActive());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));
    EXPECT_EQ(BaseAt(stick), Vector2(200, 200));
    EXPECT_EQ(stick.beginPos, Vector2(0));
    EXPECT_EQ(stick.rocker->localPosition(), Vector3(0));
    movesBefore = moves;
    Ticks(2);
    EXPECT_EQ(moves, movesBefore) << "idle: no move events";
    EXPECT_EQ(starts, 1);
}

TEST_F(TouchTest, TwoFingersOnTwoSticksEachFollowOnlyTheirOwn) {
    auto& left = MakeStick<MyJoyStick>("Left", {480, 540}, {960, 1080}, {200, 200});
    auto& right = MakeStick<MyJoyStick2>("Right", {1440, 540}, {960, 1080}, {1700, 200});
    int leftEnds = 0, rightEnds = 0;
    MyJoyStick::OnJoystickMoveEnd->Add([&] { ++leftEnds; });
    MyJoyStick2::OnJoystickMoveEnd->Add([&] { ++rightEnds; });
    Settle();

    // Both fingers land in the same frame, so the router has to bind two touches in one pass. The
    // areas meet at x = 960, which puts finger 0 on the left stick and finger 1 on the right one.
    input().TouchDown(0, {300, 300});
    input().TouchDown(1, {1600, 300});
    Tick();
    MoveTo(0, {300, 350});
    MoveTo(1, {1500, 300});
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0, 1));
    EXPECT_EQ(MyJoyStick2::GetMoveVec(), Vector2(-1, 0)) << "each kind of stick publishes its own direction";
    // Finger 0 moved 50 px and finger 1 moved 100 px, which is just maxDis. Both directions have
    // length 1, while the knobs keep the different distances.
    EXPECT_EQ(KnobOffset(left), Vector2(0, 50));
    EXPECT_EQ(KnobOffset(right), Vector2(-100, 0));

    Up(0);
    EXPECT_EQ(leftEnds, 1);
    EXPECT_EQ(rightEnds, 0);
    EXPECT_FALSE(left.isActive());
    EXPECT_TRUE(right.isActive()) << "the other finger keeps its stick";
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));
    EXPECT_EQ(MyJoyStick2::GetMoveVec(), Vector2(-1, 0));
    // Still measured from where finger 1 landed: (1600, 200) minus (1600, 300) is straight down.
    // Lifting finger 0 must not have moved that origin.
    MoveTo(1, {1600, 200});
    EXPECT_EQ(MyJoyStick2::GetMoveVec(), Vector2(0, -1));
    EXPECT_EQ(BaseAt(left), Vector2(200, 200));
}

TEST_F(TouchTest, ASecondFingerDoesNotTakeOverAHeldStick) {
    auto& stick = MakeStick<MyJoyStick>("Left", {480, 540}, {960, 1080}, {200, 200});
    int starts = 0;
    MyJoyStick::OnJoystickMoveStart->Add([&] { ++starts; });
    Settle();
    Down(0, {300, 300});
    Down(1, {600, 600});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(BaseAt(stick), Vector2(300, 300));
    TouchManager& router = *stick.touchManager;
    // dicJoyStick maps a finger id to the controls it holds. The held stick is not offered again
    // although (600, 600) lies in its area, and a finger that gets no control has no entry at all.
    EXPECT_EQ(router.dicJoyStick.count(1), 0u) << "nothing free under the second finger";
    MoveTo(1, {900, 900});
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));
    Up(1);
    EXPECT_TRUE(stick.isActive()) << "lifting the second finger leaves the first one's binding";
    MoveTo(0, {300, 250});
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0, -1));
}

TEST_F(TouchTest, SwallowTouchDecidesWhetherTheControlBelowAlsoGetsTheFinger) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowing" : "passing through");
        auto& bottom = MakeControl("Bottom", true);
        auto& top = MakeControl("Top", swallow);  // made later: drawn over the bottom one
        // These plain controls are used with a router made by hand. The Tick lets it start before
        // the first touch, and clearing the log leaves only touch lines to compare.
        auto& router = *Make("Router").AddComponent<TouchManager>();
        Tick();
        log().Clear();

        Down(3, {500, 500});
        // The topmost control comes first. If it swallows the touch the search ends there;
        // otherwise the control below is bound to the same finger as well.
        std::vector<std::string> want = {"OnTouchBegan By Top"};
        if (!swallow) want.push_back("OnTouchBegan By Bottom");
        EXPECT_EQ(Infos(), want);
        EXPECT_TRUE(top.isActive());
        EXPECT_EQ(bottom.isActive(), !swallow);
        EXPECT_EQ(router.dicJoyStick.at(3).size(), swallow ? 1u : 2u);

        log().Clear();
        MoveTo(3, {520, 500});
        Up(3);
        want = {"OnTouchMove By Top"};
        if (!swallow) want.push_back("OnTouchMove By Bottom");
        want.push_back("OnTouchEnd By Top");
        if (!swallow) want.push_back("OnTouchEnd By Bottom");
        // Moves and lifts follow the binding made on touch down, in the same order, so a control
        // that was left out then gets no later event either.
        EXPECT_EQ(Infos(), want);
        EXPECT_FALSE(top.isActive());
        EXPECT_FALSE(bottom.isActive());
        EXPECT_TRUE(router.dicJoyStick.empty());

        // The second pass makes controls with the same names in the same place. Left alive, the
        // old ones would take touches and a second router would handle them too.
        engine::DestroyImmediate(&top.gameObject());
        engine::DestroyImmediate(&bottom.gameObject());
        engine::DestroyImmediate(&router.gameObject());
    }
}

TEST_F(TouchTest, RestingFingersAreIgnoredCancelledOnesLetGoAndGoneControlsAreSkipped) {
    // Neither control swallows, so one finger binds both. B is made later and lies on top, which
    // is why it is listed first below.
    auto& a = MakeControl("A", false);
    auto& b = MakeControl("B", false);
    auto& router = *Make("Router").AddComponent<TouchManager>();
    Tick();

    Down(0, {10, 10});
    log().Clear();
    // The router passes on no event for a resting finger but keeps its binding. A held stick still
    // fires its own move event each frame, as the drag test shows.
    Tick();  // resting
    EXPECT_TRUE(Infos().empty());
    EXPECT_TRUE(a.isActive());

    // A cancel (the system took the finger) ends the touch for its controls as a lift does.
    input().TouchCancel(0);
    Tick();
    EXPECT_EQ(Infos(), (std::vector<std::string>{"OnTouchEnd By B", "OnTouchEnd By A"}));
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(router.dicJoyStick.empty());

    // A bound control that is destroyed is skipped; the other still gets the finger.
    Down(2, {10, 10});
    ASSERT_EQ(router.dicJoyStick.at(2).size(), 2u);
    // The router's list for finger 2 still has the entry for B, so the lift has to check that a
    // control is alive before it calls it.
    engine::DestroyImmediate(&b.gameObject());
    log().Clear();
    Up(2);
    EXPECT_EQ(Infos(), std::vector<std::string>{"OnTouchEnd By A"});
    EXPECT_FALSE(a.isActive());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TouchTest, ACancelledFingerFreesItsStickForTheNextFinger) {
    auto& stick = MakeStick<MyJoyStick>("Left", {480, 540}, {960, 1080}, {200, 200});
    int ends = 0;
    MyJoyStick::OnJoystickMoveEnd->Add([&] { ++ends; });
    Settle();
    Down(0, {300, 300});
    MoveTo(0, {300, 400});
    ASSERT_EQ(MyJoyStick::GetMoveVec(), Vector2(0, 1));

    // Without a reset here the last direction, (0, 1), would stay published with no finger on the
    // screen.
    input().TouchCancel(0);
    Tick();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0)) << "no deflection is left behind";
    EXPECT_EQ(BaseAt(stick), Vector2(200, 200));
    EXPECT_EQ(KnobOffset(stick), Vector2(0));
    EXPECT_FALSE(stick.isActive());

    // A different finger id shows that the stick itself was freed, not just the router's entry for
    // finger 0. The drag from x = 600 to 500 gives (-1, 0).
    Down(1, {600, 600});
    MoveTo(1, {500, 600});
    EXPECT_EQ(BaseAt(stick), Vector2(600, 600)) << "a new finger takes the stick";
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(-1, 0));
}

TEST_F(TouchTest, SwitchedOffSticksMoveNothingAndPublishNoDirection) {
    auto& stick = MakeStick<MyJoyStick>("Left", {480, 540}, {960, 1080}, {200, 200});
    int events = 0;
    MyJoyStick::OnJoystickMoveStart->Add([&] { ++events; });
    MyJoyStick::OnJoystickMove->Add([&] { ++events; });
    MyJoyStick::OnJoystickMoveEnd->Add([&] { ++events; });
    Settle();
    // Held, then switched off mid-drag: the visuals freeze and the direction is forced to zero.
    Down(0, {300, 300});
    MoveTo(0, {300, 400});
    // The finger is 100 px above its landing point, so the frozen offset is (0, 100), clearly
    // different from the rest pose.
    Vector2 knob = KnobOffset(stick);
    // Drop the events of the normal start and drag, so that only those fired after the switch-off
    // are counted.
    events = 0;
    // The switch is shared by all sticks of this type. It is turned off while the finger is down,
    // so the stick must notice it in the middle of a drag.
    MyJoyStick::isEnable = false;
    Tick();
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));
    MoveTo(0, {500, 300});
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));
    EXPECT_EQ(KnobOffset(stick), knob);
    Up(0);
    EXPECT_EQ(BaseAt(stick), Vector2(300, 300)) << "the lift is not seen: the base stays";
    Down(1, {600, 600});
    MoveTo(1, {700, 600});
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));
    EXPECT_EQ(BaseAt(stick), Vector2(300, 300));
    EXPECT_EQ(events, 0);
}

TEST_F(TouchTest, AStickWithoutBaseOrKnobLogsAndStillPublishes) {
    engine::SceneObject* area;
    {
        engine::BuildScope scope;
        area = &MakeImage("Bare", canvas->transform(), {480, 540}, {960, 1080});
        area->AddComponent<MyJoyStick>();
    }
    Settle();
    // An ASSERT, because the next line reads the last log line and an empty log has none.
    ASSERT_EQ(Errors(), 1);
    EXPECT_NE(log().lines().back().text.find("MyJoyStick on 'Bare'"), std::string::npos);
    Down(0, {300, 300});
    MoveTo(0, {300, 310});
    // A 10 px drag already gives a full unit direction. It is worked out from the touch positions,
    // so it needs neither base nor knob.
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0, 1));
    Up(0);
    EXPECT_EQ(MyJoyStick::GetMoveVec(), Vector2(0));
    // Still the one error from the start: the drag and the lift must not log again.
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
