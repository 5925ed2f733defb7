// The player's per-frame work: the movement (slide probe, velocities, the
// controller's collide-and-slide Move) and the camera (eye, capsule, look).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/rendering/Camera.h"
#include "game/core/ObjectFloat.h"
#include "game/core/ObjectTimer.h"
#include "game/core/PlayerState.h"
#include "game/input/FixedTouchField.h"
#include "game/input/JoyUI.h"
#include "game/input/Joystick.h"
#include "game/player/CameraControls.h"
#include "game/player/PlayerMovement.h"

using namespace engine;

namespace {

// Walks (arg 0) or crawls (arg 1) in a wide circle over level ground, the
// view turning a pixel's worth every frame.
void BM_PlayerFrame(benchmark::State& st) {
    RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = "/dev/null";
    Runtime runtime(o);
    auto pstate = std::make_shared<game::PlayerState>();
    pstate->ResetState();
    auto slide = std::make_shared<game::ObjectFloat>(3.0f);
    auto cool = std::make_shared<game::ObjectTimer>(1.0f);
    auto fraction = std::make_shared<game::ObjectFloat>(0.5f);

    auto& floor = SceneObject::Create("Floor");
    floor.transform().position({0, -0.5f, 0});
    // The box is 1 high and centred at -0.5, so its top face lies at y 0.
    floor.AddComponent<BoxCollider>()->size({400, 1, 400});
    {
        BuildScope scope;
        auto& panel = SceneObject::Create("Panel");
        SceneObject::Create("Button_Space", &panel.transform());
        panel.AddComponent<game::JoyUI>();
    }
    game::PlayerMovement* pm = nullptr;
    game::CameraControls* cc = nullptr;
    {
        BuildScope scope;
        auto& player = SceneObject::Create("Player");
        player.transform().position({0, 1.2f, 0});
        auto* controller = player.AddComponent<CharacterController>();
        pm = player.AddComponent<game::PlayerMovement>();
        // Movement and camera hold the same PlayerState object, so what one writes there the other
        // reads in the same pass.
        pm->state = pstate;
        pm->maxSlideSpeed = slide;
        pm->crawlCooldown = cool;
        pm->inCrawlArea = st.range(0) == 1;
        auto& pivot = SceneObject::Create("Pivot", &player.transform());
        // The pivot is a child of the player, so the camera on it is carried along as the player
        // moves.
        pivot.transform().localPosition({0, 0.8f, 0});
        cc = player.AddComponent<game::CameraControls>();
        cc->state = pstate;
        cc->movement = pm;
        cc->controller = controller;
        cc->camPivot = &pivot.transform();
        cc->cam = pivot.AddComponent<Camera>();
        // One ObjectFloat of 0.5 serves both settings; changing it for one would change the other.
        cc->sensitivity = fraction;
        cc->FOV = fraction;
    }
    // 30 frames of 0.02 make 0.6 seconds for the player to drop from its start at y 1.2 before
    // timing begins.
    runtime.TickFrames(30, 0.02f);  // settle on the ground
    // The input goes straight into static fields, so no touches have to be simulated; the Tick
    // after it runs one untimed frame with that input.
    game::Joystick::deltapos = Vector2(0, 100);
    game::FixedTouchField::TouchDist = Vector2(10, 0);
    runtime.Tick(0.02f);
    for (auto _ : st) {
        // Both Updates are called directly instead of through Tick, which keeps physics, events
        // and other objects out of the measured time. The movement goes first, so the camera works
        // from the position just reached.
        pm->Update();
        cc->Update();
    }
    benchmark::DoNotOptimize(pm->transform().position());
    // One item is one movement and camera pair, so items per second reads as player frames per
    // second.
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_PlayerFrame)->Arg(0)->Arg(1);

}  // namespace
