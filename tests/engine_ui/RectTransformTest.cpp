/*
 * Checks how anchors, pivot, size, offsets and scale combine into the pixels an element covers.
 * The tests set these properties on elements under a 1920 x 1080 canvas and compare the screen
 * rectangle, the local rectangle and the Transform's position with values worked out by hand. The
 * Transform and the rectangle describe the same placement, so a change to either one must show in
 * the other. Results are read straight after the setters; only the test that resizes an anchored
 * corner lets a frame pass first.
 */
#include <cmath>

#include "UITest.h"

using namespace engine;

namespace {

class RectTransformTest : public ui_test::UITest {};

// Compares with a small tolerance, because scaling and pivot arithmetic can leave rounding errors
// in the floats.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(RectTransformTest, RootCanvasSpansTheScreenWithItsPivotAtTheCentre) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = canvas.rectTransform();
    ExpectRect(rt.screenRect(), {0, 0, 1920, 1080});
    EXPECT_EQ(Vector2(canvas.transform().position()), Vector2(960, 540));
    // The local rectangle is measured from the pivot, so with the pivot at the centre its corner
    // is minus half the size.
    ExpectRect(rt.rect(), {-960, -540, 1920, 1080});
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetGiveTheScreenRectangle) {
    Canvas& canvas = MakeCanvas();
    struct Case {
        // Anchors are fractions of the parent and the pivot is a fraction of the element itself.
        // The anchored position runs from the anchor to the pivot, and the size delta is added to
        // the distance between the anchors.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect want;
    };
    const Case cases[] = {
        // Centred anchors: a plain size about the screen's centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600}, {560, 240, 800, 600}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 350}, {225, 75}, {847.5f, 852.5f, 225, 75}},
        // Lower-left corner with the pivot there.
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        // Upper-right corner, pivot at the element's upper-right: offsets go inward.
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 1010, 100, 50}},
        // Stretched across the screen, inset by the size delta.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
        // Stretched horizontally along the bottom edge.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 63}, {0, 75}, {0, 63, 1920, 75}},
    };
    // The second case worked through: the pivot lands at (960, 540 + 350) = (960, 890), and taking
    // off half of 225 x 75 gives the corner (847.5, 852.5). In the stretched case the width is
    // 1920 - 40 = 1880, which leaves 20 on each side.
    for (const Case& c : cases) {
        auto& obj = CreateUIObject("e", &canvas.transform());
        auto& rt = *obj.GetComponent<RectTransform>();
        rt.anchorMin(c.anchorMin);
        rt.anchorMax(c.anchorMax);
        rt.pivot(c.pivot);
        rt.sizeDelta(c.sizeDelta);
        rt.anchoredPosition(c.anchoredPosition);
        SCOPED_TRACE(testing::Message() << "want x=" << c.want.x << " y=" << c.want.y);
        ExpectRect(rt.screenRect(), c.want);
        // The Transform holds the pivot in screen pixels.
        Vector2 pivotPixel = c.want.position() + c.want.size() * c.pivot;
        EXPECT_NEAR(obj.transform().position().x, pivotPixel.x, 1e-3f);
        EXPECT_NEAR(obj.transform().position().y, pivotPixel.y, 1e-3f);
        EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, NestedRectanglesAndTransformScale) {
    Canvas& canvas = MakeCanvas();
    auto& panel = MakeRect("panel", canvas.transform(), {100, 100, 400, 200});
    auto& child = CreateUIObject("child", &panel.transform());
    auto& rt = *child.GetComponent<RectTransform>();
    rt.anchorMin({0, 0});
    rt.anchorMax({1, 1});
    rt.sizeDelta({-20, -20});  // 10 inside every edge
    ExpectRect(rt.screenRect(), {110, 110, 380, 180});
    // The Transform's scale shrinks the element about its pivot (its centre).
    child.transform().localScale({0.5f, 0.5f, 1});
    // The centre (300, 200) stays in place while 380 x 180 halves to 190 x 90, so the corner moves
    // to (300 - 95, 200 - 45).
    ExpectRect(rt.screenRect(), {205, 155, 190, 90});
}

