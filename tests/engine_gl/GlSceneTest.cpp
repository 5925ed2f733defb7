// Materials, targets, particles and the placeholders of bad input.
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Texture2D.h"

#include "GlTest.h"

using namespace engine;

namespace {

class GlSceneTest : public testing_support::GlTest {
protected:
    void SetUp() override {
        // The base goes first: it installs the renderer and sets the ambient light to black, which
        // would undo the white set below.
        GlTest::SetUp();
        RenderSettings::ambientLight(Color(1, 1, 1, 1));  // colours show as they are
    }
};

TEST_F(GlSceneTest, CameraDrawsIntoItsTargetTextureAsAFramebuffer) {
    auto& camera = MakeCamera();
    auto target = std::make_shared<RenderTarget>(16, 8, "Target");
    camera.targetTexture(target);
    camera.backgroundColor(Color(0, 1, 0, 1));
    MakeBox({0, 0, 3}, {1, 1, 1}, Colored(Color(1, 1, 1, 1)));
    Tick();
    // The picture has the target's 16 x 8 size and not the screen's, so (8, 4) is its centre,
    // where the box on the camera's axis shows.
    EXPECT_EQ(target->GetPixel32(0, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(target->GetPixel32(8, 4), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(screen().GetPixel32(0, 0), (Color32{0, 0, 0, 255})) << "no camera drew the screen";
}

TEST_F(GlSceneTest, TextureTilingOffsetEmissionAndTransparency) {
    MakeCamera();
    // Left half red, right half green; an offset of half a tile swaps them.
    auto texture = std::make_shared<RenderTarget>(2, 1, "Halves");
    texture->SetPixel32(0, 0, {255, 0, 0, 255});
    texture->SetPixel32(1, 0, {0, 255, 0, 255});
    // Point filtering keeps each half one pure colour; bilinear filtering would mix red and green
    // between the two texel centres.
    texture->filterMode(FilterMode::Point);
    auto material = Colored(Color(1, 1, 1, 1));
    material->mainTexture(texture);
    auto& wall = MakeBox({0, 0, 4}, {20, 20, 1}, material);
    (void)wall;
    Tick();
    // Columns 10 and 54 lie on either side of the middle at 32. The colours are copied out here
    // because the next Tick redraws the screen.
    const Color32 left = screen().GetPixel32(10, kHeight / 2), right = screen().GetPixel32(54, kHeight / 2);
    material->mainTextureOffset({0.5f, 0});
    Tick();
    // The offset wraps around: a coordinate of 0.25 moves to 0.75, and 0.75 moves to 1.25, which
    // samples as 0.25 again.
    EXPECT_EQ(screen().GetPixel32(10, kHeight / 2), right);
    EXPECT_EQ(screen().GetPixel32(54, kHeight / 2), left);
    // Without this, a wall of a single colour would pass the swap checks too.
    EXPECT_NE(left, right);

    // A half-transparent black pane in front darkens the wall to half; emission brightens a dark box.
    auto pane = Colored(Color(0, 0, 0, 0.5f));
    pane->SetFloat("_Surface", 1);
    MakeBox({0, 0, 2}, {0.5f, 0.5f, 0.1f}, pane);
    Tick();
    const Color32 behind = screen().GetPixel32(kWidth / 2, kHeight / 2);
    // The wall behind is pure red or pure green, whichever half the centre pixel falls on. Summing
    // both channels gives 255 in either case, and the pane halves it to about 128.
    EXPECT_NEAR(behind.r + behind.g, 128, 4);
    // With the ambient light gone and no light in the scene, the blue expected below can come only
    // from the emission colour. The glowing box at z = 1 also stands in front of the pane at z =
    // 2.
    RenderSettings::ambientLight(Color(0, 0, 0, 1));
    auto glowing = Colored(Color(0, 0, 0, 1));
    glowing->SetColor("_EmissionColor", Color(0, 0, 1, 1));
    MakeBox({0, 0, 1}, {0.1f, 0.1f, 0.1f}, glowing);
    Tick();
    EXPECT_EQ(screen().GetPixel32(kWidth / 2, kHeight / 2), (Color32{0, 0, 255, 255}));
}

TEST_F(GlSceneTest, ParticlesDrawAsCameraFacingQuads) {
    MakeCamera();
    auto& o = Make("Sparks");
    o.transform().position({0, 0, 5});
    auto* particles = o.AddComponent<ParticleSystem>();
    // Zero speed keeps the particle at the object's position, and a zero rate leaves the one from
    // Emit as the only particle. A size of 2 at distance 5 covers the centre of the screen but not
    // its corner.
    particles->startSpeed = 0;
    particles->startSize = 2;
    particles->rateOverTime = 0;
    particles->startColor = Color(1, 1, 0, 1);
    particles->Emit(1);
    Tick();
    const Color32 c = screen().GetPixel32(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 200);
    EXPECT_EQ(screen().GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
}

TEST_F(GlSceneTest, ARendererWithoutItsMeshIsNamedOnceAndDrawnAsAMagentaBox) {
    MakeCamera();
    auto& o = Make("Broken");
    o.transform().position({0, 0, 3});
    o.AddComponent<MeshRenderer>()->sharedMaterial(Colored(Color(1, 1, 1, 1)));
    // A filter whose mesh is still to come (a camera quad before its Start) draws nothing, silently.
    auto& pending = Make("Pending");
    pending.transform().position({0, 0, 2});
    pending.AddComponent<MeshFilter>();
    pending.AddComponent<MeshRenderer>()->sharedMaterial(Colored(Color(0, 1, 0, 1)));
    // Three frames with an error count of 1 show that the report is not repeated per frame.
    Ticks(3);
    // The pending object is nearer, at z = 2 against 3, so anything drawn for it would hide the
    // magenta box here.
    EXPECT_EQ(screen().GetPixel32(kWidth / 2, kHeight / 2), (Color32{255, 0, 255, 255}));
    EXPECT_TRUE(log().Contains("MeshRenderer on 'Broken': no MeshFilter with its mesh; drawn as a magenta box"));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(GlSceneTest, AMissingTextureIsNamedAndGivesTheMagentaPlaceholder) {
    auto texture = Texture2D::Find("textures/missing");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->placeholder);
    EXPECT_EQ(texture->picture->GetPixel32(0, 0), Texture2D::kPlaceholderColor);
    EXPECT_TRUE(log().Contains("Texture 'textures/missing' not found"));
    // Asking again for the same missing name must not add a second error.
    Texture2D::Find("textures/missing");
    EXPECT_EQ(Errors(), 1) << "reported once";
    // This request follows the error count, so what it logs cannot disturb that check.
    Texture2D::Find("../outside");
    EXPECT_TRUE(log().Contains("is refused"));
}

TEST_F(GlSceneTest, AScreenshotDecodesToTheScreenSize) {
    MakeCamera().backgroundColor(Color(1, 0, 0, 1));
    Tick();
    const std::string path = (TempDir() / "shot.png").string();
    ASSERT_TRUE(screen().SavePng(path));
    auto decoded = Texture2D::LoadFile(path, "shot");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->picture->width(), kWidth);
    EXPECT_EQ(decoded->picture->height(), kHeight);
    // Pure red would come back as blue if saving or loading swapped the channel order.
    EXPECT_EQ(decoded->picture->GetPixel32(5, 5), (Color32{255, 0, 0, 255}));
}

}  // namespace

namespace {

// Built on EngineTest and not GlTest, because the test gives the render service a renderer around
// its own context.
class GlSeamTest : public testing_support::EngineTest {};

// A window's context as the seam sees it: a drawable of its own size, and a Present per frame.
class CountingContext final : public RenderContext {
public:
    // Owns the inner context but only borrows the counter, which the test reads after its frames.
    explicit CountingContext(std::unique_ptr<RenderContext> inner, int* presents)
        : inner_(std::move(inner)), presents_(presents) {}
    bool MakeCurrent() override { return inner_->MakeCurrent(); }
    // Counts the call without passing it on to the inner context.
    void Present() override { ++*presents_; }
    glm::ivec2 DrawableSize() const override { return {32, 24}; }
    std::string Describe() const override { return "counting " + inner_->Describe(); }

private:
    std::unique_ptr<RenderContext> inner_;
    int* presents_;
};

TEST_F(GlSeamTest, AWindowContextIsShownOnceAFrameAndNamedInTheLog) {
    std::string reason;
    auto headless = CreateHeadlessContext(reason);
    ASSERT_TRUE(headless) << reason;
    int presents = 0;
    RenderService::Current()->renderer(
        std::make_unique<GlFrameRenderer>(std::make_unique<CountingContext>(std::move(headless), &presents)));
    Ticks(3);
    EXPECT_EQ(presents, 3);
    // The name comes from Describe, the prefix plus the inner context's own text. llvmpipe is
    // Mesa's software rasteriser, so this check needs the tests to run on that driver.
    EXPECT_TRUE(log().Contains("Renderer: counting llvmpipe"));
}

TEST_F(GlSceneTest, TheCameraQuadsFadeColourBlendsByItsAlpha) {
    MakeCamera().backgroundColor(Color(1, 1, 1, 1));
    auto quad = std::make_shared<Material>("Fade", std::make_shared<Shader>("Unlit", nullptr));
    quad->SetColor("_MainColor", Color(0, 0, 0, 0.25f));
    MakeBox({0, 0, 1}, {5, 5, 0.01f}, quad);
    Tick();
    // A black layer of alpha 0.25 leaves 0.75 of the white background: 255 * 0.75 = 191.25.
    EXPECT_NEAR(screen().GetPixel32(kWidth / 2, kHeight / 2).r, 191, 2);
}

}  // namespace
