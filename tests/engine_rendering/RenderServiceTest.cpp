/*
 * Runs whole frames with cameras that carry small OnRenderImage behaviours, and checks which
 * passes ran, in what order, and what pixels they left. The renderer first fills a source target
 * for the camera; the passes then hand the picture on from target to target, and the last one
 * writes the screen or the camera's target texture. Intermediate targets come from the
 * RenderTexturePool. TintPass reports through the global g_calls, which the fixture points at its
 * own vector in SetUp and clears in TearDown.
 */
#include <string>
#include <vector>

#include "engine/rendering/Camera.h"
#include "engine/rendering/Graphics.h"
#include "engine/rendering/RenderService.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/RenderTexturePool.h"

#include "EngineTest.h"

using namespace engine;

namespace {

// One OnRenderImage call. The corner colour is copied while the pass runs, because the source
// target may be overwritten by later work before the test looks at it.
struct PassCall {
    std::string label;
    RenderTarget* source;
    RenderTarget* destination;
    Color32 sourceCorner;
};
// AddComponent builds the pass without arguments, so it finds the fixture's list through this
// global; while it is null, TintPass records nothing.
std::vector<PassCall>* g_calls = nullptr;

// Records what it was given, then writes a colour of its own over the destination.
class TintPass : public Behaviour {
    ENGINE_TYPE(TintPass)
public:
    std::string label = "pass";
    Color tint = Color::white();
    void OnRenderImage(RenderTarget& src, RenderTarget& dst) override {
        if (g_calls) g_calls->push_back({label, &src, &dst, src.GetPixel32(0, 0)});
        dst.Clear(tint);
    }
};

class ThrowingPass : public Behaviour {
    ENGINE_TYPE(ThrowingPass)
public:
    void OnRenderImage(RenderTarget&, RenderTarget&) override { throw std::runtime_error("pass broke"); }
};

// Renders at a quarter of the size and scales back up with point filtering, through the pool.
class QuarterPass : public Behaviour {
    ENGINE_TYPE(QuarterPass)
public:
    void OnRenderImage(RenderTarget& src, RenderTarget& dst) override {
        src.filterMode(FilterMode::Point);
        RenderTarget* small = RenderTexturePool::GetTemporary(src.width() / 4, src.height() / 4, -1);
        // A pooled target comes back with bilinear filtering, and Blit samples with the source's
        // filter mode. Without this line the enlarging blit below would blend the blocks into each
        // other.
        small->filterMode(FilterMode::Point);
        Graphics::Blit(src, *small);
        Graphics::Blit(*small, dst);
        // Giving the target back in the same frame lets the next frame take it again instead of
        // creating one.
        RenderTexturePool::ReleaseTemporary(small);
    }
};

class NotAPass : public Behaviour {
    ENGINE_TYPE(NotAPass)
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class RenderServiceTest : public testing_support::EngineTest {
protected:
    engine::RuntimeOptions Options() override {
        auto o = EngineTest::Options();
        o.screenWidth = 64;  // small pictures keep the tests quick
        // Both sides divide by 4, so QuarterPass gets 16 x 9 texels and its blocks fit the screen
        // exactly.
        o.screenHeight = 36;
        return o;
    }
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        g_calls = nullptr;
        EngineTest::TearDown();
    }
    Camera& MakeCamera(const Color& background) {
        auto& obj = Make("Camera");
        Camera& cam = *obj.AddComponent<Camera>();
        cam.clearFlags(CameraClearFlags::SolidColor);
        cam.backgroundColor(background);
        return cam;
    }
    RenderService& service() { return *RenderService::Current(); }
    std::vector<PassCall> calls;
};

TEST_F(RenderServiceTest, ACameraWithoutPassesClearsTheScreenToItsBackground) {
    MakeCamera(Color::blue());
    Tick();
    EXPECT_EQ(service().screen().GetPixel32(10, 10), ToColor32(Color::blue()));
    EXPECT_EQ(service().framesRendered(), 1);
}

TEST_F(RenderServiceTest, PassesRunInComponentOrderAsAChain) {
    Camera& cam = MakeCamera(Color::red());
    auto& obj = cam.gameObject();
    // Neither this behaviour, which has no OnRenderImage of its own, nor the disabled pass below
    // may become a link in the chain.
    obj.AddComponent<NotAPass>();
    auto* first = obj.AddComponent<TintPass>();
    first->label = "first";
    first->tint = Color::green();
    auto* off = obj.AddComponent<TintPass>();
    off->label = "disabled";
    off->enabled(false);
    auto* second = obj.AddComponent<TintPass>();
    second->label = "second";
    second->tint = Color::white();
    Tick();

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].label, "first");
    EXPECT_EQ(calls[1].label, "second");
    // The first reads the camera's picture (cleared to its background), not the screen.
    EXPECT_NE(calls[0].source, &service().screen());
    EXPECT_EQ(calls[0].sourceCorner, ToColor32(Color::red()));
    // Each writes what the next reads; the last writes the screen.
    EXPECT_EQ(calls[0].destination, calls[1].source);
    EXPECT_EQ(calls[1].sourceCorner, ToColor32(Color::green()));
    EXPECT_EQ(calls[1].destination, &service().screen());
    EXPECT_EQ(service().screen().GetPixel32(0, 0), ToColor32(Color::white()));
    // Intermediate targets go back to the pool.
    EXPECT_EQ(service().pool().inUseCount(), 0);
}

