#pragma once
// Shared scene pieces for the player tests: shared assets, a floor and ramps,
// the player with its capsule, the button panel, and interface widgets placed
// by screen rectangle, driven by injected touches.

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UI.h"
#include "game/core/ObjectFloat.h"
#include "game/core/ObjectTimer.h"
#include "game/core/PlayerState.h"
#include "game/input/FixedTouchField.h"
#include "game/input/JoyUI.h"
#include "game/input/Joystick.h"
#include "game/input/OnDrag.h"
#include "game/player/CameraControls.h"
#include "game/player/CameraTarget.h"
#include "game/player/PlayerMovement.h"

#include "GameTest.h"

namespace player_test {

using engine::Vector2;
using engine::Vector3;

class PlayerTest : public testing_support::GameTest {
protected:
    std::shared_ptr<game::PlayerState> state = std::make_shared<game::PlayerState>();
    std::shared_ptr<game::ObjectFloat> maxSlide = std::make_shared<game::ObjectFloat>(3.0f);
    std::shared_ptr<game::ObjectTimer> cooldown = std::make_shared<game::ObjectTimer>(1.0f);
    std::shared_ptr<game::ObjectFloat> sensitivity = std::make_shared<game::ObjectFloat>(0.5f);
    std::shared_ptr<game::ObjectFloat> fov = std::make_shared<game::ObjectFloat>(0.5f);

    void SetUp() override {
        GameTest::SetUp();
        state->ResetState();
    }

    // --- physics scene ---
    /// Level ground with its top at y = 0.
    engine::BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }
    /// A wide plane through the origin rising toward +z at the given angle (downhill is -z).
    engine::BoxCollider& Ramp(float degrees, const std::string& tag) {
        return Box("Ramp", {0, -0.1f, 0}, {200, 0.2f, 200}, {-degrees, 0, 0}, tag);
    }

    /// The player: a 2-unit capsule centred on the object, and its movement
    /// with the shared assets; setup fills further fields before it wakes.
    game::PlayerMovement& MakePlayer(Vector3 position, const std::function<void(game::PlayerMovement&)>& setup = {}) {
        engine::BuildScope scope;
        auto& obj = Make("Player");
        obj.transform().position(position);
        obj.AddComponent<engine::CharacterController>();
        auto& pm = *obj.AddComponent<game::PlayerMovement>();
        pm.state = state;
        pm.maxSlideSpeed = maxSlide;
        pm.crawlCooldown = cooldown;
        pm.crawlCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        pm.crawlStopSpeed = 2.5f;  // apart from slideStopSpeed, so a mix-up shows
        if (setup) setup(pm);
        return pm;
    }
    /// Ticks until the player stands on the ground (at most a second).
    void Settle(game::PlayerMovement& pm) {
        ASSERT_TRUE(TickUntil([&] { return pm.controller && pm.controller->isGrounded(); }, 50));
    }
    /// Where the player is.
    static Vector3 Pos(const game::PlayerMovement& pm) { return pm.transform().position(); }

    // --- interface ---

    /// The button panel over the whole screen, with the space button (a real
    /// Button) at (1700, 200) and, unless left out, the interact button at (1500, 200).
    game::JoyUI& MakePanel(engine::Transform& canvas, bool withE = true) {
        engine::BuildScope scope;
        auto& panel = MakeRect("Panel", canvas, {960, 540}, {1920, 1080});
        MakeImage("Button_Space", panel.transform(), {1700, 200}, {150, 150}).AddComponent<engine::Button>();
        if (withE) MakeImage("Button_E", panel.transform(), {1500, 200}, {150, 150}).AddComponent<engine::Button>();
        return *panel.AddComponent<game::JoyUI>();
    }
    /// A panel of plain objects, for tests that only watch what is shown.
    game::JoyUI& MakePlainPanel() {
        engine::BuildScope scope;
        auto& panel = Make("Panel");
        Make("Button_Space", &panel.transform());
        Make("Button_E", &panel.transform());
        return *panel.AddComponent<game::JoyUI>();
    }
};

/// The player tests with the plain button panel the movement looks for.
class PlainPanelTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakePlainPanel();
    }
};

}  // namespace player_test
