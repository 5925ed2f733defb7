/*
 * Starts tweens on materials and lights, then compares values midway and at the end. Time advances
 * in ticks of 0.02 s. A tween given a material by shared pointer holds on to it, while one given a
 * light ends when that light is destroyed.
 */
#include "engine/rendering/Light.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTweens.h"

#include "EngineTest.h"

using namespace engine;

namespace {

using RenderTweensTest = testing_support::EngineTest;

TEST_F(RenderTweensTest, MaterialColourAndFadeReachTheirEnds) {
    auto mat = std::make_shared<Material>("Quad");
    mat->color({1, 0, 0, 1});
    mat->SetColor("_MainColor", {0, 1, 0, 0});
    DOColor(*mat, Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
    DOFade(*mat, 0.8f, "_MainColor", 1.0f).SetEase(Ease::Linear);
    // 25 ticks are 0.5 s, half of each tween: the fade runs from alpha 0 to 0.8 and so stands at
    // 0.4.
    Ticks(25);
    EXPECT_NEAR(mat->color().r, 0.5f, 0.03f);
    EXPECT_NEAR(mat->color().b, 0.5f, 0.03f);
    EXPECT_NEAR(mat->GetColor("_MainColor").a, 0.4f, 0.03f);
    EXPECT_EQ(mat->GetColor("_MainColor").g, 1.0f);  // a fade leaves the colour alone
    Ticks(30);
    EXPECT_EQ(mat->color(), Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(mat->GetColor("_MainColor").a, 0.8f);
}

TEST_F(RenderTweensTest, ASharedPointerTweenKeepsTheMaterialAlive) {
    std::weak_ptr<Material> watch;
    {
        auto mat = std::make_shared<Material>("Temp");
        watch = mat;
        DOFade(mat, 0.0f, 0.5f);
    }
    // The local pointer is gone, so the running tween must own the material.
    EXPECT_FALSE(watch.expired());
    Ticks(30);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RenderTweensTest, IntensityTweenIsBoundToTheLight) {
    auto& light = *Make("Sun").AddComponent<Light>();
    light.intensity(1.5f);
    DOIntensity(light, 0.5f, 1.0f);
    Ticks(60);
    EXPECT_FLOAT_EQ(light.intensity(), 0.5f);

    DOIntensity(light, 3.0f, 1.0f);
    Ticks(10);
    EXPECT_TRUE(Tween::IsTweening(light));
    DestroyImmediate(light.gameObject());
    Ticks(10);
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

}  // namespace