TEST_F(RectTransformTest, SizeAndEdgeHelpers) {
    Canvas& canvas = MakeCanvas();
    auto& panel = MakeRect("panel", canvas.transform(), {0, 0, 800, 600});
    auto& button = CreateUIObject("button", &panel.transform());
    auto& rt = *button.GetComponent<RectTransform>();
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 63, 75);
    // Only the vertical axis was tied to an edge, so horizontally the button is still centred: 400
    // - 225 / 2 = 287.5.
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 225);
    ExpectRect(rt.screenRect(), {287.5f, 63, 225, 75});
    // Replaces the horizontal placement and leaves the vertical one alone: the left edge is 800 -
    // 10 - 100 = 690.
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 100);
    ExpectRect(rt.screenRect(), {690, 63, 100, 75});

    // Offsets move one corner and leave the other where it was.
    rt.offsetMin(rt.offsetMin() + Vector2(-50, 0));
    ExpectRect(rt.screenRect(), {640, 63, 150, 75});
    rt.offsetMax(rt.offsetMax() + Vector2(0, 25));
    ExpectRect(rt.screenRect(), {640, 63, 150, 100});

    // A stretched element takes its size from the parent.
    rt.anchorMin({0, 0});
    rt.anchorMax({1, 1});
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
    EXPECT_FLOAT_EQ(rt.rect().height, 300);
    // Between anchors at 0 and 1 the parent already gives 600, so a height of 300 needs a size
    // delta of 300 - 600 = -300.
    EXPECT_FLOAT_EQ(rt.sizeDelta().y, -300);
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyMovesTheRectangle) {
    Canvas& canvas = MakeCanvas();
    auto& knob = MakeRect("knob", canvas.transform(), {100, 100, 50, 50});
    auto& rt = *knob.GetComponent<RectTransform>();
    // MakeRect puts the pivot at the lower-left corner, so the position equals the corner of the
    // rectangle.
    Vector3 rest = knob.transform().position();
    EXPECT_EQ(rest, Vector3(100, 100, 0));

    knob.transform().position(rest + Vector3(40, -30, 0));
    // The anchored position is brought in line with the new Transform position: (100 + 40, 100 -
    // 30).
    EXPECT_EQ(rt.anchoredPosition(), Vector2(140, 70));
    ExpectRect(rt.screenRect(), {140, 70, 50, 50});

    // Re-parenting keeps the world position and re-expresses it in the new parent.
    auto& other = MakeRect("other", canvas.transform(), {1000, 500, 300, 300});
    knob.transform().SetParent(&other.transform(), true);
    ExpectRect(rt.screenRect(), {140, 70, 50, 50});
    // The same place measured from the new parent's corner: 140 - 1000 = -860 and 70 - 500 = -430.
    EXPECT_EQ(rt.anchoredPosition(), Vector2(-860, -430));
}

TEST_F(RectTransformTest, AnObjectPlacedBeforeItGetsItsRectangleKeepsItsPlace) {
    Canvas& canvas = MakeCanvas();
    auto& obj = SceneObject::Create("late", &canvas.transform());
    obj.transform().position({300, 200, 0});
    // The object gets its rectangle only now, after it was placed. The offset has to be worked out
    // from the existing position, measured from the canvas centre, or the object would jump.
    auto& rt = RectTransform::Of(obj);
    EXPECT_EQ(Vector2(obj.transform().position()), Vector2(300, 200));
    EXPECT_EQ(rt.anchoredPosition(), Vector2(300 - 960, 200 - 540));
}

TEST_F(RectTransformTest, ScreenResizeMovesAnchoredElementsByTheNextFrame) {
    Canvas& canvas = MakeCanvas();
    auto& corner = CreateUIObject("corner", &canvas.transform());
    auto& rt = *corner.GetComponent<RectTransform>();
    rt.anchorMin({1, 1});
    rt.anchorMax({1, 1});
    rt.pivot({1, 1});
    rt.sizeDelta({100, 50});
    // Anchor and pivot are both the upper-right corner and the offset is zero, so the Transform
    // sits exactly on the screen's corner.
    EXPECT_EQ(Vector2(corner.transform().position()), Vector2(1920, 1080));

    Screen::SetResolution(1280, 720);
    Tick();
    EXPECT_EQ(Vector2(corner.transform().position()), Vector2(1280, 720));
    // The size stays 100 x 50 and hangs from the new corner: 1280 - 100 = 1180 and 720 - 50 = 670.
    ExpectRect(rt.screenRect(), {1180, 670, 100, 50});
    EXPECT_EQ(rt.anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, CanvasScalerFitsTheReferenceResolution) {
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        // Weighs the two ratios: 0 follows the width, 1 follows the height.
        float match;
        float wantScale;
    };
    // Against 1280 x 720, a 2560 x 1080 screen has a width ratio of 2 and a height ratio of 1.5.
    // Expand takes the smaller one, Shrink the larger.
    const Case cases[] = {
        {1920, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1.5f},
        {2560, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2.0f},
        {2560, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
        // Halfway between 2 and 1.5 in log space: the geometric mean.
        {2560, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(3.0f)},
        {2560, 1080, CanvasScaler::ScreenMatchMode::Expand, 0, 1.5f},
        {2560, 1080, CanvasScaler::ScreenMatchMode::Shrink, 0, 2.0f},
    };
    Canvas& canvas = MakeCanvas();
    auto& scaler = *canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.referenceResolution({1280, 720});
    auto& panel = CreateUIObject("panel", &canvas.transform());
    auto& rt = *panel.GetComponent<RectTransform>();
    rt.sizeDelta({100, 100});
    // The cases share one canvas and scaler, so each sets the resolution, the mode and the match
    // value and depends on nothing left by the case before.
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        scaler.screenMatchMode(c.mode);
        scaler.matchWidthOrHeight(c.match);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.wantScale, 1e-4f);
        // The canvas measures the screen in canvas units; its elements cover scaled pixels.
        EXPECT_NEAR(canvas.rectTransform().rect().width, c.w / c.wantScale, 1e-2f);
        Rect r = rt.screenRect();
        EXPECT_NEAR(r.width, 100 * c.wantScale, 1e-2f);
        // The panel is anchored to the centre, so scaling must not shift it off the middle of the
        // screen.
        EXPECT_NEAR(r.center().x, c.w * 0.5f, 1e-2f);
    }
}

}  // namespace
