/*
 * Renders small scenes and judges lighting, fog and sky by the pixels that come out. A test builds
 * a camera, boxes and lights, calls Tick to draw a frame, and then reads single pixels or the
 * brightness of a block. A changed setting shows only after the next Tick, so each reading follows
 * one. Most bounds are loose, so they test the effect of a setting and not an exact shade.
 */
#include "GlTest.h"

using namespace engine;

namespace {

class GlFrameRendererTest : public testing_support::GlTest {};

TEST_F(GlFrameRendererTest, LitBoxShowsItsColourAtTheCentreAndTheBackgroundAtTheCorners) {
    MakeCamera();
    MakeBox({0, 0, 5}, {2, 2, 2}, Colored(Color(1, 0, 0, 1)));
    MakeLight(LightType::Directional, {0, 0, 0}, {0, 0, 0}).intensity(1);  // shines along +Z onto the box's front
    Tick();
    const Color32 centre = screen().GetPixel32(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 20);
    EXPECT_LT(centre.b, 20);
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_EQ(screen().GetPixel32(x, y), (Color32{0, 0, 0, 255})) << x << "," << y;
}

}  // namespace

namespace {

class GlLightingTest : public testing_support::GlTest {
protected:
    // A grey wall filling the view 6 units ahead, and a spot light (a flashlight) at the camera.
    Light& DarkRoomWithFlashlight() {
        MakeCamera();
        MakeBox({0, 0, 6}, {30, 30, 1}, Colored(Color(0.8f, 0.8f, 0.8f, 1)));
        Light& torch = MakeLight(LightType::Spot, {0, 0, 0});
        torch.spotAngle(30);
        torch.range(15);
        torch.intensity(2);
        return torch;
    }
    // Reads a block around the middle of the screen rather than a single pixel.
    float Centre() { return Brightness(kWidth / 2 - 3, kHeight / 2 - 3, kWidth / 2 + 3, kHeight / 2 + 3); }
    float Corner() { return Brightness(0, 0, 6, 6); }
};

TEST_F(GlLightingTest, DarkRoomIsDarkWithTheFlashlightOffAndBrightWhereItPoints) {
    Light& torch = DarkRoomWithFlashlight();
    // The flashlight is the only light made here, so with it off the wall has to be almost black.
    torch.enabled(false);
    Tick();
    EXPECT_LT(Centre(), 0.02f);
    torch.enabled(true);
    Tick();
    EXPECT_GT(Centre(), 0.5f);
    EXPECT_LT(Corner(), 0.02f) << "outside the cone stays dark";
}

TEST_F(GlLightingTest, SpotRangeIntensityAndColourChangeWhatItLights) {
    Light& torch = DarkRoomWithFlashlight();
    Tick();
    const float full = Centre();
    torch.intensity(0.5f);
    Tick();
    const float weak = Centre();
    // The intensity fell to a quarter, from 2 to 0.5, but only a halving is required, which leaves
    // room for a full reading that was capped at white.
    EXPECT_LT(weak, full * 0.5f);
    // Put back before the range is cut, so the darkness that follows can only come from the range.
    torch.intensity(2);
    torch.range(5);  // the wall is 5.5 away
    Tick();
    EXPECT_LT(Centre(), 0.02f);
    torch.range(15);
    torch.color(Color(0, 0, 1, 1));
    Tick();
    const Color32 c = screen().GetPixel32(kWidth / 2, kHeight / 2);
    EXPECT_LT(c.r, 10);
    EXPECT_GT(c.b, 100);
}

TEST_F(GlLightingTest, PointAndAmbientLightAddUp) {
    MakeCamera();
    // A white wall returns the light unchanged, so an ambient level of 0.25 must read as 0.25 on
    // screen.
    MakeBox({0, 0, 6}, {30, 30, 1}, Colored(Color(1, 1, 1, 1)));
    RenderSettings::ambientLight(Color(0.25f, 0.25f, 0.25f, 1));
    Tick();
    EXPECT_NEAR(Centre(), 0.25f, 0.02f);
    EXPECT_NEAR(Corner(), 0.25f, 0.02f);
    // The wall's front face is at 6 - 0.5 = 5.5, so the light hangs 1.5 in front of its centre,
    // well within the range of 4.
    MakeLight(LightType::Point, {0, 0, 4}).range(4);
    Tick();
    EXPECT_GT(Centre(), 0.6f);
    EXPECT_NEAR(Corner(), 0.25f, 0.02f) << "beyond its range";
}

TEST_F(GlLightingTest, FogDarkensADistantBoxMoreThanANearOne) {
    MakeCamera();
    // Full ambient light on white boxes gives them the same brightness before fog, so a difference
    // between them comes from the fog.
    RenderSettings::ambientLight(Color(1, 1, 1, 1));
    MakeBox({-1.5f, 0, 5}, {1, 1, 1}, Colored(Color(1, 1, 1, 1)));
    MakeBox({1.5f * 5, 0, 25}, {5, 5, 5}, Colored(Color(1, 1, 1, 1)));  // the same size on screen, five times as far
    RenderSettings::fog(true);
    RenderSettings::fogMode(FogMode::Linear);
    RenderSettings::fogColor(Color(0, 0, 0, 1));
    RenderSettings::fogStartDistance(0);
    // The front faces are at 5 - 0.5 = 4.5 and 25 - 2.5 = 22.5. Linear fog over 0 to 40 leaves (40
    // - 4.5) / 40 = 0.89 of the near box and (40 - 22.5) / 40 = 0.44 of the far one, which the
    // bounds below bracket.
    RenderSettings::fogEndDistance(40);
    Tick();
    const int y = kHeight / 2;
    const float nearBox = Brightness(kWidth / 2 - 14, y - 1, kWidth / 2 - 10, y + 1);
    const float farBox = Brightness(kWidth / 2 + 10, y - 1, kWidth / 2 + 14, y + 1);
    EXPECT_GT(nearBox, 0.75f);
    EXPECT_LT(farBox, 0.5f);
    // The lower bound shows that the far box was really sampled, since fog and an empty background
    // could both read as black.
    EXPECT_GT(farBox, 0.1f);
}

}  // namespace

namespace {

TEST_F(GlLightingTest, AFoggedSkyIsTheFogColour) {
    auto& camera = MakeCamera();
    // The sky is drawn in the background colour while fog is off, so the first reading is blue.
    camera.clearFlags(CameraClearFlags::Skybox);
    camera.backgroundColor(Color(0, 0, 1, 1));
    Tick();
    EXPECT_EQ(screen().GetPixel32(1, 1), (Color32{0, 0, 255, 255}));
    RenderSettings::fog(true);
    RenderSettings::fogColor(Color(1, 0, 0, 1));
    Tick();
    EXPECT_EQ(screen().GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
    // Fog is still on here: a solid background ignores it and turns blue again, while the sky took
    // the fog's red.
    camera.clearFlags(CameraClearFlags::SolidColor);
    Tick();
    EXPECT_EQ(screen().GetPixel32(1, 1), (Color32{0, 0, 255, 255}));
}

}  // namespace
