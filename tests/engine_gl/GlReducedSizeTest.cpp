// A camera asked to draw small (as the game's low-resolution pass asks): the scene
// is drawn at that size, and the picture is the one drawing full size and copying
// down gave.
#include <algorithm>
#include <cstdlib>

#include "engine/rendering/Graphics.h"

#include "GlTest.h"

using namespace engine;

namespace {

class GlReducedSizeTest : public testing_support::GlTest {};

// What the low-resolution pass does: point copies down to 16 x 12 and back up,
// and asks the camera to draw at 16 x 12 from the next frame on.
struct Blocks : Behaviour {
    void OnRenderImage(RenderTarget& source, RenderTarget& destination) override {
        GetComponent<Camera>()->renderSize(16, 12);
        source.filterMode(FilterMode::Point);
        if (source.width() == 16 && source.height() == 12) return Graphics::Blit(source, destination);
        RenderTarget small(16, 12, "Small");
        small.filterMode(FilterMode::Point);
        Graphics::Blit(source, small);
        Graphics::Blit(small, destination);
    }
    void OnDisable() override { GetComponent<Camera>()->renderSize(0, 0); }
};

// Records the size of the picture the pass after the blocks receives.
struct SizeProbe : Behaviour {
    int width = 0, height = 0;
    void OnRenderImage(RenderTarget& source, RenderTarget& destination) override {
        width = source.width();
        height = source.height();
        Graphics::Blit(source, destination);
    }
};

TEST_F(GlReducedSizeTest, TheSceneIsDrawnSmallAndShowsThePictureTheCopyDownGave) {
    Camera& camera = MakeCamera();
    MakeBox({-1.5f, 0.5f, 6}, {2, 2, 2}, Colored(Color(1, 0.3f, 0.1f, 1)));
    MakeBox({1.2f, -0.6f, 4}, {1.5f, 1, 1}, Colored(Color(0.2f, 0.8f, 0.4f, 1)));
    MakeBox({0, 0, 12}, {20, 20, 1}, Colored(Color(0.5f, 0.5f, 0.6f, 1)));
    MakeLight(LightType::Directional, {0, 0, 0}, {20, -30, 0}).intensity(1);
    auto* effect = camera.gameObject().AddComponent<Blocks>();  // blocks of 4 x 4 on the 64 x 48 screen
    auto* probe = camera.gameObject().AddComponent<SizeProbe>();

    // The first frame draws full size and copies down (the camera has not been asked yet): the reference.
    Tick();
    EXPECT_EQ(probe->width, kWidth);
    const RenderTarget copiedDown = screen();
    Tick();
    EXPECT_EQ(camera.renderWidth(), 16);
    EXPECT_EQ(camera.renderHeight(), 12);
    EXPECT_EQ((std::pair{probe->width, probe->height}), (std::pair{16, 12}));
    const RenderTarget drawnSmall = screen();

    // Same blocks; sampling the small picture at its own texel centres moves edges by at most a block.
    int within = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 a = copiedDown.GetPixel32(x, y), b = drawnSmall.GetPixel32(x, y);
            ASSERT_EQ(b, drawnSmall.GetPixel32(x / 4 * 4, y / 4 * 4)) << x << "," << y;
            within += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 8;
        }
    EXPECT_GE(within, kWidth * kHeight * 85 / 100);

    // Without the pass the camera draws its full picture again.
    effect->enabled(false);
    Tick();
    EXPECT_EQ((std::pair{probe->width, probe->height}), (std::pair{kWidth, kHeight}));
}

}  // namespace
