/*
 * Drives sliders, toggles, buttons and text from code and through simulated touches and mouse
 * input, then checks value, visuals and callbacks. The fixture makes one root canvas per test, and
 * widgets are laid out on it in screen units, so pointer positions can be worked out from the
 * rectangles. Each pointer helper runs a frame after its input, which is why results are read
 * straight after it. Callbacks append to a local list or counter, so comparing the whole list also
 * catches a surplus notification.
 */
#include <cmath>
#include <limits>

#include "UITest.h"

using namespace engine;

namespace {

class WidgetsTest : public ui_test::UITest {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UITest::SetUp();
        canvas = &MakeCanvas();
    }
    /// A slider track from x = 100 to 1100 at y 100..120, with a fill and a handle.
    Slider& MakeSlider() {
        auto& obj = MakeRect("slider", canvas->transform(), {100, 100, 1000, 20});
        // The image makes the track a ray-cast target; without it a press on the track would have
        // nothing to hit.
        obj.AddComponent<Image>();
        auto& slider = *obj.AddComponent<Slider>();
        auto& fill = CreateUIObject("Fill", &obj.transform());
        // The fill lies over the track, so it is taken out of ray casts to leave the hits to the
        // track's image.
        fill.AddComponent<Image>()->raycastTarget(false);
        auto& handle = MakeRect("Handle", obj.transform(), {0, 0, 20, 20});
        handle.GetComponent<RectTransform>()->pivot({0.5f, 0.5f});  // centred on the value
        slider.fillRect(fill.GetComponent<RectTransform>());
        slider.handleRect(handle.GetComponent<RectTransform>());
        return slider;
    }
};

TEST_F(WidgetsTest, SliderValueStaysWithinItsBounds) {
    struct Case {
        float min, max;
        bool whole;
        float in, want;
    };
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f}, {0, 1, false, 1.3f, 1}, {0, 1, false, -2, 0},
        {0, 10, true, 6.4f, 6},    {0, 10, true, 6.5f, 6}, {0, 10, true, 7.5f, 8},  // whole numbers round ties to even
        {-80, 0, false, -40, -40}, {5, -5, false, 9, 5},  // bounds given the wrong way round still bound it
        {2, 2, false, 7, 2},
    };
    for (const Case& c : cases) {
        // A new slider for each case, with the bounds and rounding set before the value, so that
        // the value is judged by the case's own range and not by limits left from another.
        auto& slider = *CreateUIObject("s", &canvas->transform()).AddComponent<Slider>();
        slider.minValue(c.min);
        slider.maxValue(c.max);
        slider.wholeNumbers(c.whole);
        slider.value(c.in);
        EXPECT_FLOAT_EQ(slider.value(), c.want) << c.min << ".." << c.max << " given " << c.in;
    }
}

