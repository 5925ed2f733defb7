/*
 * Follows a manager that fades sun lights and fog between day, night and custom settings. Its
 * setters move the old target into the prev fields and store a new one; each frame then steps the
 * intensity toward that target, and the fog colour is blended by how far the intensity has come.
 * The first frame creates the suns and reads the fog's starting state, but an aim made before it
 * must survive. Triggers reach the same setters through the collider that enters them.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/FogVolume.h"
#include "engine/rendering/Light.h"
#include "game/effects/DayNightManager.h"
#include "game/effects/DayNightTrigger.h"

#include "game_services/AdButtonsFixture.h"

using namespace engine;
using game::DayNightManager;
using game::DayNightTrigger;

namespace {

// The starting fog matches neither the day nor the night colour, so a blend that begins from the
// wrong end gives a visibly different result.
const Color kStartFog{0.2f, 0.2f, 0.2f, 1};
const Color kDayFog{0.8f, 0.9f, 1.0f, 1};
const Color kNightFog{0.0f, 0.0f, 0.1f, 1};

// Blended colours carry rounding from many small steps, so each channel is compared with a
// tolerance.
void ExpectColorNear(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-3f);
    EXPECT_NEAR(got.g, want.g, 1e-3f);
    EXPECT_NEAR(got.b, want.b, 1e-3f);
    EXPECT_NEAR(got.a, want.a, 1e-3f);
}

class DayNightTest : public adbuttons_test::AdButtonsTest {
protected:
    void SetUp() override {
        AdButtonsTest::SetUp();
        profile = std::make_shared<VolumeProfile>();
        fog = &profile->Add<FogOverride>();
        fog->color = kStartFog;
        // The manager copies this distance to the camera's far plane when it starts.
        fog->maxDistance = 60;
        auto& vol = *Make("Volume").AddComponent<FogVolume>();
        vol.profile = profile;
        volume = Ref<FogVolume>(vol);
        // The light sits on a child, as a sun model's would.
        sun = std::make_shared<Prefab>("Sun", [](SceneObject& root) {
            // The manager has to search below the root to find this light, and the tests reach the
            // root again through the light's parent.
            SceneObject::Create("Light", &root.transform()).AddComponent<Light>()->type(LightType::Directional);
        });
    }

    // The starting intensity equals the day value of 1.5. At 0.5 per second the fall to the night
    // value of 0.5 takes two seconds, or 100 ticks. The camera is added before the manager, and
    // leaving it out exercises the error path.
    DayNightManager& MakeManager(bool withCamera = true, int suns = 2) {
        BuildScope scope;
        auto& obj = Make("PlayerCamera");
        if (withCamera) obj.AddComponent<Camera>();
        auto& m = *obj.AddComponent<DayNightManager>();
        m.volume = volume;
        for (int i = 0; i < suns; ++i) m.SunPrefabs.push_back(sun);
        m.dayFogColor = kDayFog;
        m.dayLightIntensity = 1.5f;
        m.nightFogColor = kNightFog;
        m.nightLightIntensity = 0.5f;
        m.startLightIntensity = 1.5f;
        m.transitionSpeed = 0.5f;
        return m;
    }

    std::shared_ptr<VolumeProfile> profile;
    FogOverride* fog = nullptr;
    Ref<FogVolume> volume;
    std::shared_ptr<Prefab> sun;
};

TEST_F(DayNightTest, StartMakesOneSunPerTemplateAndTakesTheFogAsItStands) {
    auto& m = MakeManager();
    Tick();
    ASSERT_EQ(m.activeSuns.size(), 2u);
    for (const auto& light : m.activeSuns) {
        ASSERT_TRUE(light);
        EXPECT_EQ(light->intensity(), 1.5f);
        // The prefab root is what gets placed at height 100; the light only sits beneath it.
        EXPECT_EQ(light->transform().parent()->position(), Vector3(0, 100, 0));
    }
    EXPECT_EQ(m.lightIntensity(), 1.5f);
    EXPECT_EQ(m.targetLighting, 1.5f);
    EXPECT_EQ(m.prevLighting, 1.5f);
    EXPECT_EQ(m.targetColor, kStartFog);
    EXPECT_EQ(m.prevColor, kStartFog);
    EXPECT_EQ(m.f(), fog);
    EXPECT_EQ(m.GetComponent<Camera>()->farClipPlane(), 60.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DayNightTest, NightFallsOverTwoSecondsWithTheFogHalfwayAtHalfTheIntensity) {
    auto& m = MakeManager();
    Tick();
    m.SetNight();
    Ticks(50);  // 1 s at 0.5 per second
    EXPECT_NEAR(m.lightIntensity(), 1.0f, 1e-4f);
    // One second lowers the intensity from 1.5 to 1.0, half of the way to 0.5, so the fog must be
    // half blended as well. The fraction comes from the intensity and not from a separate timer.
    ExpectColorNear(fog->color, Lerp(kStartFog, kNightFog, 0.5f));
    EXPECT_NEAR(m.activeSuns[0]->intensity(), 1.0f, 1e-4f);
    Ticks(50);
    EXPECT_NEAR(m.lightIntensity(), 0.5f, 1e-4f);  // 2 s, give or take a frame of rounding
    // This extra tick absorbs the rounding left after 100 steps, which is why exact comparisons
    // can follow.
    Tick();
    EXPECT_EQ(m.lightIntensity(), 0.5f);
    EXPECT_EQ(m.activeSuns[1]->intensity(), 0.5f);
    ExpectColorNear(fog->color, kNightFog);

    // Once the intensity is reached nothing moves, even a colour aimed at it alone.
    m.SetCustom(Color::red(), 0.5f);
    Ticks(20);
    ExpectColorNear(fog->color, kNightFog);
    EXPECT_EQ(m.targetColor, Color::red());
}

TEST_F(DayNightTest, AimingAgainMidwayBlendsFromThePreviousTargetSoTheFogJumps) {
    auto& m = MakeManager();
    Tick();
    m.SetNight();
    Ticks(25);  // intensity 1.25
    m.SetDay();
    // The blend restarts from the previous target, not from the mixture on screen. At intensity
    // 1.25 the fog's red was 0.15, a quarter of the way from 0.2 to 0. One tick later it is 0.76 *
    // 0.8 = 0.61, which is the jump named in the title.
    EXPECT_EQ(m.prevColor, kNightFog);
    EXPECT_EQ(m.prevLighting, 0.5f);
    Tick();  // intensity 1.26: 76% of the way from 0.5 to 1.5
    EXPECT_NEAR(m.lightIntensity(), 1.26f, 1e-4f);
    ExpectColorNear(fog->color, Lerp(kNightFog, kDayFog, 0.76f));
}

TEST_F(DayNightTest, ACustomChangeWithADistanceMovesTheFogAndFarPlaneAtOnce) {
    auto& m = MakeManager();
    Tick();
    m.SetCustom(Color::green(), 1.0f, 30);
    EXPECT_EQ(fog->maxDistance, 30.0f);
    // A fog distance of 30 puts the far plane at 45, leaving room beyond the fog, whereas at the
    // start the two are equal. Both are checked without a tick, because the setter applies them
    // itself.
    EXPECT_EQ(m.GetComponent<Camera>()->farClipPlane(), 45.0f);
    EXPECT_EQ(m.targetLighting, 1.0f);
    m.SetCustom(Color::blue(), 0.8f);  // without a distance both stay
    EXPECT_EQ(fog->maxDistance, 30.0f);
    // No tick ran between the two calls, so green was never reached, yet it still becomes the
    // colour to blend from.
    EXPECT_EQ(m.prevColor, Color::green());
}

TEST_F(DayNightTest, DestroyingTheManagerTakesTheSunLightsButLeavesTheSuns) {
    auto& m = MakeManager();
    Tick();
    std::vector<Ref<SceneObject>> suns;
    for (const auto& light : m.activeSuns) suns.emplace_back(light->gameObject());
    // The references are copied out first because the manager's own list goes away with it, and m
    // must not be used after the destruction. A Ref tests false once its object is gone, which is
    // how the two loops tell lights from suns.
    auto lights = m.activeSuns;
    Destroy(&m.gameObject());
    Tick();
    for (const auto& light : lights) EXPECT_FALSE(light);
    for (const auto& s : suns) EXPECT_TRUE(s);
}

TEST_F(DayNightTest, ASunWhoseLightIsGoneIsSkipped) {
    auto& m = MakeManager();
    Tick();
    // The dead light keeps its slot in activeSuns, so the second sun stays at index 1 and the
    // update has to step over an empty reference.
    DestroyImmediate(m.activeSuns[0].Get());
    m.SetNight();
    Ticks(5);
    EXPECT_NEAR(m.activeSuns[1]->intensity(), m.lightIntensity(), 1e-6f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DayNightTest, WithoutFogOrCameraTheManagerSaysWhyAndStillDrivesTheSuns) {
    // The override is removed before the manager starts, so the manager finds none. The fixture's
    // fog pointer is not used in this test after that.
    profile->Remove<FogOverride>();
    auto& m = MakeManager(false, 1);
    Tick();
    EXPECT_EQ(log().Count("no Camera", LogType::Error), 1);
    EXPECT_EQ(log().Count("no fog override", LogType::Error), 1);
    m.SetCustom(Color::red(), 0.5f, 20);
    // Falling from 1.5 to 0.5 takes 100 ticks, and one more covers rounding. The sun still dims
    // although the requested fog distance has nothing to act on.
    Ticks(101);
    EXPECT_EQ(m.activeSuns[0]->intensity(), 0.5f);
}

TEST_F(DayNightTest, TheTriggerSwitchesTheManagerOfWhoeverEnters) {
    auto& m = MakeManager();
    auto& player = Make("Player");
    auto& collider = *player.AddComponent<BoxCollider>();
    // The trigger is handed the player's collider while the manager sits on a child, so the search
    // must go down the hierarchy.
    m.transform().parent(&player.transform());  // the camera sits under the player
    Tick();

    struct Case {
        DayNightTrigger::Cycle toChange;
        bool setFogDist;
        float wantLighting;
        Color wantColor;
        float wantFogDist;
    };
    // The cases share one manager and one fog, so state carries over and the order matters. Day
    // with setFogDist keeps 60, which shows that the flag counts only for Custom. The case that
    // changes the distance to 25 comes last, since the others expect 60.
    for (auto [toChange, setFogDist, wantLighting, wantColor, wantFogDist] :
         {Case{DayNightTrigger::Cycle::Night, false, 0.5f, kNightFog, 60},
          Case{DayNightTrigger::Cycle::Day, true, 1.5f, kDayFog, 60},
          Case{DayNightTrigger::Cycle::Custom, false, 0.9f, Color::yellow(), 60},
          Case{DayNightTrigger::Cycle::Custom, true, 0.9f, Color::yellow(), 25}}) {
        SCOPED_TRACE(static_cast<int>(toChange));
        auto& trigger = *Make("Trigger").AddComponent<DayNightTrigger>();
        trigger.OnIteration = false;
        trigger.toChange = toChange;
        trigger.custColor = Color::yellow();
        trigger.custLighting = 0.9f;
        trigger.setFogDist = setFogDist;
        trigger.fogDist = 25;
        // The callback is called directly, so its effect on the targets is checked without running
        // physics or advancing the fade.
        trigger.OnTriggerEnter(collider);
        EXPECT_EQ(m.targetLighting, wantLighting);
        EXPECT_EQ(m.targetColor, wantColor);
        EXPECT_EQ(fog->maxDistance, wantFogDist);
    }

    // A visitor without a manager changes nothing and is no fault.
    auto& prop = *Make("Prop").AddComponent<BoxCollider>();
    auto& trigger = *Make("Trigger").AddComponent<DayNightTrigger>();
    trigger.OnIteration = false;
    trigger.toChange = DayNightTrigger::Cycle::Day;
    trigger.OnTriggerEnter(prop);
    // The 0.9 is left from the last case. If the prop had reached the manager, Day would have made
    // it 1.5.
    EXPECT_EQ(m.targetLighting, 0.9f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DayNightTest, AnAimBeforeTheFirstFrameIsKept) {
    // A player spawned inside a night volume is entered in the first physics step, before Start.
    auto& m = MakeManager();
    m.SetNight();
    Tick();
    // The first frame must not overwrite the night target with the starting intensity of 1.5. The
    // blend still begins from the fog found in the profile, and the two suns show that set-up did
    // not run a second time.
    EXPECT_EQ(m.targetLighting, 0.5f);
    EXPECT_EQ(m.prevColor, kStartFog);
    EXPECT_EQ(m.activeSuns.size(), 2u);  // set up once only
    EXPECT_LT(m.lightIntensity(), 1.5f);
}

TEST_F(DayNightTest, DayAndNightCanBeCalledByName) {
    auto& m = MakeManager();
    Tick();
    ActionList list;
    // The list finds the method by its name, so renaming SetNight would break such a call without
    // a compile error.
    list.Add(m, "SetNight");
    list.Invoke();
    EXPECT_EQ(m.targetLighting, 0.5f);
}

}  // namespace