TEST_F(RenderServiceTest, ATargetTextureIsTheChainsFinalTarget) {
    Camera& cam = MakeCamera(Color::red());
    auto target = std::make_shared<RenderTarget>(16, 8);
    cam.targetTexture(target);
    cam.gameObject().AddComponent<TintPass>()->tint = Color::green();
    Tick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].destination, target.get());
    // The chain's source takes the size of the target texture, not the 64 pixel width of the
    // screen.
    EXPECT_EQ(calls[0].source->width(), 16);
    EXPECT_EQ(target->GetPixel32(3, 3), ToColor32(Color::green()));
}

TEST_F(RenderServiceTest, CamerasDrawInDepthOrderAndOnlyWhileEnabledAndActive) {
    Camera& back = MakeCamera(Color::red());
    Camera& front = MakeCamera(Color::green());
    back.gameObject().AddComponent<TintPass>()->label = "back";
    front.gameObject().AddComponent<TintPass>()->label = "front";
    back.depth(0);
    // The lower depth draws first, so the camera made second comes before the one made first.
    front.depth(-1);
    Tick();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].label, "front");
    EXPECT_EQ(calls[1].label, "back");

    calls.clear();
    front.enabled(false);
    back.gameObject().SetActive(false);
    Tick();
    EXPECT_TRUE(calls.empty());
}

TEST_F(RenderServiceTest, AFailingPassIsLoggedAndTheRestOfTheChainRuns) {
    Camera& cam = MakeCamera(Color::red());
    cam.gameObject().AddComponent<ThrowingPass>();
    cam.gameObject().AddComponent<TintPass>()->label = "after";
    Tick();
    Tick();
    // Two frames, two errors: the exception is caught per call, and the failing pass is tried
    // again in the next frame.
    EXPECT_EQ(log().Count("ThrowingPass.OnRenderImage on 'Camera': pass broke", LogType::Error), 2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].label, "after");
}

TEST_F(RenderServiceTest, ALowResolutionPassShowsBlocksAndReusesItsTarget) {
    // The renderer draws a gradient so the blocks can be seen.
    struct Gradient : FrameRenderer {
        void Render(Camera&, RenderTarget& t) override {
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x)
                    t.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 0, 255});
        }
    };
    service().renderer(std::make_unique<Gradient>());
    MakeCamera(Color::black()).gameObject().AddComponent<QuarterPass>();
    Tick();
    const int created = service().pool().createdCount();
    Ticks(20);
    EXPECT_EQ(service().pool().createdCount(), created);
    const RenderTarget& screen = service().screen();
    // Walks the 4 x 4 blocks; i counts the 16 pixels in one, so i = 6 is column 2, row 1. Each
    // must equal the block's first pixel.
    for (int y = 0; y < 36; y += 4)
        for (int x = 0; x < 64; x += 4)
            for (int i = 0; i < 16; ++i) ASSERT_EQ(screen.GetPixel32(x + i % 4, y + i / 4), screen.GetPixel32(x, y));
    // A picture of one flat colour would pass the loop above, so neighbouring blocks must differ
    // too.
    EXPECT_NE(screen.GetPixel32(0, 0), screen.GetPixel32(4, 0));
}

TEST_F(RenderServiceTest, WithoutARendererNothingIsDrawn) {
    MakeCamera(Color::red()).gameObject().AddComponent<TintPass>();
    service().renderer(nullptr);
    Tick();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(service().framesRendered(), 0);
}

TEST_F(RenderServiceTest, APassThatDestroysTheCameraEndsTheFrameCleanly) {
    struct Destroyer : Behaviour {
        void OnRenderImage(RenderTarget& src, RenderTarget& dst) override {
            // The blit must come first, as destroying the object takes this pass and its camera
            // with it.
            Graphics::Blit(src, dst);
            DestroyImmediate(gameObject());
        }
    };
    Camera& cam = MakeCamera(Color::red());
    cam.gameObject().AddComponent<Destroyer>();
    cam.gameObject().AddComponent<TintPass>();
    Tick();
    // The second frame shows that the service copes with the camera gone; the pool count shows
    // that the cut-off chain gave its targets back.
    Tick();
    EXPECT_EQ(Camera::allCameras().size(), 0u);
    EXPECT_EQ(service().pool().inUseCount(), 0);
}

}  // namespace
