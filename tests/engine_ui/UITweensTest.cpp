/*
 * Starts tweens on live interface elements, steps frames, and reads the element's own property
 * back to compare it with the end value. The fixture puts one root canvas in place before each
 * test, and the tests build their elements under it. The last test destroys a tween's target
 * midway and checks that a second tween still finishes.
 */
#include "UITest.h"

using namespace engine;

namespace {

class UITweensTest : public ui_test::UITest {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UITest::SetUp();
        canvas = &MakeCanvas();
    }
};

TEST_F(UITweensTest, FadeAndColourReachTheirEndValues) {
    auto& text = *MakeRect("label", canvas->transform(), {0, 0, 100, 20}).AddComponent<Text>();
    text.color(Color(0.2f, 0.4f, 0.6f, 0));
    DOFade(text, 1, 0.5f);
    Ticks(5);
    float midway = text.color().a;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    Ticks(30);
    EXPECT_EQ(text.color(), Color(0.2f, 0.4f, 0.6f, 1));  // only the alpha moved

    auto& image = MakeImage("fill", canvas->transform(), {0, 0, 10, 10});
    DOColor(image, Color::red(), 0.2f);
    Ticks(20);
    EXPECT_EQ(image.color(), Color::red());
}

TEST_F(UITweensTest, AnchorPosMovesThePanelAndCanSnap) {
    auto& panel = MakeRect("panel", canvas->transform(), {0, 0, 800, 600});
    auto& rt = *panel.GetComponent<RectTransform>();
    // Zero duration lands within a single frame, and snapping rounds each axis to a whole unit:
    // 2720.4 becomes 2720 and 0.6 becomes 1.
    DOAnchorPos(rt, {2720.4f, 0.6f}, 0, true);
    Tick();
    EXPECT_EQ(rt.anchoredPosition(), Vector2(2720, 1));
    EXPECT_EQ(Vector2(panel.transform().position()), Vector2(2720, 1));
    DOAnchorPos(rt, {10.25f, 20.5f}, 0.1f);
    Ticks(10);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(10.25f, 20.5f));
}

TEST_F(UITweensTest, TweensDieQuietlyWithTheirElement) {
    auto& image = MakeImage("fading", canvas->transform(), {0, 0, 10, 10});
    TweenHandle fade = DOFade(image, 0, 1);
    auto& slider = *CreateUIObject("slider", &canvas->transform()).AddComponent<Slider>();
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    DOValue(slider, 1, 0.1f);
    Ticks(2);
    // The one-second fade is still running here, so its target vanishes under it.
    DestroyImmediate(image.gameObject());
    Ticks(10);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Errors(), 0);
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 1);
}

}  // namespace
