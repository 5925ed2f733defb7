/*
 * Drives a texture scroller, a rotater and a frame-time smoother through simulated ticks and reads
 * the material, transform or field that each one changes. The first two are left idle, switched on
 * by name through Messages and then switched off directly, so a value that moves outside the
 * active stretch fails the test.
 */
#include "engine/core/Messages.h"
#include "engine/rendering/Material.h"
#include "game/effects/FPSDisplay.h"
#include "game/effects/Rotater.h"
#include "game/effects/ScrollUV.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class AnimatorsTest : public testing_support::EngineTest {};

TEST_F(AnimatorsTest, ScrollUVMovesTheMainTextureOffsetOnlyWhileScrolling) {
    auto mat = std::make_shared<Material>("Water");
    auto& scroll = MakeWith<game::ScrollUV>("Water", [&](game::ScrollUV& s) {
        s.mat = mat;
        s.axis = {1, 0.5f};
        s.scrollSpeed = 2;
    });
    Ticks(5);
    EXPECT_EQ(mat->GetTextureOffset("_MainTex"), Vector2(0, 0));
    EXPECT_TRUE(Messages::Call(scroll, "ToggleScroll", true));
    // The displacement is axis times speed times time: x is 1 * 2 * 0.2 = 0.4 and y is 0.5 * 2 *
    // 0.2 = 0.2.
    Ticks(10);  // 0.2 s
    EXPECT_NEAR(mat->GetTextureOffset("_MainTex").x, 0.4f, 1e-4f);
    EXPECT_NEAR(mat->GetTextureOffset("_MainTex").y, 0.2f, 1e-4f);
    scroll.ToggleScroll(false);
    Ticks(10);
    EXPECT_NEAR(scroll.currDisplacement.x, 0.4f, 1e-4f);

    MakeWith<game::ScrollUV>("Bare", [](game::ScrollUV& s) { s.IsScrolling = true; });
    Ticks(3);
    EXPECT_EQ(log().Count(LogType::Error), 1);  // said once
    EXPECT_TRUE(log().Contains("ScrollUV on 'Bare': mat is not set, so nothing scrolls"));
}

TEST_F(AnimatorsTest, RotaterSpinsInItsOwnSpaceWhileRotating) {
    auto& parentObj = Make("Turned");
    parentObj.transform().rotation(Euler(0, 90, 0));
    auto& child = Make("Fan", &parentObj.transform());
    auto* r = child.AddComponent<game::Rotater>();
    r->axis = {0, 0, 1};
    r->speed = 90;
    Ticks(5);
    EXPECT_EQ(child.transform().localRotation(), Quaternion(1, 0, 0, 0));
    EXPECT_TRUE(Messages::Call(*r, "ToggleRotation", true));
    Ticks(50);  // one second: a quarter turn about its own Z
    const Quaternion want = Euler(0, 0, 90);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(child.transform().localRotation(), want)), 1, 1e-4f);
    r->ToggleRotation(false);
    Ticks(10);
    EXPECT_NEAR(std::abs(glm::dot(child.transform().localRotation(), want)), 1, 1e-4f);
}

TEST_F(AnimatorsTest, FPSDisplaySmoothsTheRealFrameTime) {
    auto* fps = Make("FPS").AddComponent<game::FPSDisplay>();
    Tick(0.1f);
    // One frame closes a tenth of the gap from 0 to 0.1, which gives 0.01. The 200 frames below
    // leave almost nothing of the gap to 0.05.
    EXPECT_NEAR(fps->deltaTime, 0.01f, 1e-6f);
    Time::timeScale(0);  // real time: a paused game still counts
    for (int i = 0; i < 200; ++i) Tick(0.05f);
    EXPECT_NEAR(fps->deltaTime, 0.05f, 1e-4f);
}

}  // namespace
