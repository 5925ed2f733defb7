/*
 * Checks RenderTarget pixel access and sampling, Graphics::Blit with and without a Material, PNG
 * saving, and RenderTexturePool, often on a 2 x 2 checker whose results can be worked out by hand.
 * Blit reads the source through its filter mode, so the tests that depend on filtering set it on
 * the source before the call. Pool targets are taken with GetTemporary and must be handed back
 * once with ReleaseTemporary; misuse and bad sizes end as logged errors, which Errors() counts.
 */
#include <fstream>

#include "engine/rendering/Graphics.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/RenderTexturePool.h"

#include "EngineTest.h"

using namespace engine;

namespace {

using RenderTargetTest = testing_support::EngineTest;

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// A 2 x 2 checker of four colours: bottom row red, green; top row blue, white.
RenderTarget Checker() {
    RenderTarget t(2, 2);
    t.SetPixel32(0, 0, kRed);
    t.SetPixel32(1, 0, kGreen);
    t.SetPixel32(0, 1, kBlue);
    t.SetPixel32(1, 1, kWhite);
    return t;
}

TEST_F(RenderTargetTest, PointBlitIntoALargerTargetGivesHardEdgedBlocks) {
    RenderTarget small = Checker();
    small.filterMode(FilterMode::Point);
    RenderTarget large(8, 8);
    Graphics::Blit(small, large);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Each texel covers 8 / 2 = 4 pixels a side: (5, 2) lies in the right half and the
            // bottom half, so it is green.
            Color32 want = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
            ASSERT_EQ(large.GetPixel32(x, y), want) << x << "," << y;
        }
}

TEST_F(RenderTargetTest, PointBlitAtTheGameScaleKeepsWholeBlocks) {
    // 480 x 270 up to 1920 x 1080: every source texel becomes exactly a 4 x 4 block.
    RenderTarget small(480, 270);
    small.filterMode(FilterMode::Point);
    for (int y = 0; y < 270; ++y)
        for (int x = 0; x < 480; ++x)
            small.SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    RenderTarget large(1920, 1080);
    Graphics::Blit(small, large);
    // (3, 3) ends the first block and (4, 0) begins the next; 1003 / 4 = 250 and 1004 / 4 = 251
    // straddle a boundary in mid-picture.
    for (auto [x, y] : {std::pair{0, 0}, {3, 3}, {4, 0}, {1919, 1079}, {1003, 517}, {1004, 516}})
        EXPECT_EQ(large.GetPixel32(x, y), small.GetPixel32(x / 4, y / 4)) << x << "," << y;
}

TEST_F(RenderTargetTest, BilinearBlitBlendsBetweenTexels) {
    RenderTarget small = Checker();
    small.filterMode(FilterMode::Bilinear);
    RenderTarget large(8, 8);
    Graphics::Blit(small, large);
    // Corners keep their colour (clamped edges); between red and green the blend is smooth.
    EXPECT_EQ(large.GetPixel32(0, 0), kRed);
    EXPECT_EQ(large.GetPixel32(7, 7), kWhite);
    // Texel centres lie at 0.25 and 0.75. Pixel 3 samples at 3.5 / 8 = 0.4375, nearer red, and
    // pixel 4 at 0.5625, nearer green. Row 0 lies below the lowest centres, so blue and white add
    // nothing.
    Color32 left = large.GetPixel32(3, 0), right = large.GetPixel32(4, 0);
    EXPECT_GT(left.r, right.r);
    EXPECT_GT(left.r, 0);
    EXPECT_LT(left.r, 255);
    EXPECT_GT(right.g, 0);
    EXPECT_LT(right.g, 255);
}

TEST_F(RenderTargetTest, SampleReadsWithTheFilterMode) {
    RenderTarget t = Checker();
    t.filterMode(FilterMode::Point);
    EXPECT_EQ(ToColor32(t.Sample(0.49f, 0.1f)), kRed);
    EXPECT_EQ(ToColor32(t.Sample(0.51f, 0.1f)), kGreen);
    t.filterMode(FilterMode::Bilinear);
    Color mid = t.Sample(0.5f, 0.25f);  // halfway between red and green texel centres
    EXPECT_NEAR(mid.r, 0.5f, 0.01f);
    EXPECT_NEAR(mid.g, 0.5f, 0.01f);
}

