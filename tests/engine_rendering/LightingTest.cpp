/*
 * Checks the values that lights and fog give for a point or a distance, and which fog is in force.
 * Lights are changed step by step on one object, so each expectation builds on the setters before
 * it. Fog comes in two forms: overrides held in a volume's profile, chosen among volumes by
 * priority, and global render settings, which must return to their defaults with a new runtime.
 */
#include "engine/rendering/FogVolume.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/RenderSettings.h"

#include "EngineTest.h"

using namespace engine;

namespace {

using LightingTest = testing_support::EngineTest;

TEST_F(LightingTest, LightValuesStayInTheirRanges) {
    auto& light = *Make("Flashlight").AddComponent<Light>();
    light.type(LightType::Spot);
    // Negative values become 0: an input of -1 also gives a range of -4, which is stored as 0.
    for (auto [in, want] : {std::pair{2.5f, 2.5f}, {-1.0f, 0.0f}}) {
        light.intensity(in);
        light.range(in * 4);
        EXPECT_EQ(light.intensity(), want);
        EXPECT_EQ(light.range(), want * 4);
    }
    // The spot angle is held between 1 and 179 degrees, so 0 becomes 1 and 200 becomes 179.
    for (auto [in, want] : {std::pair{45.0f, 45.0f}, {0.0f, 1.0f}, {200.0f, 179.0f}}) {
        light.spotAngle(in);
        EXPECT_EQ(light.spotAngle(), want);
    }
}

TEST_F(LightingTest, AttenuationFollowsTypeRangeConeAndEnabled) {
    auto& obj = Make("Lamp");
    auto& light = *obj.AddComponent<Light>();
    light.range(10);
    light.intensity(2);
    EXPECT_FLOAT_EQ(light.Attenuation({0, 0, 0}), 2.0f);
    EXPECT_GT(light.Attenuation({0, 0, 5}), 0.0f);
    EXPECT_LT(light.Attenuation({0, 0, 5}), 2.0f);
    EXPECT_EQ(light.Attenuation({0, 0, 10.5f}), 0.0f);
    light.type(LightType::Spot);
    light.spotAngle(30);
    EXPECT_GT(light.Attenuation({0, 0, 5}), 0.0f);
    // The point is about 5.1 away, inside the range of 10, but some 79 degrees off the axis. Only
    // the cone can make this zero.
    EXPECT_EQ(light.Attenuation({5, 0, 1}), 0.0f);  // outside the cone
    light.type(LightType::Directional);
    // A directional light ignores the range of 10 and the spot angle still set on it, and gives
    // its full intensity at 500.
    EXPECT_FLOAT_EQ(light.Attenuation({0, 0, 500}), 2.0f);
    light.enabled(false);
    EXPECT_EQ(light.Attenuation({0, 0, 1}), 0.0f);
}

TEST_F(LightingTest, FogOverrideIsFoundByTypeInTheProfile) {
    auto profile = std::make_shared<VolumeProfile>();
    EXPECT_EQ(profile->TryGet<FogOverride>(), nullptr);
    FogOverride& fog = profile->Add<FogOverride>();
    fog.color = Color::gray();
    fog.maxDistance = 40;
    EXPECT_EQ(&profile->Add<FogOverride>(), &fog);  // one per type
    FogOverride* found = nullptr;
    ASSERT_TRUE(profile->TryGet(found));
    EXPECT_EQ(found, &fog);
    // The factor grows with distance up to maxDistance: 20 / 40 = 0.5.
    EXPECT_FLOAT_EQ(found->Factor(20), 0.5f);

    auto& volume = MakeWith<FogVolume>("Volume", [&](FogVolume& v) { v.profile = profile; });
    EXPECT_EQ(volume.profile->TryGet<FogOverride>()->maxDistance, 40.0f);
}

TEST_F(LightingTest, ActiveFogComesFromTheEnabledVolumeWithTheHighestPriority) {
    EXPECT_EQ(FogVolume::ActiveFog(), nullptr);
    auto low = std::make_shared<VolumeProfile>();
    auto high = std::make_shared<VolumeProfile>();
    FogOverride& lowFog = low->Add<FogOverride>();
    FogOverride& highFog = high->Add<FogOverride>();
    MakeWith<FogVolume>("Low", [&](FogVolume& v) { v.profile = low; });
    auto& h = MakeWith<FogVolume>("High", [&](FogVolume& v) {
        v.profile = high;
        v.priority = 2;
    });
    // This volume has the highest priority but is given no profile, so it must be passed over and
    // not hide the fog below it.
    MakeWith<FogVolume>("Empty", [](FogVolume& v) { v.priority = 5; });
    EXPECT_EQ(FogVolume::ActiveFog(), &highFog);
    highFog.active = false;
    EXPECT_EQ(FogVolume::ActiveFog(), &lowFog);
    // The override is switched back on before the volume is disabled, so the next check rests on
    // the volume's state alone.
    highFog.active = true;
    h.enabled(false);
    EXPECT_EQ(FogVolume::ActiveFog(), &lowFog);
}

TEST_F(LightingTest, RenderSettingsFogAndTheirResetWithANewRuntime) {
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::FogFactor(50), 0.0f);
    RenderSettings::fog(true);
    RenderSettings::fogStartDistance(10);
    RenderSettings::fogEndDistance(30);
    RenderSettings::fogColor(Color::black());
    // Linear fog: (20 - 10) / (30 - 10) = 0.5. Beyond the end distance the factor stays at 1.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(20), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(99), 1.0f);
    // The runtime is replaced by hand in the middle of the test. SetUp has to follow, because the
    // framework calls TearDown once more at the end.
    TearDown();
    SetUp();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogEndDistance(), 300.0f);
}

}  // namespace
