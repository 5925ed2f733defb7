/*
 * Tests a flashlight whose light output is the product of base values, a profile and an animated
 * factor, along with the trigger volume that hands out profiles. The switch (toggle) and the power
 * are separate states: input flips the first once Activated is set, while SetPower drives the
 * animator, whose clip end raises OnPowerOff. The tests change state, run ticks so that the light
 * and animator catch up, and count events through the fixture's listeners. The trigger tests walk
 * objects into a volume that works for one entry only.
 */
#include "engine/ui/UI.h"
#include "game/interaction/FlashLightProfileTrigger.h"

#include "game_flow/FlowFixture.h"

using namespace engine;
using flow_test::FlowTest;
using game::FlashLight;

namespace {

class FlashLightTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        flash = &MakeFlashLight();
        // This is a plain pointer to a light the flashlight refers to, so it is valid only while
        // that light exists.
        light = flash->lightSource.Get();
        flash->OnProfileChange.Add([this] { ++profileChanges; });
        flash->OnPowerOff.Add([this] { ++powerOffs; });
    }

    /// A canvas with two buttons: "Button_F" at (0,0)-(100,100) and "Button_E" at (200,0)-(300,100).
    void MakeButtons() {
        auto& canvasObj = CreateUIObject("Canvas");
        canvasObj.AddComponent<Canvas>();
        for (auto [name, x] : {std::pair{"Button_F", 0.0f}, std::pair{"Button_E", 200.0f}}) {
            auto& b = CreateUIObject(name, &canvasObj.transform());
            auto& rt = *b.GetComponent<RectTransform>();
            // With anchors and pivot at zero, anchoredPosition places the button's lower left
            // corner directly. The touch at (50,50) is then inside Button_F and the one at
            // (250,50) inside Button_E.
            rt.anchorMin({0, 0});
            rt.anchorMax({0, 0});
            rt.pivot({0, 0});
            rt.sizeDelta({100, 100});
            rt.anchoredPosition({x, 0});
            b.AddComponent<Image>();
            b.AddComponent<Button>();
        }
    }

    FlashLight* flash = nullptr;
    Light* light = nullptr;
    int profileChanges = 0;
    int powerOffs = 0;
};

