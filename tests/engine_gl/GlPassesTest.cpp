// The GPU copies and image passes against the CPU ones they stand in for.
#include "engine/rendering/BuiltinShaders.h"
#include "engine/rendering/Graphics.h"
#include "engine/rendering/Texture2D.h"

#include "GlTest.h"

using namespace engine;

namespace {

class GlPassesTest : public testing_support::GlTest {
protected:
    // A picture with smooth gradients and hard edges: the cases where rounding and sampling differ.
    static RenderTarget Picture(int w, int h) {
        RenderTarget t(w, h, "Picture");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t.SetPixel32(
                    x, y,
                    {static_cast<std::uint8_t>(x * 255 / (w - 1)), static_cast<std::uint8_t>(y * 255 / (h - 1)),
                     static_cast<std::uint8_t>(((x / 3 + y / 5) % 2) * 200), 255});
        return t;
    }
    // Share of texels whose channels all lie within tolerance of the reference, and the largest difference.
    static std::pair<double, int> Compare(const RenderTarget& a, const RenderTarget& b, int tolerance) {
        int within = 0, worst = 0;
        const auto& pa = a.pixels();
        const auto& pb = b.pixels();
        for (std::size_t i = 0; i < pa.size(); ++i) {
            const int d = std::max({std::abs(pa[i].r - pb[i].r), std::abs(pa[i].g - pb[i].g),
                                    std::abs(pa[i].b - pb[i].b), std::abs(pa[i].a - pb[i].a)});
            worst = std::max(worst, d);
            within += d <= tolerance;
        }
        return {static_cast<double>(within) / static_cast<double>(pa.size()), worst};
    }
};

TEST_F(GlPassesTest, LowResolutionCopiesMatchTheCpuCopies) {
    // Down to the retro size and back up, with point and bilinear filtering, as LowResolutionEffect does.
    for (auto [filter, tolerance] : {std::pair{FilterMode::Point, 0}, {FilterMode::Bilinear, 2}}) {
        for (auto [sw, sh, dw, dh] : {std::array{192, 108, 48, 27}, {48, 27, 192, 108}, {100, 60, 37, 23}}) {
            RenderTarget source = Picture(sw, sh);
            source.filterMode(filter);
            RenderTarget cpu(dw, dh), gpu(dw, dh);
            Graphics::CpuBlit(source, cpu);
            Graphics::Blit(source, gpu);
            ASSERT_TRUE(gpu.gpuCurrent()) << "the copy ran on the GPU";
            auto [share, worst] = Compare(gpu, cpu, tolerance);
            EXPECT_EQ(share, 1.0) << sw << "x" << sh << " -> " << dw << "x" << dh << " worst " << worst;
        }
    }
}

TEST_F(GlPassesTest, DitherProgramMatchesTheCpuPass) {
    for (auto [prec, intensity] : {std::pair{4, 1.0f}, {2, 0.5f}, {8, 0.0f}, {1, 1.0f}}) {
        RenderTarget source = Picture(160, 90);
        source.filterMode(FilterMode::Point);
        Material material("Dither", BuiltinShaders::Dither());
        material.SetFloat("_ResX", 80);
        material.SetFloat("_ResY", 45);
        material.SetFloat("_Intens", intensity);
        material.SetInt("prec", prec);
        RenderTarget cpu(160, 90), gpu(160, 90);
        BuiltinShaders::Dither()->pass(source, cpu, material);
        Graphics::Blit(source, gpu, material);
        ASSERT_TRUE(gpu.gpuCurrent());
        // A texel exactly on a rounding boundary may land one level apart; nearly all agree exactly.
        auto [share, worst] = Compare(gpu, cpu, 1);
        EXPECT_GT(share, 0.995) << "prec " << prec << " worst " << worst;
    }
}

TEST_F(GlPassesTest, AShaderThatFailsToBuildLogsTheDriversMessageAndRunsItsCpuPass) {
    auto broken = std::make_shared<Shader>(
        "Broken", [](RenderTarget&, RenderTarget& d, Material&) { d.Clear(Color(0, 1, 0, 1)); },
        "#version 300 es\nvoid main() { this is not glsl; }\n");
    Material material("Broken", broken);
    RenderTarget source = Picture(8, 8), destination(8, 8);
    Graphics::Blit(source, destination, material);
    EXPECT_EQ(destination.GetPixel32(3, 3), (Color32{0, 255, 0, 255}));
    EXPECT_TRUE(log().Contains("Shader 'Broken' failed to build: fragment shader:"));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(GlPassesTest, PicturesMoveBetweenCpuAndGpuWithoutLosingTexels) {
    RenderTarget a = Picture(16, 16), b(16, 16);
    Graphics::Blit(a, b);                // on the GPU
    b.SetPixel32(2, 2, {1, 2, 3, 255});  // fetched, then written on the CPU
    RenderTarget c(16, 16);
    Graphics::Blit(b, c);  // uploaded again
    EXPECT_EQ(c.GetPixel32(2, 2), (Color32{1, 2, 3, 255}));
    EXPECT_EQ(c.GetPixel32(9, 4), a.GetPixel32(9, 4));
    RenderTarget copy(c);  // a copy takes the texels, not the GPU picture
    EXPECT_FALSE(copy.gpuCurrent());
    EXPECT_EQ(copy.GetPixel32(9, 4), a.GetPixel32(9, 4));
}

}  // namespace
