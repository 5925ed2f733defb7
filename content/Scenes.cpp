// The demo's scenes: the start scene with the level manager and the
// user-interface root, and two levels. Units are metres; +Z leads on.
#include <memory>

#include "content/Build.h"
#include "content/Demo.h"
#include "content/DemoComponents.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/physics/CharacterController.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/ui/UI.h"
#include "game/core/GameUIManager.h"
#include "game/core/ObjectFloat.h"
#include "game/core/ObjectTimer.h"
#include "game/core/PlayerState.h"
#include "game/core/SOReseter.h"
#include "game/flow/LevelLoadTrigger.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTransitionObject.h"
#include "game/flow/LoadFader.h"
#include "game/input/FixedTouchField.h"
#include "game/input/JoyUI.h"
#include "game/input/Joystick.h"
#include "game/effects/FlashLight.h"
#include "game/interaction/FlashLightProfileTrigger.h"
#include "game/player/CameraControls.h"
#include "game/player/CrawlAreaTrigger.h"
#include "game/player/PlayerMovement.h"

namespace content {

using namespace engine;

namespace {

/// The run's shared assets: made once, referenced by every scene.
struct DemoAssets {
    std::shared_ptr<game::PlayerState> playerState = std::make_shared<game::PlayerState>();
    std::shared_ptr<game::ObjectFloat> maxSlideSpeed = std::make_shared<game::ObjectFloat>(7.0f);
    std::shared_ptr<game::ObjectTimer> crawlCooldown = std::make_shared<game::ObjectTimer>(1.5f);
    std::shared_ptr<game::ObjectFloat> sensitivity = std::make_shared<game::ObjectFloat>(0.5f);
    std::shared_ptr<game::ObjectFloat> fov = std::make_shared<game::ObjectFloat>(0.5f);
    std::shared_ptr<AnimatorController> flashlightController;
    std::shared_ptr<AudioClip> hum = AudioClip::Tone("lamp_hum", 110, 2.0f, 0.4f);
};

std::shared_ptr<DemoAssets> g_assets;

std::shared_ptr<AnimatorController> MakeFlashlightController() {
    // "idle" holds the light at full strength; "off" flickers it out and tells the flashlight at its end.
    auto idle = std::make_shared<AnimationClip>("flashlight_idle", 1.0f, true);
    idle->SetCurve("", "FlashLight", "animIntensity", AnimationCurve::Constant(0, 1, 1));
    auto off = std::make_shared<AnimationClip>("flashlight_power_off", 0.6f, false);
    off->SetCurve("", "FlashLight", "animIntensity",
                  AnimationCurve{{0, 1, 0, 0}, {0.1f, 0.2f, 0, 0}, {0.2f, 0.9f, 0, 0}, {0.35f, 0.1f, 0, 0},
                                 {0.6f, 0, 0, 0}});
    off->AddEvent(0.6f, "OnPowerOffAnimEnd");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("power", true);
    controller->AddState("idle", idle);
    controller->AddState("off", off);
    controller->AddTransition("idle", "off").AddCondition(AnimatorConditionMode::IfNot, "power").Duration(0);
    controller->AddTransition("off", "idle").AddCondition(AnimatorConditionMode::If, "power").Duration(0.2f);
    return controller;
}

SceneObject& Button(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& position,
                    float size, const Color& color) {
    SceneObject& o = UIImage(name, parent, anchor, position, {size, size}, color);
    o.AddComponent<engine::Button>();
    return o;
}

void BuildStart(Scene) {
    DemoAssets& a = *g_assets;
    auto& managerObject = SceneObject::Create("LevelManager");
    auto* manager = managerObject.AddComponent<game::LevelManager>();
    manager->Levels = {kLevel1, kLevel2};
    manager->mainMenuSceneName = kStartScene;

    auto& reseter = SceneObject::Create("SOReseter");
    reseter.AddComponent<game::SOReseter>()->resetables = {a.playerState, a.maxSlideSpeed, a.crawlCooldown};

    // The user-interface root: it survives every scene change.
    auto& ui = CreateUIObject("GameUI");
    ui.AddComponent<Canvas>();
    auto* scaler = ui.AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1920, 1080});
    ui.AddComponent<game::GameUIManager>();
    Transform* root = &ui.transform();