TEST_F(RenderTargetTest, PixelAccessOutsideTheTargetIsClampedOrIgnored) {
    RenderTarget t = Checker();
    t.SetPixel32(5, -1, kBlue);  // ignored
    EXPECT_EQ(t.GetPixel32(-3, -3), kRed);
    // Clamping the write to (5, -1) would have turned this texel blue, so green here proves that
    // it was dropped.
    EXPECT_EQ(t.GetPixel32(9, 0), kGreen);
    RenderTarget empty(0, -4);
    EXPECT_EQ(empty.width(), 1);
    EXPECT_EQ(empty.height(), 1);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(RenderTargetTest, TemporaryTargetsAreReusedBySize) {
    RenderTexturePool& pool = *RenderTexturePool::Current();
    RenderTarget* a = RenderTexturePool::GetTemporary(480, 270, -1);
    a->filterMode(FilterMode::Point);
    RenderTexturePool::ReleaseTemporary(a);
    RenderTarget* b = RenderTexturePool::GetTemporary(480, 270, -1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->filterMode(), FilterMode::Bilinear);             // comes back in a known state
    RenderTarget* c = RenderTexturePool::GetTemporary(480, 270);  // b is still in use
    RenderTarget* d = RenderTexturePool::GetTemporary(600, 270);
    EXPECT_NE(c, b);
    EXPECT_EQ(d->width(), 600);
    // Three creations for four requests: a and b share one target, c needs its own because b is
    // out, and d has another size.
    EXPECT_EQ(pool.createdCount(), 3);
    EXPECT_EQ(pool.inUseCount(), 3);
    for (RenderTarget* t : {b, c, d}) RenderTexturePool::ReleaseTemporary(t);

    // A pass that takes and gives back every frame allocates once.
    for (int frame = 0; frame < 50; ++frame) {
        RenderTexturePool::ReleaseTemporary(RenderTexturePool::GetTemporary(480, 270));
        Tick();
    }
    EXPECT_EQ(pool.createdCount(), 3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RenderTargetTest, IdleTemporaryTargetsAreFreed) {
    RenderTexturePool& pool = *RenderTexturePool::Current();
    pool.idleFramesBeforeFree = 3;
    RenderTexturePool::ReleaseTemporary(RenderTexturePool::GetTemporary(64, 64));
    EXPECT_EQ(pool.freeCount(), 1);
    // A free target outlasts the 3 allowed idle frames and goes in the fourth.
    Ticks(3);
    EXPECT_EQ(pool.freeCount(), 1);
    Tick();
    EXPECT_EQ(pool.freeCount(), 0);
}

TEST_F(RenderTargetTest, MisusedReleaseIsALoggedError) {
    RenderTarget* t = RenderTexturePool::GetTemporary(8, 8);
    RenderTexturePool::ReleaseTemporary(t);
    RenderTexturePool::ReleaseTemporary(t);
    EXPECT_TRUE(log().Contains("released twice", LogType::Error));
    RenderTarget foreign(8, 8, "Mine");
    // The pool must refuse a target it did not hand out; this one lives on the stack.
    RenderTexturePool::ReleaseTemporary(&foreign);
    EXPECT_TRUE(log().Contains("'Mine' is not a temporary target", LogType::Error));
    RenderTexturePool::ReleaseTemporary(nullptr);
    EXPECT_EQ(Errors(), 3);
    RenderTarget* huge = RenderTexturePool::GetTemporary(0, 100000);
    EXPECT_EQ(huge->width(), 1);
    // A size out of range is brought to the nearest limit, 1 or kMaxSize, with one error for the
    // whole request.
    EXPECT_EQ(huge->height(), RenderTexturePool::kMaxSize);
    EXPECT_EQ(Errors(), 4);
}

TEST_F(RenderTargetTest, BlitThroughAMaterialRunsItsPassWithItsProperties) {
    Material invert("Invert", [](RenderTarget& src, RenderTarget& dst, Material& m) {
        const float k = m.GetFloat("_Intens");
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                Color c = src.GetPixel(x, y);
                dst.SetPixel(x, y, {k - c.r, k - c.g, k - c.b, 1});
            }
    });
    // The pass reads the property when the blit runs, so setting it after construction works.
    invert.SetFloat("_Intens", 1);
    RenderTarget src = Checker(), dst(2, 2);
    Graphics::Blit(src, dst, invert);
    // Red gives 1 - 1 = 0, then 1 - 0 = 1 twice. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(dst.GetPixel32(0, 0), (Color32{0, 255, 255, 255}));

    // A material without a pass is a plain copy; a failing pass is logged and the caller goes on.
    Material plain("Plain");
    RenderTarget copy(2, 2);
    Graphics::Blit(src, copy, plain);
    EXPECT_EQ(copy.pixels(), src.pixels());
    Material broken("Broken", [](RenderTarget&, RenderTarget&, Material&) { throw std::runtime_error("bad shader"); });
    Graphics::Blit(src, dst, broken);
    EXPECT_TRUE(log().Contains("image pass of material 'Broken': bad shader", LogType::Error));
}

TEST_F(RenderTargetTest, SavesAsPng) {
    RenderTarget t = Checker();
    auto path = TempDir() / "shot.png";
    ASSERT_TRUE(t.SavePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    // SavePng does not create a missing directory: it returns false and logs one error.
    EXPECT_FALSE(t.SavePng((TempDir() / "missing" / "x.png").string()));
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