TEST_F(WidgetsTest, SliderNotifiesOnlyRealChanges) {
    Slider& slider = MakeSlider();
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    slider.value(0.5f);
    slider.value(0.5f);  // same value
    slider.value(1.3f);  // clamped to 1
    slider.value(2);     // still 1
    // Moves the value to 0.2 without adding to the list, so the later change to 0.1 is measured
    // from there.
    slider.SetValueWithoutNotify(0.2f);
    slider.maxValue(10);    // 0.2 still fits
    slider.maxValue(0.1f);  // the value is pulled in, and that is a change
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1, 0.1f}));

    // NaN can't be clamped into a range, so the setter refuses it: the old 0.1 stays and an error
    // names the slider.
    slider.value(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 0.1f);
    EXPECT_TRUE(log().Contains("Slider on slider", LogType::Error));
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndShowsItsValue) {
    Slider& slider = MakeSlider();
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    TouchDown(0, {350, 110});  // a quarter along: no drag threshold for sliders
    // The track starts at 100 and is 1000 long, so x = 602 gives (602 - 100) / 1000 = 0.502.
    TouchMove(0, {602, 110});
    // The press keeps hold of the pointer after it leaves the track; the value follows x alone and
    // stops at 1.
    TouchMove(0, {1500, 300});  // past the end, and off the track
    TouchUp(0);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 0.25f, 1e-5f);
    EXPECT_NEAR(changes[1], 0.502f, 1e-5f);
    EXPECT_FLOAT_EQ(changes[2], 1);
    EXPECT_EQ(events().currentSelectedGameObject(), &slider.gameObject());

    slider.value(0.25f);
    // The fill shows the value through its anchors, from 0 to 0.25 of the track, and the centred
    // handle sits at 100 + 0.25 * 1000 = 350.
    EXPECT_FLOAT_EQ(slider.fillRect()->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(slider.fillRect()->anchorMin().x, 0);
    EXPECT_NEAR(slider.handleRect()->screenRect().center().x, 350, 1e-3f);

    // Reversing the direction mirrors the visuals without a new value: the fill now starts at 1 -
    // 0.25 = 0.75 and the handle moves to 850.
    slider.direction(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(slider.fillRect()->anchorMin().x, 0.75f);
    EXPECT_NEAR(slider.handleRect()->screenRect().center().x, 850, 1e-3f);

    // Whole numbers from the pointer; nothing while not interactable.
    slider.direction(Slider::Direction::LeftToRight);
    slider.maxValue(10);
    slider.wholeNumbers(true);
    // Emptied after the switch to whole numbers, because 0.25 isn't whole and rounding it may
    // itself be reported.
    changes.clear();
    // 0.34 of the way along a 0..10 range is 3.4, which rounds to 3.
    TouchDown(0, {100 + 1000 * 0.34f, 110});
    TouchUp(0);
    slider.interactable(false);
    TouchDown(0, {900, 110});
    TouchUp(0);
    EXPECT_EQ(changes, (std::vector<float>{3}));
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndReportsChanges) {
    auto& img = MakeImage("toggle", canvas->transform(), {0, 0, 100, 100});
    auto& toggle = *img.gameObject().AddComponent<Toggle>();
    auto& check = MakeImage("Checkmark", img.transform(), {10, 10, 80, 80});
    // The checkmark covers the middle of the toggle, where the touches land, so it must not take
    // the hit itself.
    check.raycastTarget(false);
    // Handing over the graphic brings it into line with the current state at once: the toggle is
    // off, so the image is disabled.
    toggle.graphic(&check);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());

    std::vector<bool> changes;
    toggle.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    TouchDown(0, {50, 50});
    TouchUp(0);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    TouchDown(0, {50, 50});
    TouchMove(0, {500, 500});  // dragged off: no click, no change
    TouchUp(0);
    toggle.isOn(true);  // no change
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.enabled());
    toggle.isOn(true);
    toggle.interactable(false);
    TouchDown(0, {50, 50});
    TouchUp(0);
    // One entry from the first click and one from isOn(true) after the silent reset; that reset
    // left no false between them.
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractable) {
    auto& img = MakeImage("button", canvas->transform(), {0, 0, 100, 100});
    auto& button = *img.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    MouseDown({50, 50});
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Pressed);
    MouseUp();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Selected);
    // No target graphic was assigned; the button took the image on its own object.
    EXPECT_EQ(button.targetGraphic(), &img);

    // The right button presses but does not click.
    input().MouseButton(1, true);
    Tick();
    input().MouseButton(1, false);
    Tick();
    EXPECT_EQ(clicks, 1);

    button.interactable(false);
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Disabled);
    MouseDown({50, 50});
    MouseUp();
    // A press from code obeys the same rule as the pointer and is ignored while the button is
    // disabled.
    button.Press();
    EXPECT_EQ(clicks, 1);
    button.interactable(true);
    button.Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, TextWrapsAndTruncatesToItsRectangle) {
    struct Case {
        const char* text;
        float width, height;
        HorizontalWrapMode h;
        VerticalWrapMode v;
        std::vector<std::string> want;
    };
    // Font size 20: 10 units a Latin character, 20 an East Asian one, 20 a line.
    const Case cases[] = {
        {"hello world", 60, 100, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"hello", "world"}},
        {"hello world", 200, 100, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"hello world"}},
        {"abcdefghij", 40, 100, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"abcd", "efgh", "ij"}},
        {"记得修改一下这个的尺寸",
         100,
         100,
         HorizontalWrapMode::Wrap,
         VerticalWrapMode::Truncate,
         {"记得修改一", "下这个的尺", "寸"}},
        {"好的 ok", 50, 100, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"好的", "ok"}},
        {"abcdefghij", 40, 100, HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, {"abcdefghij"}},
        {"a\nb\nc", 40, 45, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {"a", "b"}},
        {"a\nb\nc", 40, 45, HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, {"a", "b", "c"}},
        {"tall", 100, 10, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {}},
    };
    for (const Case& c : cases) {
        auto& text = *MakeRect("t", canvas->transform(), {0, 0, c.width, c.height}).AddComponent<Text>();
        text.fontSize(20);
        text.text(c.text);
        text.horizontalOverflow(c.h);
        text.verticalOverflow(c.v);
        // Wrapping breaks at a space where it can and inside a word where it must. Truncation
        // keeps whole lines only: at height 45 two lines of 20 fit and a third would need 60,
        // while height 10 has room for none.
        EXPECT_EQ(text.GetLines(), c.want) << c.text << " in " << c.width << " x " << c.height;
    }
    auto& text = *MakeRect("t", canvas->transform(), {0, 0, 60, 20}).AddComponent<Text>();
    text.fontSize(20);
    text.text("hello world");
    // The preferred width ignores wrapping: 11 characters * 10 = 110. The preferred height uses
    // the real width of 60, where the text takes two lines, so it is 40 even though the rectangle
    // is 20 high.
    EXPECT_FLOAT_EQ(text.preferredWidth(), 110);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 40);
}

}  // namespace