TEST_F(FlashLightTest, LightIsItsBaseValuesTimesProfileTimesAnimatedFactor) {
    Tick();
    EXPECT_FLOAT_EQ(flash->lightRange(), 10);
    EXPECT_FLOAT_EQ(flash->lightMagnitude(), 2);
    EXPECT_FLOAT_EQ(light->range(), 10);
    EXPECT_FLOAT_EQ(light->intensity(), 2);
    EXPECT_FALSE(flash->Activated);  // profile changes work before the player owns the light

    struct Case {
        const char* what;
        std::function<void()> change;
        float range, intensity;
    };
    // The changes add up from case to case, so the order matters. The profile gives range 10 *
    // 0.25 = 2.5 and intensity 2 * 0.5 = 1. Raising the profile intensity to 2 gives 4, magnitude
    // 3 gives 3 * 2 = 6, and base range 8 gives 8 * 0.25 = 2.
    for (const Case& c : {
             Case{"profile",
                  [&] {
                      flash->SetProfile({0.5f, 0.25f});
                  },
                  2.5f, 1.0f},
             Case{"intensity", [&] { flash->SetIntensity(2); }, 2.5f, 4.0f},
             Case{"magnitude", [&] { flash->SetLightMagnitude(3); }, 2.5f, 6.0f},
             Case{"base range", [&] { flash->SetRange(8); }, 2.0f, 6.0f},
         }) {
        int before = profileChanges;
        c.change();
        // Each setter raises the event exactly once and before any tick, while the light itself is
        // checked only after frames have run.
        EXPECT_EQ(profileChanges, before + 1) << c.what;
        Ticks(2);
        EXPECT_FLOAT_EQ(light->range(), c.range) << c.what;
        EXPECT_FLOAT_EQ(light->intensity(), c.intensity) << c.what;
    }
    flash->animIntensity = 0.5f;  // as a clip would write it, here with no clip playing over it
    // A running animator would write animIntensity again and hide the value set here. With it off,
    // the intensity is 3 * 2 * 0.5 = 3.
    flash->gameObject().GetComponent<Animator>()->enabled(false);
    Tick();
    EXPECT_FLOAT_EQ(light->intensity(), 3.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FlashLightTest, ToggleInputWorksOnlyOnceActivatedAndOnlyOnButtonF) {
    MakeButtons();
    flash->SetToggle(false);
    Tick();
    struct Press {
        const char* what;
        std::function<void()> down, up;
        bool toggles;
    };
    // Each press is paired with its release, so the next one starts with nothing held down.
    const std::vector<Press> presses = {
        {"key F", [&] { input().Key(KeyCode::F, true); }, [&] { input().Key(KeyCode::F, false); }, true},
        {"touch on Button_F",
         [&] {
             input().TouchDown(0, {50, 50});
         },
         [&] { input().TouchUp(0); }, true},
        {"mouse on Button_F",
         [&] {
             input().MouseMove({50, 50}), input().MouseButton(0, true);
         },
         [&] { input().MouseButton(0, false); }, true},
        {"touch on Button_E",
         [&] {
             input().TouchDown(0, {250, 50});
         },
         [&] { input().TouchUp(0); }, false},
        {"touch on nothing",
         [&] {
             input().TouchDown(0, {1000, 800});
         },
         [&] { input().TouchUp(0); }, false},
        {"key E", [&] { input().Key(KeyCode::E, true); }, [&] { input().Key(KeyCode::E, false); }, false},
    };
    for (bool activated : {false, true}) {
        flash->Activated = activated;
        for (const Press& p : presses) {
            bool before = flash->toggle();
            p.down();
            Tick();
            // Comparing with != works as an exclusive or: the expected state is the old one,
            // flipped only when the flashlight is activated and this press counts.
            EXPECT_EQ(flash->toggle(), before != (activated && p.toggles)) << p.what << " activated=" << activated;
            EXPECT_EQ(light->enabled(), flash->toggle()) << p.what;
            p.up();
            Ticks(2);  // holding or releasing does not toggle again
            EXPECT_EQ(flash->toggle(), before != (activated && p.toggles)) << p.what;
        }
    }
    // A second finger tapping Button_F while the first holds the stick area still toggles.
    bool before = flash->toggle();
    // Finger 0 stays down while finger 1 lands, so the input check has to look at every touch and
    // not just the first.
    input().TouchDown(0, {1000, 800});
    Tick();
    input().TouchDown(1, {50, 50});
    Tick();
    EXPECT_NE(flash->toggle(), before);
    EXPECT_TRUE(flash->isPowered());  // toggling never touches the power
}

TEST_F(FlashLightTest, PowerCutWithFlickerEndsInOnPowerOffAndRestoresAtIdle) {
    flash->SetToggle(true);
    Tick();
    Animator& anim = *flash->anim();
    flash->SetPower(false, true);
    EXPECT_FALSE(flash->isPowered());
    EXPECT_FALSE(anim.GetBool("powerOn"));
    EXPECT_TRUE(flash->toggle());  // the power leaves the switch alone

    std::vector<float> seen;
    // The intensity is sampled once per tick until the power-off event arrives, and the limit of
    // 60 ticks keeps a missing event from hanging the test.
    ASSERT_TRUE(TickUntil(
        [&] {
            seen.push_back(light->intensity());
            return powerOffs > 0;
        },
        60));
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).name, "off");
    EXPECT_EQ(powerOffs, 1);
    // The flicker goes down, back up and down again before the light is dark.
    bool rose = false;
    // A plain fade would only fall, so one rise of more than 0.1 between neighbouring samples
    // proves the flicker. The margin ignores tiny wobbles.
    for (std::size_t i = 1; i < seen.size(); ++i) rose = rose || seen[i] > seen[i - 1] + 0.1f;
    EXPECT_TRUE(rose);
    EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 0.5f);
    Ticks(2);
    EXPECT_NEAR(light->intensity(), 0, 1e-4);
    EXPECT_EQ(powerOffs, 1);  // a finished clip does not call again

    flash->SetPower(true, false);
    // Without flicker the animator reaches idle inside the SetPower call, so the state is checked
    // before any tick.
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).name, "idle");
    Ticks(2);
    EXPECT_FLOAT_EQ(light->intensity(), 2);
    EXPECT_EQ(powerOffs, 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FlashLightTest, PowerOffEventAfterThePowerCameBackCallsNobody) {
    Tick();
    flash->SetPower(false, true);
    Ticks(5);
    flash->SetPower(true, true);  // back before the clip ended: the animator flickers up instead
    // The power is already back when this arrives, so the handler must look at the current power
    // state before raising OnPowerOff. Otherwise listeners would be told of a power cut that is
    // over.
    Messages::Send(flash->gameObject(), "OnPowerOffAnimEnd");  // an event that arrives late anyway
    ASSERT_TRUE(TickUntil([&] { return flash->anim()->GetCurrentAnimatorStateInfo(0).name == "idle"; }, 60));
    Ticks(5);
    EXPECT_EQ(powerOffs, 0);
    EXPECT_FLOAT_EQ(light->intensity(), 2);

    flash->OnPowerOff.Clear();  // nobody listening: the end of the clip does nothing
    flash->SetPower(false, true);
    Ticks(40);
    EXPECT_EQ(Errors(), 0);
}