    // The look pad lies under everything else on the right of the screen.
    auto& pad = UIElement("LookPad", root, {0.35f, 0}, {1, 1}, {0, 0}, {0, 0});
    pad.AddComponent<Image>()->color(Color::clear());
    pad.AddComponent<game::FixedTouchField>();

    auto& stickBase = UIImage("Stick", root, {0, 0}, {260, 260}, {320, 320}, Color(1, 1, 1, 0.2f));
    auto& knob = UIImage("Knob", &stickBase.transform(), {0.5f, 0.5f}, {0, 0}, {140, 140}, Color(1, 1, 1, 0.5f));
    knob.AddComponent<game::Joystick>();

    auto& panel = UIElement("ButtonPanel", root, {1, 0}, {1, 0}, {-260, 300}, {420, 520});
    Button("Button_Space", &panel.transform(), {0.5f, 0.2f}, {0, 0}, 160, Color(0.8f, 0.8f, 1, 0.6f));
    Button("Button_E", &panel.transform(), {0.5f, 0.8f}, {0, 0}, 140, Color(1, 1, 0.6f, 0.6f));
    panel.AddComponent<game::JoyUI>();
    Button("Button_F", root, {1, 1}, {-160, -160}, 140, Color(1, 0.9f, 0.5f, 0.6f));

