/*
 * Checks an image pass that reduces the camera picture to a small raster and enlarges it again
 * with hard edges. Tick runs a whole frame, with a test renderer filling the target the camera
 * draws into, while Pass calls OnRenderImage directly when just the computed size matters. The
 * effect writes its size back into rasterizationWidth and rasterizationHeight, so the result of
 * one pass is the input of the next, and that is why some tests repeat passes without changing
 * anything. The pool counters show whether the small target is given back after use.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/rendering/FrameRenderer.h"
#include "engine/rendering/RenderTexturePool.h"
#include "game/effects/LowResolutionEffect.h"

#include "RetroEffectsFixture.h"

using namespace engine;
using effects_test::RetroEffectsTest;
using game::LowResolutionEffect;

namespace {

// Every screen texel gets its own colour, so any smoothing or misplaced block shows.
struct StripeRenderer : FrameRenderer {
    void Render(Camera&, RenderTarget& t) override {
        auto& px = t.pixels();
        // The casts wrap at 256, so column 256 looks like column 0. The block test compares texels
        // at most four apart, where the values still differ.
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                px[static_cast<std::size_t>(y) * t.width() + x] = {static_cast<std::uint8_t>(x),
                                                                   static_cast<std::uint8_t>(y), 0, 255};
    }
};

class LowResolutionEffectTest : public RetroEffectsTest {
protected:
    LowResolutionEffect& MakeEffect() { return *MakeCamera().gameObject().AddComponent<LowResolutionEffect>(); }
    // One pass outside the frame, on small pictures: only the sizes matter here.
    void Pass(LowResolutionEffect& e) {
        // The size comes from Screen, not from these pictures: a 16 x 9 source still yields 600 x
        // 270 on a 2400 x 1080 screen.
        RenderTarget src = Pattern(16, 9), dst(16, 9);
        e.OnRenderImage(src, dst);
    }
};

TEST_F(LowResolutionEffectTest, DefaultsOnAFullHdScreenDrawFourPixelBlocksThroughThePool) {
    LowResolutionEffect& e = MakeEffect();
    service().renderer(std::make_unique<StripeRenderer>());
    Tick();
    EXPECT_EQ(e.cam.Get(), e.GetComponent<Camera>());
    EXPECT_EQ(e.rasterizationWidth, 480);
    EXPECT_EQ(e.rasterizationHeight, 270);
    EXPECT_FLOAT_EQ(e.cam->aspect(), 480.0f / 270.0f);

    const RenderTarget& screen = service().screen();
    ASSERT_EQ(screen.width(), 1920);
    // Hard edges: every 4 x 4 block is one colour, and neighbouring blocks differ.
    for (int by = 0; by < 8; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            const Color32 block = screen.GetPixel32(bx * 4, by * 4);
            // i walks the block row by row: i = 6 is column 2 of row 1.
            for (int i = 0; i < 16; ++i) ASSERT_EQ(screen.GetPixel32(bx * 4 + i % 4, by * 4 + i / 4), block);
            ASSERT_NE(block, screen.GetPixel32(bx * 4 + 4, by * 4));
        }
    // First texel of the last block, 1920 - 4 and 1080 - 4; its opposite corner must match, so the
    // blocks still line up at the far edge.
    const Color32 far = screen.GetPixel32(1916, 1076);
    EXPECT_EQ(screen.GetPixel32(1919, 1079), far);

    // Counted after one full frame, when the small target already exists, so growth from here on
    // would mean a new target per frame.
    const int created = service().pool().createdCount();
    Ticks(3);
    EXPECT_EQ(service().pool().createdCount(), created);  // the small target is reused, not remade
    EXPECT_EQ(service().pool().inUseCount(), 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LowResolutionEffectTest, FromTheSecondFrameTheSceneIsDrawnSmallWithTheSamePicture) {
    // Colours follow the position across the picture, not the texel, so any size draws the same scene.
    struct Recorder : FrameRenderer {
        std::vector<std::pair<int, int>> sizes;
        void Render(Camera&, RenderTarget& t) override {
            sizes.emplace_back(t.width(), t.height());
            // Texel centres are used so that a block and the small texel replacing it stand for
            // nearly the same place: small texel 0 lies at 0.5 / 480, which is 2 / 1920, the
            // middle of screen columns 0 to 3.
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x)
                    t.SetPixel32(x, y,
                                 {static_cast<std::uint8_t>((x + 0.5) * 255 / t.width()),
                                  static_cast<std::uint8_t>((y + 0.5) * 255 / t.height()), 0, 255});
        }
    };
    LowResolutionEffect& e = MakeEffect();
    auto owned = std::make_unique<Recorder>();
    // Taken before the move, because the service owns the renderer afterwards; the reference stays
    // good while the service keeps it.
    Recorder& recorder = *owned;
    service().renderer(std::move(owned));
    Tick();
    // Held by value, since the screen is drawn over by the next frames. This is the one frame that
    // was rendered at full size and then reduced.
    const RenderTarget copiedDown = service().screen();
    Ticks(2);
    const RenderTarget& drawnSmall = service().screen();
    // The strides 7 and 5 share no factor with the block size 4, so the samples fall on different
    // places inside the blocks. A difference of 1 is allowed because a texel taken off the block's
    // centre can truncate to the neighbouring value.
    for (int y = 0; y < 1080; y += 7)
        for (int x = 0; x < 1920; x += 5) {
            const Color32 a = copiedDown.GetPixel32(x, y), b = drawnSmall.GetPixel32(x, y);
            ASSERT_LE(std::max(std::abs(a.r - b.r), std::abs(a.g - b.g)), 1) << x << "," << y;
        }
    e.enabled(false);  // without the pass the camera draws its full picture again
    Tick();
    EXPECT_EQ(recorder.sizes, (std::vector<std::pair<int, int>>{{1920, 1080}, {480, 270}, {480, 270}, {1920, 1080}}));
    EXPECT_EQ(service().pool().inUseCount(), 0);
}

TEST_F(LowResolutionEffectTest, TheLongSideFollowsTheScreenProportionsToTheNearestPixel) {
    struct Case {
        int screenW, screenH, wantW, wantH;
    };
    // The shorter side is kept and the longer one follows the screen: 2400 * 270 / 1080 = 600. A
    // new effect on a tall screen keeps its default width of 480 as the short side, so 480 * 1920
    // / 1080 gives 853.
    for (auto [sw, sh, wantW, wantH] : {
             Case{1920, 1080, 480, 270}, Case{2400, 1080, 600, 270}, Case{1000, 1000, 270, 270},
             Case{2436, 1125, 585, 270},   // 584.64: tall phones round up
             Case{2868, 1320, 587, 270},   // 586.64
             Case{2532, 1170, 584, 270},   // 584.31: and down
             Case{1334, 750, 480, 270},    // 480.24
             Case{1922, 1080, 481, 270},   // 480.5: a half rounds up, not to even
             Case{1080, 1920, 480, 853},   // turned: the height follows, 853.33
             Case{1170, 2532, 480, 1039},  // 1038.77
         }) {
        Screen::SetResolution(sw, sh);
        LowResolutionEffect& e = MakeEffect();
        Tick();
        Pass(e);
        EXPECT_EQ(e.rasterizationWidth, wantW) << sw << " x " << sh;
        EXPECT_EQ(e.rasterizationHeight, wantH) << sw << " x " << sh;
        // The aspect follows the rounded size, not the screen: 585 / 270 is 2.1667 where 2436 /
        // 1125 is 2.1653.
        EXPECT_FLOAT_EQ(e.cam->aspect(), static_cast<float>(wantW) / wantH);
        // The next case needs a new effect with default sizes, as this one has overwritten its
        // own.
        DestroyImmediate(e.gameObject());
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LowResolutionEffectTest, SizesStayPutFrameToFrameAndAcrossTurnsOfTheScreen) {
    LowResolutionEffect& e = MakeEffect();
    Tick();
    auto size = [&] { return std::pair{e.rasterizationWidth, e.rasterizationHeight}; };
    for (int round = 0; round < 3; ++round) {
        Screen::SetResolution(2400, 1080);
        Pass(e);
        // The second pass must find nothing to change; a rounding error fed back through the
        // fields would show here or in a later round.
        Pass(e);
        EXPECT_EQ(size(), (std::pair{600, 270})) << round;
        Screen::SetResolution(1080, 2400);
        Pass(e);
        Pass(e);
        EXPECT_EQ(size(), (std::pair{270, 600})) << round;  // the same block size, turned
    }
    // A side the designer sets while turned is kept, not swapped away.
    e.rasterizationWidth = 180;
    Pass(e);
    // The new short side sets the other: 180 * 2400 / 1080 = 400. Turning the screen back then
    // exchanges the two.
    EXPECT_EQ(size(), (std::pair{180, 400}));
    Screen::SetResolution(2400, 1080);
    Pass(e);
    EXPECT_EQ(size(), (std::pair{400, 180}));
}

TEST_F(LowResolutionEffectTest, MisuseLeavesThePictureUnchangedAndSaysWhy) {
    // No camera on the object.
    auto& lone = MakeWith<LowResolutionEffect>("NoCamera");
    Tick();
    RenderTarget src = Pattern(16, 9), dst(16, 9);
    lone.OnRenderImage(src, dst);
    // Repeated so that the count below proves the error is logged once, not on each pass.
    lone.OnRenderImage(src, dst);
    EXPECT_TRUE(SamePixels(src, dst));
    EXPECT_EQ(log().Count("LowResolutionEffect on 'NoCamera': no Camera on its object; the picture passes unchanged",
                          LogType::Error),
              1);

    // A size of nothing.
    LowResolutionEffect& e = MakeEffect();
    // On a wide screen the width is derived from this height, so it becomes 0 too and the message
    // reads 0 x 0.
    e.rasterizationHeight = 0;
    Tick();
    Tick();
    RenderTarget dst2(16, 9);
    e.OnRenderImage(src, dst2);
    EXPECT_TRUE(SamePixels(src, dst2));
    EXPECT_EQ(log().Count("LowResolutionEffect on 'Main Camera': rasterization size 0 x 0 is not at least 1 x 1; "
                          "the picture passes unchanged",
                          LogType::Error),
              1);
    EXPECT_EQ(service().pool().inUseCount(), 0);
}

}  // namespace
