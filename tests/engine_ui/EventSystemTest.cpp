/*
 * Checks how simulated touch and mouse input turns into enter, down, drag, up, click and exit
 * calls on UI objects. A test places images on a canvas, adds recorders that append event names to
 * a trace, feeds in input and compares the trace, so the order of events matters as much as their
 * presence. The PointerTest cases run once for a finger and once for the mouse. The fixture's own
 * TouchDown, MouseMove and similar helpers advance a frame, while calls made on input() wait for
 * an explicit Tick, which lets several changes fall into one frame.
 */
#include <ostream>
#include <stdexcept>

#include "UITest.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

/// Asks in Update what the frame's press went to, as the game's buttons do.
class SelectionProbe : public Behaviour {
    ENGINE_TYPE(SelectionProbe)
public:
    // One entry for each press, with an empty string when nothing was selected at that moment.
    std::vector<std::string> seen;
    void Update() override {
        // Passes on the frame in which the mouse button or the first touch goes down and returns
        // on the others, so holding a press adds no entries.
        if (!Input::GetMouseButtonDown(0) &&
            !(Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began))
            return;
        // Read during the same frame as the press, so the selection must already be up to date
        // when Update runs.
        SceneObject* selected = EventSystem::current()->currentSelectedGameObject();
        seen.push_back(selected ? selected->name() : "");
    }
};

