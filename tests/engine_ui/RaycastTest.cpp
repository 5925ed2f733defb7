/*
 * Checks which UI elements lie under a screen point and in what order they are reported, topmost
 * first. Each test lays out canvases and rectangles and compares the names HitNames returns for a
 * chosen pixel. Canvas sorting order decides first, then drawing order, where children lie over
 * their parents and later siblings over earlier ones. Several tests change a canvas or an element
 * and query again without a frame in between, so a hit test must see the current state.
 */
#include "UITest.h"

using namespace engine;

namespace {

class RaycastTest : public ui_test::UITest {};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, TopmostFirstBySortingOrderThenDrawingOrder) {
    Canvas& low = MakeCanvas("low", 0);
    Canvas& high = MakeCanvas("high", 5);
    auto& panel = MakeImage("panel", low.transform(), {0, 0, 500, 500});
    MakeImage("first", panel.transform(), {0, 0, 200, 200});
    auto& second = MakeImage("second", panel.transform(), {100, 100, 200, 200});
    MakeImage("label", second.transform(), {50, 50, 50, 50});
    MakeImage("later", low.transform(), {150, 150, 10, 10});  // a later root child: over all of panel
    MakeImage("overlay", high.transform(), {0, 0, 1920, 1080});

    // The label starts at 100 + 50 = 150 on both axes, so (155, 155) lies inside it, inside the 10
    // pixel "later" and inside both overlapping siblings.
    EXPECT_EQ(HitNames({155, 155}), (Names{"overlay", "later", "label", "second", "first", "panel"}));
    EXPECT_EQ(HitNames({50, 50}), (Names{"overlay", "first", "panel"}));
    // "first" ends at 200 and is missed here, while "second" spans 100 to 300.
    EXPECT_EQ(HitNames({250, 250}), (Names{"overlay", "second", "panel"}));

    // Sorting order decides over creation order, both ways.
    high.sortingOrder(-1);
    EXPECT_EQ(HitNames({50, 50}), (Names{"first", "panel", "overlay"}));

    // Results carry their place and the hit point.
    auto hits = events().RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 3u);
    // The index is the place in the sorted result, counted from 0.
    EXPECT_EQ(hits[1].index, 1);
    EXPECT_EQ(hits[1].screenPosition, Vector2(50, 50));
    EXPECT_EQ(hits[2].sortingOrder, -1);
    EXPECT_EQ(hits[0].graphic.Get(), hits[0].gameObject->GetComponent<Image>());
}

TEST_F(RaycastTest, EqualSortingOrdersPutTheLaterCanvasOnTop) {
    Canvas& a = MakeCanvas("a", 3);
    Canvas& b = MakeCanvas("b", 3);
    // B's image is made before A's, so B coming out on top follows from the order of the canvases,
    // not of the images.
    MakeImage("onB", b.transform(), {0, 0, 100, 100});
    MakeImage("onA", a.transform(), {0, 0, 100, 100});
    EXPECT_EQ(HitNames({10, 10}), (Names{"onB", "onA"}));
}

TEST_F(RaycastTest, OnlyLiveRaycastTargetsOnEnabledCanvasesAreHit) {
    Canvas& canvas = MakeCanvas();
    auto& clear = MakeImage("clear", canvas.transform(), {0, 0, 100, 100});
    clear.color(Color::clear());  // invisible, still a target
    auto& ignored = MakeImage("ignored", canvas.transform(), {0, 0, 100, 100});
    ignored.raycastTarget(false);
    auto& disabled = MakeImage("disabled", canvas.transform(), {0, 0, 100, 100});
    disabled.enabled(false);
    auto& hidden = MakeImage("hidden", canvas.transform(), {0, 0, 100, 100});
    hidden.gameObject().SetActive(false);
    MakeRect("bare", canvas.transform(), {0, 0, 100, 100});  // no graphic
    auto& outside = SceneObject::Create("outside");
    outside.AddComponent<Image>();  // not under any canvas

    // Six of the elements cover this point, and each of the others fails for a different reason:
    // not a target, disabled, inactive, without a graphic. Zero alpha alone does not take an
    // element out.
    EXPECT_EQ(HitNames({50, 50}), (Names{"clear"}));
    // Edges: the lower-left edge belongs to the rectangle, the upper-right one does not.
    EXPECT_EQ(HitNames({0, 0}), (Names{"clear"}));
    EXPECT_TRUE(HitNames({100, 50}).empty());

    canvas.enabled(false);
    EXPECT_TRUE(HitNames({50, 50}).empty());
    canvas.enabled(true);
    DestroyImmediate(clear.gameObject());
    EXPECT_TRUE(HitNames({50, 50}).empty());
}

TEST_F(RaycastTest, NestedCanvasesSortByTheirOwnOrderOnlyWhenOverriding) {
    Canvas& root = MakeCanvas("root", 0);
    auto& nestedObj = MakeRect("nested", root.transform(), {0, 0, 1920, 1080});
    auto& nested = *nestedObj.AddComponent<Canvas>();
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(nested.rootCanvas(), &root);
    MakeImage("inNested", nestedObj.transform(), {0, 0, 100, 100});
    MakeImage("afterNested", root.transform(), {0, 0, 100, 100});
    Canvas& other = MakeCanvas("other", 2);
    MakeImage("onOther", other.transform(), {0, 0, 100, 100});

    // Without an override the nested canvas sorts as part of its root, so the sibling drawn after
    // it covers its content, and the other canvas with order 2 covers both.
    EXPECT_EQ(HitNames({10, 10}), (Names{"onOther", "afterNested", "inNested"}));
    nested.overrideSorting(true);
    // The nested order 10 now competes with the other canvases directly and beats both 2 and 0.
    nested.sortingOrder(10);
    EXPECT_EQ(HitNames({10, 10}), (Names{"inNested", "onOther", "afterNested"}));
    nested.enabled(false);  // a switched-off canvas hides its elements
    EXPECT_EQ(HitNames({10, 10}), (Names{"onOther", "afterNested"}));
}

TEST_F(RaycastTest, HitsFollowScaleAndTheCanvasScaler) {
    Canvas& canvas = MakeCanvas();
    auto& scaler = *canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.referenceResolution({960, 540});  // twice the pixels on 1920 x 1080
    MakeImage("box", canvas.transform(), {0, 0, 100, 100});
    // At a scale of 2 the 100 unit box covers pixels 0 to 200, so 199 is inside and 201 outside.
    EXPECT_EQ(HitNames({199, 199}), (Names{"box"}));
    EXPECT_TRUE(HitNames({201, 100}).empty());
}

}  // namespace