using FlashLightBlendTest = FlowTest;

TEST_F(FlashLightBlendTest, PowerOnWithoutFlickerMidTransitionJumpsToIdle) {
    FlashLight& flash = MakeFlashLight(nullptr, 0.2f);  // a blended power-off
    Tick();
    Animator& anim = *flash.anim();
    flash.SetPower(false, true);
    Ticks(3);
    // This confirms that the blend is still running; without it, the jump to idle would not be
    // tested from the middle of a transition.
    ASSERT_TRUE(anim.IsInTransition(0));
    flash.SetPower(true, false);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).name, "idle");
    Ticks(2);
    EXPECT_FLOAT_EQ(flash.lightSource->intensity(), 2);
    EXPECT_TRUE(anim.GetBool("powerOn"));
}

TEST_F(FlashLightTest, MissingLightOrAnimatorIsALoggedErrorNamingTheObject) {
    // The setters run with neither a light nor an animator. The switch and power must still
    // change, because other code reads those states.
    auto& bare = MakeWith<FlashLight>("BareLight");
    Ticks(3);
    bare.SetToggle(true);
    bare.SetPower(false, true);
    bare.SetProfile({2, 2});
    Tick();
    EXPECT_TRUE(log().Contains("FlashLight on 'BareLight': no lightSource is set", LogType::Error));
    EXPECT_TRUE(log().Contains("FlashLight on 'BareLight': no Animator", LogType::Error));
    EXPECT_TRUE(bare.toggle());
    EXPECT_FALSE(bare.isPowered());
    EXPECT_EQ(log().Count("applying its profile", LogType::Error), 1);  // once, not every frame
}

// --- profile trigger --------------------------------------------------------

class FlashLightProfileTriggerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The profile lists intensity first and range second, so entering sets 0.5 and 0.3. The
        // values differ so that swapping them would be noticed.
        volume = &MakeVolume<game::FlashLightProfileTrigger>("DarkZone", {0, 1, 5}, [](auto& t) {
            t.profile = FlashLight::LightProfile{0.5f, 0.3f};
        });
    }
    game::FlashLightProfileTrigger* volume = nullptr;
};

TEST_F(FlashLightProfileTriggerTest, FirstEntryAppliesTheProfileToTheEnteringFlashlightAndSpendsIt) {
    auto& player = MakeWalker("Player", {0, 0, 0});
    auto& flash = MakeFlashLight(&player.transform());
    int changes = 0;
    flash.OnProfileChange.Add([&] { ++changes; });
    Walk(player, {0, 0, 5}, 60);
    EXPECT_FLOAT_EQ(flash.currProfile().intensity, 0.5f);
    EXPECT_FLOAT_EQ(flash.currProfile().range, 0.3f);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(volume->coll()->enabled());
    // The base range of 10 times the profile's 0.3 gives 3.
    EXPECT_FLOAT_EQ(flash.lightSource->range(), 3.0f);

    // Setting the profile back raises the second event. If the return trips applied the volume
    // again, the count would pass 2 and the intensity would drop to 0.5.
    flash.SetProfile({1, 1});
    Walk(player, {0, 0, -5}, 60);
    Walk(player, {0, 0, 5}, 60);  // back through: spent
    EXPECT_FLOAT_EQ(flash.currProfile().intensity, 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(FlashLightProfileTriggerTest, AnEntryWithoutAFlashlightSpendsItAllTheSame) {
    auto& crate = MakeWalker("Crate", {0, 0, 0});
    // The player waits off to the side at x = 6 so that the crate enters alone. It is moved onto
    // the crate's path only after the volume is spent.
    auto& player = MakeWalker("Player", {6, 0, 0});
    auto& flash = MakeFlashLight(&player.transform());
    Walk(crate, {0, 0, 5}, 60);
    EXPECT_TRUE(volume->spent());
    player.transform().position({0, 0, 0});
    Walk(player, {0, 0, 5}, 60);
    EXPECT_FLOAT_EQ(flash.currProfile().intensity, 1);
    EXPECT_FLOAT_EQ(flash.currProfile().range, 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FlashLightProfileTriggerTest, InactiveChildFlashlightIsNotFound) {
    auto& player = MakeWalker("Player", {0, 0, 0});
    auto& flash = MakeFlashLight(&player.transform());
    // The search skips inactive objects, so the profile stays at 1, yet the entry still uses up
    // the volume. Switching the flashlight on later will not bring the profile back.
    flash.gameObject().SetActive(false);
    Walk(player, {0, 0, 5}, 60);
    EXPECT_TRUE(volume->spent());
    EXPECT_FLOAT_EQ(flash.currProfile().intensity, 1);
}

}  // namespace