    auto& fade = UIElement("Fader", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fadeImage = fade.AddComponent<Image>();
    fadeImage->color(Color::black());
    fadeImage->raycastTarget(false);  // the overlay never swallows a touch
    auto* fader = fade.AddComponent<game::LoadFader>();
    fader->loadImage = Ref<Image>(fadeImage);
    fader->fadeDuration = 0.8f;
    fader->fadeOnStart = true;

    // The title: its own canvas, gone with the start scene.
    auto& title = CreateUIObject("Title");
    title.AddComponent<Canvas>()->sortingOrder(1);
    auto& play = Button("PlayButton", &title.transform(), {0.5f, 0.5f}, {0, 0}, 300, Color(0.2f, 0.6f, 0.2f, 1));
    play.AddComponent<DemoPlayButton>();
}

void Corridor(float z0, float z1, float floorY, const std::string& prefix) {
    float length = z1 - z0, mid = (z0 + z1) / 2;
    SolidBox(prefix + "Floor", {0, floorY - 0.25f, mid}, {4, 0.5f, length});
    SolidBox(prefix + "WallL", {-2.25f, floorY + 1.5f, mid}, {0.5f, 3, length});
    SolidBox(prefix + "WallR", {2.25f, floorY + 1.5f, mid}, {0.5f, 3, length});
}

SceneObject& BuildPlayer(const Vector3& position) {
    DemoAssets& a = *g_assets;
    auto& player = SceneObject::Create("Player");
    player.tag("Player");
    player.transform().position(position);
    auto* controller = player.AddComponent<CharacterController>();
    controller->height(2);
    controller->radius(0.4f);
    auto* movement = player.AddComponent<game::PlayerMovement>();
    movement->state = a.playerState;
    movement->maxSlideSpeed = a.maxSlideSpeed;
    movement->crawlCooldown = a.crawlCooldown;
    movement->maxMoveSpeed = 4;
    movement->moveSpeed = 0.5f;
    movement->crawlSpeed = 1.5f;
    movement->pullMultiplier = 2;
    movement->curveDuration = 0.8f;
    player.AddComponent<game::LevelTransitionObject>();

    auto& pivot = SceneObject::Create("CameraPivot", &player.transform());
    pivot.transform().localPosition({0, 0.8f, 0});
    auto& cameraObject = SceneObject::Create("Camera", &pivot.transform());
    cameraObject.tag("MainCamera");
    auto* camera = cameraObject.AddComponent<Camera>();
    camera->farClipPlane(60);
    cameraObject.AddComponent<AudioListener>();

    auto* look = player.AddComponent<game::CameraControls>();
    look->state = a.playerState;
    look->movement = Ref<game::PlayerMovement>(movement);
    look->controller = Ref<CharacterController>(controller);
    look->camPivot = Ref<Transform>(pivot.transform());
    look->cam = Ref<Camera>(camera);
    look->sensitivity = a.sensitivity;
    look->FOV = a.fov;
    look->crawlingHeight = 0.2f;
    look->crawlingControllerHeight = 0.9f;

    auto& torch = SceneObject::Create("Flashlight", &pivot.transform());
    torch.transform().localPosition({0.25f, -0.2f, 0.3f});
    auto* light = torch.AddComponent<Light>();
    light->type(LightType::Spot);
    light->intensity(2);
    light->range(15);
    light->spotAngle(50);
    light->enabled(false);
    torch.AddComponent<Animator>()->runtimeAnimatorController(a.flashlightController);
    auto* flashlight = torch.AddComponent<game::FlashLight>();
    flashlight->lightSource = Ref<Light>(light);
    flashlight->powerOnString = "power";
    flashlight->Activated = true;  // the player starts with the flashlight in hand
    return player;
}

void BuildLevel1(Scene) {
    SceneObject::Create("LevelStart").AddComponent<FadeInOnStart>();
    // Upper corridor, then a slope tagged for sliding into the lower room.
    Corridor(-2, 20, 0, "Upper");
    SolidBox("BackWall", {0, 1.5f, -2.25f}, {5, 3, 0.5f});
    const float pitch = 21.8014f;  // atan(4 / 10): four metres down over ten
    const float rad = pitch * Mathf::Deg2Rad;
    SolidBox("Slope", Vector3(0, -2, 25) - 0.25f * Vector3(0, std::cos(rad), std::sin(rad)), {4, 0.5f, 10.78f},
             {pitch, 0, 0}, "slide");
    SolidBox("SlopeWallL", {-2.25f, -0.5f, 25}, {0.5f, 7, 10});
    SolidBox("SlopeWallR", {2.25f, -0.5f, 25}, {0.5f, 7, 10});
    Corridor(30, 60, -4, "Lower");

    auto& lamp = SceneObject::Create("CorridorLamp");
    lamp.transform().position({0, 2.5f, 8});
    lamp.AddComponent<Light>()->range(12);
    // The lamp hums; it fades with distance as the player goes on.
    auto* hum = lamp.AddComponent<AudioSource>();
    hum->clip(g_assets->hum);
    hum->loop(true);
    hum->volume(0.3f);
    hum->spatialBlend(1);
    hum->maxDistance(30);
    hum->playOnAwake(true);

    // The crawl passage: a low ceiling, with a volume before it that puts the player on all fours and
    // one after it that stands the player up again.
    SolidBox("CrawlCeiling", {0, -4 + 1.3f + 0.25f, 39}, {4, 0.5f, 6});
    TriggerBox("CrawlStart", {0, -3, 33.5f}, {4, 2.5f, 1}).AddComponent<game::CrawlAreaTrigger>()->toggleVal = true;
    TriggerBox("CrawlEnd", {0, -3, 43.5f}, {4, 2.5f, 1}).AddComponent<game::CrawlAreaTrigger>()->toggleVal = false;

    // The dark room: no lamp; its doorway makes the flashlight reach further.
    auto& doorway = TriggerBox("DarkRoomDoorway", {0, -3, 45.5f}, {4, 3, 1});
    doorway.AddComponent<game::FlashLightProfileTrigger>()->profile = {1.5f, 1.5f};

    auto& exit = TriggerBox("ExitTrigger", {0, -3, 56.5f}, {4, 3, 1});
    exit.AddComponent<game::LevelLoadTrigger>()->turnOffFlashLight = true;

    BuildPlayer({0, 1.05f, 0});
}

void BuildLevel2(Scene) {
    SceneObject::Create("LevelStart").AddComponent<FadeInOnStart>();
    Corridor(54, 90, -4, "Hall");
    SolidBox("EndWall", {0, -2.5f, 90.25f}, {5, 3, 0.5f});
    auto& lamp = SceneObject::Create("HallLamp");
    lamp.transform().position({0, -1.5f, 70});
    lamp.AddComponent<Light>()->range(20);
}

}  // namespace

void RegisterScenes() {
    g_assets = std::make_shared<DemoAssets>();
    g_assets->flashlightController = MakeFlashlightController();
    SceneManager::AddToBuild(kStartScene, BuildStart);
    SceneManager::AddToBuild(kLevel1, BuildLevel1);
    SceneManager::AddToBuild(kLevel2, BuildLevel2);
}

}  // namespace content
