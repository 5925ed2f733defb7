/*
 * Replaces the dithering shader with one that records its inputs, then checks what the effect
 * sends on each rendered frame. The effect derives the horizontal resolution from the vertical one
 * and the screen's shape, stores it back into res and passes it on with the intensity and
 * precision. When the shader or camera is missing, the picture must still get through and the
 * error must appear once.
 */
#include "engine/rendering/Material.h"
#include "game/effects/DitherEffect.h"

#include "RetroEffectsFixture.h"

using namespace engine;
using effects_test::RetroEffectsTest;
using game::DitherEffect;

namespace {

// What the dithering shader was handed on its last run.
struct ShaderInputs {
    int runs = 0;
    // Starting at -1 keeps an input that was never sent apart from a real one.
    float resX = -1, resY = -1, intens = -1;
    int prec = -1;
};

class DitherEffectTest : public RetroEffectsTest {
protected:
    // The callback captures the fixture, so the shader must not run after the fixture is gone. It
    // reads the old run count before replacing the whole record, and its green output proves that
    // the pass reached the screen.
    std::shared_ptr<Shader> RecordingShader() {
        return std::make_shared<Shader>("Retro/Dither", [this](RenderTarget&, RenderTarget& dst, Material& m) {
            seen = {seen.runs + 1, m.GetFloat("_ResX"), m.GetFloat("_ResY"), m.GetFloat("_Intens"), m.GetInt("prec")};
            dst.Clear(Color::green());
        });
    }
    DitherEffect& MakeEffect(Vector2 res, bool withShader = true, bool withCamera = true) {
        BuildScope scope;
        Camera& cam = MakeCamera();
        auto* e = cam.gameObject().AddComponent<DitherEffect>();
        if (withCamera) e->cam = &cam;
        if (withShader) e->effect = RecordingShader();
        e->res = res;
        e->intensity = 0.35f;
        e->prec = 6;
        return *e;
    }
    ShaderInputs seen;
};

TEST_F(DitherEffectTest, AFullHdCameraDerivesTheHorizontalResolution) {
    DitherEffect& e = MakeEffect({0, 180});
    Tick();
    ASSERT_NE(e.material(), nullptr);
    EXPECT_NE(e.material().get(), nullptr);
    EXPECT_EQ(e.material()->shader(), e.effect);  // made from the shader, owned by the component
    EXPECT_EQ(seen.runs, 1);
    // The width follows the screen's shape: 180 * 1920 / 1080 = 320. Halving res.y to 90 below
    // gives 160.
    EXPECT_FLOAT_EQ(seen.resX, 320);
    EXPECT_FLOAT_EQ(seen.resY, 180);
    EXPECT_FLOAT_EQ(seen.intens, 0.35f);
    EXPECT_EQ(seen.prec, 6);
    EXPECT_FLOAT_EQ(e.res.x, 320);  // stored back
    EXPECT_EQ(service().screen().GetPixel32(5, 5), ToColor32(Color::green()));

    // The fields are read on every pass.
    e.intensity = 0.9f;
    e.prec = 2;
    e.res.y = 90;
    Tick();
    EXPECT_EQ(seen.runs, 2);
    EXPECT_FLOAT_EQ(seen.resX, 160);
    EXPECT_FLOAT_EQ(seen.intens, 0.9f);
    EXPECT_EQ(seen.prec, 2);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DitherEffectTest, TheHorizontalResolutionRoundsAndStaysAsSetOnATallPicture) {
    struct Case {
        int screenW, screenH;
        float resY, wantX;
    };
    // The width is resY times screen width over height, rounded: 270 * 2400 / 1080 = 600. The
    // square screen keeps 77 for both, and the tall one leaves the preset 12 untouched.
    for (auto [sw, sh, resY, wantX] :
         {Case{2400, 1080, 270, 600}, Case{1000, 1000, 77, 77}, Case{2340, 1080, 100, 217},  // 216.67 rounds up
          Case{1080, 1920, 180, 12}}) {  // taller than wide: x stays
        Screen::SetResolution(sw, sh);
        DitherEffect& e = MakeEffect({12, resY});
        Tick();
        EXPECT_FLOAT_EQ(seen.resX, wantX) << sw << " x " << sh;
        EXPECT_FLOAT_EQ(seen.resY, resY);
        // The old camera has to go at once, or its effect would run again in the next case and
        // could overwrite the recorded inputs.
        DestroyImmediate(e.gameObject());
    }
}

TEST_F(DitherEffectTest, AMissingShaderOrCameraIsReportedOnceAndThePictureStillPasses) {
    DitherEffect& noShader = MakeEffect({0, 180}, false);
    Tick();
    EXPECT_EQ(log().Count("DitherEffect on 'Main Camera': no effect shader is set; the picture passes undithered",
                          LogType::Error),
              1);
    RenderTarget src = Pattern(16, 9), dst(16, 9);
    // Calling the pass directly allows a pixel-by-pixel comparison of input and output. The
    // material exists even without a shader and still receives the derived resolution.
    noShader.OnRenderImage(src, dst);
    EXPECT_TRUE(SamePixels(src, dst));
    EXPECT_FLOAT_EQ(noShader.material()->GetFloat("_ResX"), 320);
    DestroyImmediate(noShader.gameObject());

    DitherEffect& noCamera = MakeEffect({40, 180}, true, false);
    Ticks(3);
    EXPECT_EQ(
        log().Count("DitherEffect on 'Main Camera': no cam is set; the resolution is sent as set", LogType::Error), 1);
    // Three frames give three shader runs but one error, and the preset 40 is sent because there
    // is no camera to derive a width from.
    EXPECT_EQ(seen.runs, 3);
    EXPECT_FLOAT_EQ(seen.resX, 40);
    EXPECT_FLOAT_EQ(seen.resY, 180);
    (void)noCamera;
}

}  // namespace
