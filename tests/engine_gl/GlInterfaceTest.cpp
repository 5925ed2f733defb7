// The interface drawn over the picture: canvases, images, text, outlines.
#include "engine/ui/UI.h"

#include "GlTest.h"

using namespace engine;

namespace {

// Interface coordinates line up with screen pixels in these tests, so a rectangle given to Element
// can be checked at the same numbers in the picture.
class GlInterfaceTest : public testing_support::GlTest {
protected:
    SceneObject& Canvas(int order) {
        auto& o = CreateUIObject("Canvas");
        o.AddComponent<engine::Canvas>()->sortingOrder(order);
        return o;
    }
    // With both anchors and the pivot at (0, 0), anchoredPosition is the rectangle's corner and
    // sizeDelta its whole size; anchors set apart would add the parent's size to it. {10, 10, 40,
    // 10} covers x 10 to 49 and y 10 to 19.
    SceneObject& Element(Transform& parent, const Rect& r) {
        auto& o = CreateUIObject("Element", &parent);
        auto& rt = RectTransform::Of(o);
        rt.anchorMin({0, 0});
        rt.anchorMax({0, 0});
        rt.pivot({0, 0});
        rt.anchoredPosition({r.x, r.y});
        rt.sizeDelta({r.width, r.height});
        return o;
    }
    // Counts pixels in a half-open block, x1 and y1 excluded. A pixel is lit when its channels sum
    // to more than 60 of 765, so (20, 20, 20) still counts as dark.
    int LitPixels(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = screen().GetPixel32(x, y);
                n += c.r + c.g + c.b > 60;
            }
        return n;
    }
};

TEST_F(GlInterfaceTest, CanvasesDrawInSortingOrderAndImagesBlendOverTheScene) {
    MakeCamera().backgroundColor(Color(0, 0, 1, 1));
    auto& top = Canvas(5);
    auto& bottom = Canvas(1);  // made later, but sorted under
    Element(top.transform(), {10, 10, 20, 20}).AddComponent<Image>()->color(Color(1, 0, 0, 1));
    Element(bottom.transform(), {0, 0, 40, 40}).AddComponent<Image>()->color(Color(0, 1, 0, 1));
    // The fader's overlay: a full-screen black image at half opacity over everything.
    auto& fader = Canvas(10);
    auto& overlay = Element(fader.transform(), {0, 0, kWidth, kHeight});
    overlay.AddComponent<Image>()->color(Color(0, 0, 0, 0.5f));
    Tick();
    // (15, 15) lies in both squares and shows red because order 5 draws over order 1; (35, 35) is
    // in the green one alone and (60, 45) in neither. The overlay then halves each 255 to about
    // 128.
    EXPECT_NEAR(screen().GetPixel32(15, 15).r, 128, 2);
    EXPECT_NEAR(screen().GetPixel32(35, 35).g, 128, 2);
    EXPECT_NEAR(screen().GetPixel32(60, 45).b, 128, 2);
    // Blending alpha the way the colours are blended would leave 0.5 * 0.5 + 1 * 0.5 = 0.75, about
    // 191.
    EXPECT_EQ(screen().GetPixel32(60, 45).a, 255) << "the picture stays opaque";
}

TEST_F(GlInterfaceTest, FilledImagesDrawTheirShareAndOutlinesDrawAroundThem) {
    MakeCamera();
    auto& canvas = Canvas(0);
    auto* bar = Element(canvas.transform(), {10, 10, 40, 10}).AddComponent<Image>();
    bar->type(Image::Type::Filled);
    bar->fillAmount(0.5f);
    auto& boxed = Element(canvas.transform(), {20, 30, 10, 10});
    boxed.AddComponent<Image>()->color(Color(0, 0, 0, 1));
    auto* outline = boxed.AddComponent<Outline>();
    outline->effectColor(Color(1, 1, 1, 1));
    outline->effectDistance({2, 2});
    Tick();
    // Half of the 40 pixel width is 20, filled from the left: 20 x 10 = 200 lit pixels, and none
    // in the other half.
    EXPECT_EQ(LitPixels(10, 10, 30, 20), 200);
    EXPECT_EQ(LitPixels(30, 10, 50, 20), 0);
    // Columns 18 and 19 are the two pixels the effect distance adds left of the box at x = 20. The
    // box is black like the background, so light here can come from the outline only.
    EXPECT_GT(LitPixels(18, 28, 20, 42), 10) << "the outline shows at the sides";
    EXPECT_EQ(LitPixels(22, 32, 28, 38), 0) << "the graphic covers its own middle";
}

TEST_F(GlInterfaceTest, TextDrawsGlyphsInsideItsRectangle) {
    MakeCamera();
    auto& canvas = Canvas(0);
    auto* text = Element(canvas.transform(), {4, 20, 56, 20}).AddComponent<Text>();
    text->text("Hello");
    text->fontSize(14);
    text->color(Color(1, 1, 1, 1));
    Tick();
    EXPECT_GT(LitPixels(4, 20, 60, 40), 20);
    // The dark strips stop two rows short of the rectangle's rows 20 to 39, which leaves glyph
    // edges a little room.
    EXPECT_EQ(LitPixels(0, 0, kWidth, 18), 0);
    EXPECT_EQ(LitPixels(0, 42, kWidth, kHeight), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GlInterfaceTest, AMissingFontOrSpriteIsNamedAndDrawnMagenta) {
    MakeCamera();
    auto& canvas = Canvas(0);
    auto* text = Element(canvas.transform(), {4, 4, 56, 20}).AddComponent<Text>();
    text->text("Hi");
    text->font("NoSuchFont");
    text->fontSize(14);
    text->color(Color(1, 1, 1, 1));
    Element(canvas.transform(), {40, 30, 10, 10}).AddComponent<Image>()->sprite("no_such_picture");
    // A second frame would raise the error count above 2 if the missing names were reported every
    // frame.
    Ticks(2);
    EXPECT_TRUE(log().Contains("Font 'NoSuchFont' not found"));
    EXPECT_TRUE(log().Contains("Texture 'no_such_picture' not found"));
    EXPECT_EQ(Errors(), 2) << "each once";
    EXPECT_EQ(screen().GetPixel32(45, 35), (Color32{255, 0, 255, 255}));
    // Counts exact magenta inside the text's rectangle, although its own colour is white. The
    // image starts at y = 30 and adds nothing to the count.
    int magenta = 0;
    for (int x = 4; x < 60; ++x)
        for (int y = 4; y < 24; ++y) magenta += screen().GetPixel32(x, y) == Color32{255, 0, 255, 255};
    EXPECT_GT(magenta, 20);
}

}  // namespace