class Thrower : public Behaviour, public IPointerDownHandler {
    ENGINE_TYPE(Thrower)
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

class EventSystemTest : public ui_test::UITest {
protected:
    // Filled by SetUp, so it is set by the time a test body runs.
    Canvas* canvas = nullptr;
    void SetUp() override {
        UITest::SetUp();
        canvas = &MakeCanvas();
    }
};

// Pointer kinds, so each behaviour is checked for a finger and for the mouse.
struct PointerKind {
    const char* name;
    // The sign picks the device: 0 and above is a finger, -1 is the mouse. The same number appears
    // in the recorded events.
    int id;
};
// Finger 3 rather than 0 makes an event that carries a wrong default id visible in the trace.
const PointerKind kPointers[] = {{"touch", 3}, {"mouse", -1}};
// GoogleTest finds this overload by argument lookup and prints the name in failure messages
// instead of the raw bytes.
void PrintTo(const PointerKind& k, std::ostream* os) { *os << k.name; }

class PointerTest : public EventSystemTest, public testing::WithParamInterface<PointerKind> {
protected:
    void Down(Vector2 p) { GetParam().id >= 0 ? TouchDown(GetParam().id, p) : MouseDown(p); }
    void MoveTo(Vector2 p) { GetParam().id >= 0 ? TouchMove(GetParam().id, p) : MouseMove(p); }
    void Up() { GetParam().id >= 0 ? TouchUp(GetParam().id) : MouseUp(); }
    // Builds the suffix the recorders put after an event name, such as "(3)" or "(-1)".
    std::string Id() const { return "(" + std::to_string(GetParam().id) + ")"; }
    /// A lifted finger leaves what it was over; the mouse stays.
    Names WithLift(Names names, const std::string& over) const {
        if (GetParam().id >= 0) names.push_back(over + ".Exit" + Id());
        return names;
    }
};

TEST_P(PointerTest, PressAndReleaseOnTheSameObjectIsAClick) {
    auto& a = MakeImage("a", canvas->transform(), {0, 0, 100, 100});
    AddRecorder(a.gameObject());
    Down({50, 50});
    Up();
    // The click comes after the release, and for a finger the exit comes last.
    EXPECT_EQ(trace, WithLift({"a.Enter" + Id(), "a.Down" + Id(), "a.Up" + Id(), "a.Click" + Id()}, "a"));
}

TEST_P(PointerTest, PressAndDragAwayIsNoClick) {
    std::vector<std::string> relayTrace;
    auto& a = MakeImage("a", canvas->transform(), {0, 0, 100, 100});
    auto& b = MakeImage("b", canvas->transform(), {300, 0, 100, 100});
    // These recorders take part in presses only, so the traces below hold no enter, exit or drag
    // events.
    for (auto* obj : {&a.gameObject(), &b.gameObject()})
        obj->AddComponent<ui_test::PressRecorder>()->trace = &relayTrace;
    Down({50, 50});
    MoveTo({350, 50});
    Up();
    // The release goes to the pressed object, wherever it happens; nobody clicks.
    EXPECT_EQ(relayTrace, (Names{"a.Down" + Id(), "a.Up" + Id()}));

    // Moving away and back before the release still clicks.
    relayTrace.clear();
    Down({50, 50});
    MoveTo({350, 50});
    MoveTo({60, 40});
    Up();
    EXPECT_EQ(relayTrace, (Names{"a.Down" + Id(), "a.Up" + Id(), "a.Click" + Id()}));
}

TEST_P(PointerTest, DragStartsPastTheThresholdAndCarriesPositions) {
    auto& pad = MakeImage("pad", canvas->transform(), {0, 0, 500, 500});
    auto& rec = AddRecorder(pad.gameObject());
    Down({100, 100});
    MoveTo({105, 100});  // within the 10 pixel threshold
    MoveTo({120, 100});
    MoveTo({120, 130});
    Up();
    // The 5 pixel move leaves no event. The move to 20 pixels gives BeginDrag and the first Drag
    // together. The release is still over the pad, so a click follows in spite of the drag, and
    // EndDrag comes after it.
    EXPECT_EQ(trace, WithLift({"pad.Enter" + Id(), "pad.Down" + Id(), "pad.BeginDrag" + Id(), "pad.Drag" + Id(),
                               "pad.Drag" + Id(), "pad.Up" + Id(), "pad.Click" + Id(), "pad.EndDrag" + Id()},
                              "pad"));
    // Positions are stored one per event, so the index follows the trace: 0 Enter, 1 Down, 2
    // BeginDrag, 3 and 4 the two Drags.
    ASSERT_GE(rec.positions.size(), 5u);
    EXPECT_EQ(rec.positions[1], Vector2(100, 100));  // down
    EXPECT_EQ(rec.positions[3], Vector2(120, 100));  // first drag
    EXPECT_EQ(rec.positions[4], Vector2(120, 130));
    const PointerEventData* data = events().GetPointerEventData(GetParam().id);
    ASSERT_NE(data, nullptr);
    // The press position stays at the first contact and does not move with the drag.
    EXPECT_EQ(data->pressPosition, Vector2(100, 100));
}

TEST_P(PointerTest, EventsReachTheNearestHandlerUpTheHierarchy) {
    std::vector<std::string> relayTrace;
    // The panel has no graphic, so it cannot be hit itself. Events reach it only by climbing up
    // from a child.
    auto& panel = MakeRect("panel", canvas->transform(), {0, 0, 400, 400});
    panel.AddComponent<ui_test::PressRecorder>()->trace = &relayTrace;
    auto& button = MakeImage("Button_Space", panel.transform(), {10, 10, 100, 100});
    auto* standard = button.gameObject().AddComponent<Button>();
    MakeImage("Text", button.transform(), {0, 0, 100, 100});  // the label is hit first

    // The button's own behaviour takes the press: the panel hears nothing.
    int clicks = 0;
    standard->onClick.Add([&] { ++clicks; });
    Down({50, 50});
    Up();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(relayTrace.empty());

    // Without it the press, release and click reach the panel.
    DestroyImmediate(standard);
    Down({50, 50});
    Up();
    EXPECT_EQ(relayTrace, (Names{"panel.Down" + Id(), "panel.Up" + Id(), "panel.Click" + Id()}));
    EXPECT_EQ(clicks, 1);
}

TEST_P(PointerTest, TheSelectedObjectIsTheSelectablePressedLast) {
    auto& probe = *Make("probe").AddComponent<SelectionProbe>();
    auto& e = MakeImage("Button_E", canvas->transform(), {0, 0, 100, 100});
    e.gameObject().AddComponent<Button>();
    MakeImage("Label", e.transform(), {0, 0, 100, 100});
    auto& f = MakeImage("Button_F", canvas->transform(), {200, 0, 100, 100});
    auto& fButton = *f.gameObject().AddComponent<Button>();
    MakeImage("lookPad", canvas->transform(), {500, 0, 500, 500});

    // The label has no Button, so the selection climbs to its parent, just as the press does.
    Down({50, 50});  // on the label, inside Button_E
    Up();
    EXPECT_EQ(events().currentSelectedGameObject(), &e.gameObject());
    Down({250, 50});
    Up();
    Down({600, 100});  // a graphic that is no selectable
    Up();
    Down({1500, 900});  // empty space
    Up();
    // A button that is not interactable still blocks the point but cannot be selected, so pressing
    // it leaves the selection empty.
    fButton.interactable(false);
    Down({250, 50});
    Up();
    // Each press is seen by Update in its own frame.
    EXPECT_EQ(probe.seen, (Names{"Button_E", "Button_F", "", "", ""}));
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

// The generator names the runs after the pointer, so a failure ends in "/touch" or "/mouse"
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Pointers, PointerTest, testing::ValuesIn(kPointers),
                         [](const testing::TestParamInfo<PointerKind>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, FingersAreSeparatePointers) {
    auto& left = MakeImage("left", canvas->transform(), {0, 0, 500, 500});
    auto& right = MakeImage("right", canvas->transform(), {1000, 0, 500, 500});
    AddRecorder(left.gameObject());
    AddRecorder(right.gameObject());
    // Both touches are queued before one Tick, so they begin in the same frame. The trace shows
    // them handled finger by finger: left's events come first, then right's.
    input().TouchDown(0, {100, 100});
    input().TouchDown(1, {1100, 100});
    Tick();
    input().TouchMove(0, {150, 100});
    input().TouchMove(1, {1100, 160});
    Tick();
    TouchUp(0);
    // Finger 1 is already dragging, so this move adds a plain Drag with no second BeginDrag.
    TouchMove(1, {1100, 200});
    TouchUp(1);
    EXPECT_EQ(trace, (Names{"left.Enter(0)", "left.Down(0)", "right.Enter(1)", "right.Down(1)", "left.BeginDrag(0)",
                            "left.Drag(0)", "right.BeginDrag(1)", "right.Drag(1)", "left.Up(0)", "left.Click(0)",
                            "left.EndDrag(0)", "left.Exit(0)", "right.Drag(1)", "right.Up(1)", "right.Click(1)",
                            "right.EndDrag(1)", "right.Exit(1)"}));
}

TEST_F(EventSystemTest, ACancelledTouchLetsGoWithoutClicking) {
    auto& a = MakeImage("a", canvas->transform(), {0, 0, 100, 100});
    auto* relay = a.gameObject().AddComponent<ui_test::PressRecorder>();
    relay->trace = &trace;
    TouchDown(0, {50, 50});
    input().TouchCancel(0);
    Tick();
    // The pressed object still gets its release, so it does not stay held down, but no click
    // follows although the finger never left it.
    EXPECT_EQ(trace, (Names{"a.Down(0)", "a.Up(0)"}));
}

TEST_F(EventSystemTest, MouseHoverEntersAndExitsAlongTheHierarchy) {
    auto& panel = MakeImage("panel", canvas->transform(), {0, 0, 400, 400});
    auto& child = MakeImage("child", panel.transform(), {0, 0, 100, 100});
    auto& other = MakeImage("other", canvas->transform(), {1000, 0, 100, 100});
    AddRecorder(panel.gameObject());
    AddRecorder(child.gameObject());
    AddRecorder(other.gameObject());
    Tick();  // a mouse that has not moved hovers over nothing
    EXPECT_TRUE(trace.empty());
    MouseMove({300, 300});
    MouseMove({50, 50});
    MouseMove({300, 300});
    MouseMove({1050, 50});
    // Moving from the panel onto its child does not leave the panel, since the child belongs to
    // it: only the child enters and later exits. Leaving for an unrelated object exits the panel
    // before the other one enters.
    EXPECT_EQ(trace,
              (Names{"panel.Enter(-1)", "child.Enter(-1)", "child.Exit(-1)", "panel.Exit(-1)", "other.Enter(-1)"}));
    EXPECT_TRUE(events().IsPointerOverGameObject(-1));
    MouseMove({1500, 900});
    EXPECT_FALSE(events().IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, TouchesTakeOverFromAMouseReportingTheSamePress) {
    auto& a = MakeImage("a", canvas->transform(), {0, 0, 100, 100});
    auto& button = *a.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    // A desktop back end that reports one click as both a finger and the mouse.
    input().MouseMove({50, 50});
    input().MouseButton(0, true);
    input().TouchDown(0, {50, 50});
    Tick();
    input().MouseButton(0, false);
    input().TouchUp(0);
    Tick();
    // Two clicks here would mean that the finger and the mouse had each been handled as a press of
    // their own.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ABrokenHandlerIsLoggedAndTheOthersStillRun) {
    auto& a = MakeImage("a", canvas->transform(), {0, 0, 100, 100});
    // Sits on the same object as the recorder and is added first, so the recorder's Down shows
    // that the exception did not cut the remaining handlers short.
    a.gameObject().AddComponent<Thrower>();
    auto* relay = a.gameObject().AddComponent<ui_test::PressRecorder>();
    relay->trace = &trace;
    TouchDown(0, {50, 50});
    TouchUp(0);
    EXPECT_EQ(trace, (Names{"a.Down(0)", "a.Up(0)", "a.Click(0)"}));
    EXPECT_TRUE(log().Contains("broken handler", LogType::Error));
}

TEST_F(EventSystemTest, AnObjectDestroyedWhilePressedEndsQuietly) {
    auto& a = MakeImage("a", canvas->transform(), {0, 0, 100, 100});
    AddRecorder(a.gameObject());
    TouchDown(0, {50, 50});
    DestroyImmediate(a.gameObject());
    TouchMove(0, {80, 80});
    TouchUp(0);
    // Once the object is gone its move, release and exit have nowhere to go, so the trace stops
    // after the press.
    EXPECT_EQ(trace, (Names{"a.Enter(0)", "a.Down(0)"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(EventSystemTest, DisabledHandlersAreSkippedForTheNextOneUp) {
    auto& panel = MakeImage("panel", canvas->transform(), {0, 0, 400, 400});
    auto& child = MakeImage("child", panel.transform(), {0, 0, 100, 100});
    panel.gameObject().AddComponent<ui_test::PressRecorder>()->trace = &trace;
    auto* childRelay = child.gameObject().AddComponent<ui_test::PressRecorder>();
    childRelay->trace = &trace;
    // The child's image is still what gets hit. Only its handler is switched off, so the search
    // goes on to the parent.
    childRelay->enabled(false);
    TouchDown(0, {50, 50});
    TouchUp(0);
    EXPECT_EQ(trace, (Names{"panel.Down(0)", "panel.Up(0)", "panel.Click(0)"}));
}

TEST_F(EventSystemTest, DoubleClicksCountWithinTheDoubleClickTime) {
    auto& a = MakeImage("a", canvas->transform(), {0, 0, 100, 100});
    a.gameObject().AddComponent<Button>();
    for (int i = 0; i < 2; ++i) {
        TouchDown(0, {50, 50});
        TouchUp(0);
    }
    // The count goes up with the second press because it follows the first closely at the same
    // spot.
    EXPECT_EQ(events().GetPointerEventData(0)->clickCount, 2);
    // Twenty idle frames outlast the double-click time, so the next press starts again at 1. The
    // count is set on the press and can be read before the release.
    Ticks(20);
    TouchDown(0, {50, 50});
    EXPECT_EQ(events().GetPointerEventData(0)->clickCount, 1);
}

}  // namespace
