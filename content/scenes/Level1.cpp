// Level 1, "The Descent": the start room with the flashlight to pick up and
// inspect, a door opened by use, a corridor down to a slope tagged for
// sliding (a speed zone at its top, a slide stopper at its foot), the crawl
// passage with its tutorial, and the dark room whose doorway makes the
// flashlight reach further. The exit loads level 2 with the flashlight
// transition. Units are metres; +Z leads on.
#include <cmath>

#include "content/Assets.h"
#include "content/Build.h"
#include "content/Operations.h"
#include "content/Props.h"
#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/audio/SoundTrigger.h"
#include "game/core/GameUIManager.h"
#include "game/effects/Rotater.h"
#include "game/flow/LevelLoadTrigger.h"
#include "game/interaction/DoorBehavior.h"
#include "game/interaction/FlashLightItem.h"
#include "game/interaction/FlashLightProfileTrigger.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/ItemPickup.h"
#include "game/player/CameraShake.h"
#include "game/player/CameraTarget.h"
#include "game/player/CrawlAreaTrigger.h"
#include "game/player/CrawlTutorialTrigger.h"
#include "game/player/SetAmbienceTrigger.h"
#include "game/player/SlideStopper.h"
#include "game/player/SpeedChanger.h"
#include "game/scripting/ObjectEnableTrigger.h"
#include "game/scripting/OnTriggerEvent.h"

namespace content {

using namespace engine;

namespace {

/// The flashlight on its pedestal: it spins until the player walks up, then is inspected and taken.
void Flashlight(SceneObject& level) {
    Assets& a = TheAssets();
    Under(level, SolidBox("Pedestal", {0, 0.5f, 4}, {0.6f, 1, 0.6f}));
    auto& itemObject = SceneObject::Create("FlashlightItem");
    itemObject.transform().position({0, 1.2f, 4});
    auto& spinner = SceneObject::Create("Spinner", &itemObject.transform());
    auto* filter = itemObject.AddComponent<MeshFilter>();
    filter->sharedMesh(BoxMesh({0.12f, 0.12f, 0.35f}));
    auto* renderer = itemObject.AddComponent<MeshRenderer>();
    renderer->sharedMaterial(a.itemWorld);
    auto& lookAt = SceneObject::Create("LookAt", &itemObject.transform());
    auto* target = lookAt.AddComponent<game::CameraTarget>();
    target->pState = a.playerState;
    target->lookAtSmoothing = 6;
    auto* item = itemObject.AddComponent<game::FlashLightItem>();
    item->itemName = "Flashlight";
    item->uiData = {"Found in the dust",
                    "An old police torch. The batteries rattle, but it still works. Keep it close."};
    item->targetObj = Ref<game::CameraTarget>(target);
    item->distanceFromCamera = 0.6f;
    item->filter = Ref<MeshFilter>(filter);
    item->rndr = Ref<MeshRenderer>(renderer);
    item->objectMaterials = {a.itemWorld};
    item->uiMaterials = {a.itemInspect};
    item->localRotater = Ref<Transform>(spinner.transform());
    item->rotateSpeed = 45;
    auto& pickup = TriggerBox("FlashlightPickup", {0, 1, 2.6f}, {4, 2, 0.6f});
    pickup.AddComponent<game::ItemPickup>()->item = Ref<game::Item>(item);
}

/// The door at the end of the start room: used by looking at it and pressing E.
void UsedDoor() {
    game::DoorBehavior& door = SwingDoor("CellarDoor", 0, 10, 4);
    auto* use = door.transform().Find("Leaf")->gameObject().AddComponent<game::Interactable>();
    use->interactText = "Open the cellar door";
    use->OnInteract.Add(door, "Open");
}

}  // namespace

void BuildLevel1(Scene) {
    Assets& a = TheAssets();
    BuildGameSystems();
    auto& level = WalkableRoot("Level1");
    const auto& concrete = std::vector(std::begin(a.sounds.stepConcrete), std::end(a.sounds.stepConcrete));
    const auto& metal = std::vector(std::begin(a.sounds.stepMetal), std::end(a.sounds.stepMetal));
    const auto& water = std::vector(std::begin(a.sounds.stepWater), std::end(a.sounds.stepWater));

    // The start room and the upper corridor, then a slope into the lower hall.
    Surface(Under(level, SolidBox("UpperFloor", {0, -0.25f, 9}, {4, 0.5f, 22})), a.concrete, concrete);
    Corridor(level, "Upper", -2, 20, 0);
    Under(level, SolidBox("BackWall", {0, 1.5f, -2.25f}, {5, 3, 0.5f}));
    const float pitch = 21.8014f;  // atan(4 / 10): four metres down over ten
    const float rad = pitch * Mathf::Deg2Rad;
    Surface(Under(level, SolidBox("Slope", Vector3(0, -2, 25) - 0.25f * Vector3(0, std::cos(rad), std::sin(rad)),
                                  {4, 0.5f, 10.78f}, {pitch, 0, 0}, "slide")),
            a.metal, metal, 0.6f);
    Under(level, SolidBox("SlopeWallL", {-2.25f, -0.5f, 25}, {0.5f, 7, 10}));
    Under(level, SolidBox("SlopeWallR", {2.25f, -0.5f, 25}, {0.5f, 7, 10}));
    Surface(Under(level, SolidBox("LowerFloor", {0, -4.25f, 38.5f}, {4, 0.5f, 17})), a.concrete, concrete);
    Surface(Under(level, SolidBox("DarkRoomFloor", {0, -4.25f, 53.5f}, {4, 0.5f, 13})), a.water, water, 0.8f);
    Corridor(level, "Lower", 30, 60, -4, 4, 3, false);
    Under(level, SolidBox("ExitWall", {0, -2.5f, 60.25f}, {5, 3, 0.5f})).SetActive(false);  // level 2 continues here

    Flashlight(level);
    UsedDoor();

    auto& lamp = Lamp("CorridorLamp", {0, 2.5f, 8}, 12, 1.2f, Color(1, 0.85f, 0.6f, 1));
    auto* hum = lamp.AddComponent<AudioSource>();
    hum->clip(a.sounds.lampHum);
    hum->loop(true);
    hum->volume(0.3f);
    hum->spatialBlend(1);
    hum->maxDistance(30);
    hum->playOnAwake(true);

    // The slide: faster from the top, braked near the foot so the landing holds.
    auto& speedZone = TriggerBox("SlideSpeedZone", {0, 0.5f, 19.5f}, {4, 2, 1});
    auto* speed = speedZone.AddComponent<game::SpeedChanger>();
    speed->speedObject = a.maxSlideSpeed;
    speed->newSpeed = 8;
    auto& stopper = TriggerBox("SlideStopper", {0, -3, 28.5f}, {4, 3, 1});
    auto* brake = stopper.AddComponent<game::SlideStopper>();
    brake->OnIteration = false;
    brake->maxSpeed = a.maxSlideSpeed;
    brake->stoppingSpeed = 20;
    brake->target = 4;
    brake->stoppedTime = game::Timer(1);
    // The landing shakes the view a little.
    auto& landing = TriggerBox("Landing", {0, -3, 31}, {4, 3, 1});
    auto* landingShake = landing.AddComponent<CameraShakeCall>();
    landingShake->profile = {0.04f, 0.02f, 25, 5, 0.4f, Vector3(1, 1, 0)};
    landing.AddComponent<game::OnTriggerEvent>()->OnTrigger.Add(*landingShake, "Shake");

    // The crawl passage: a low ceiling, a volume before it that puts the player on all fours, the
    // tutorial inside, and a volume after it that stands the player up again.
    Paint(Under(level, SolidBox("CrawlCeiling", {0, -4 + 1.3f + 0.25f, 39}, {4, 0.5f, 6})), a.wallpaper);
    TriggerBox("CrawlStart", {0, -3, 33.5f}, {4, 2.5f, 1}).AddComponent<game::CrawlAreaTrigger>()->toggleVal = true;
    TriggerBox("CrawlEnd", {0, -3, 43.5f}, {4, 2.5f, 1}).AddComponent<game::CrawlAreaTrigger>()->toggleVal = false;
    auto& tutorial = TriggerBox("CrawlTutorial", {0, -3.5f, 37.5f}, {4, 1.5f, 3});
    // A click of the space button inside it drags the player past it, to the passage's second half.
    tutorial.AddComponent<game::CrawlTutorialTrigger>()->target = {0, -3.5f, 39.8f};
    // Its clickable space button shows while the player is in the tutorial, and goes again after it.
    if (auto* ui = FindObjectOfType<game::GameUIManager>(true)) {
        if (Transform* button = ui->transform().Find("Button_Space")) {
            auto* show = tutorial.AddComponent<game::ObjectEnableTrigger>();
            show->OnIteration = false;
            show->gObject = Ref<SceneObject>(button->gameObject());
            auto& after = TriggerBox("CrawlTutorialDone", {0, -3.5f, 40}, {4, 1.5f, 0.6f});
            auto* hide = after.AddComponent<game::ObjectEnableTrigger>();
            hide->OnIteration = false;
            hide->gObject = Ref<SceneObject>(button->gameObject());
            hide->toggleVal = false;
        }
    }

    // The dark room: no lamp, dripping water; its doorway makes the flashlight reach further.
    auto& doorway = TriggerBox("DarkRoomDoorway", {0, -3, 45.5f}, {4, 3, 1});
    doorway.AddComponent<game::FlashLightProfileTrigger>()->profile = {1.5f, 1.5f};
    auto* ambience = doorway.AddComponent<game::SetAmbienceTrigger>();
    ambience->OnIteration = false;
    ambience->newAmbience = a.sounds.dripAmbience;
    ambience->volume = 0.5f;
    ambience->spatialBlend = 0;
    auto& drip = TriggerBox("DripSound", {0, -3, 50}, {4, 3, 1});
    auto* dripSource = drip.AddComponent<AudioSource>();
    dripSource->clip(a.sounds.thud);
    dripSource->spatialBlend(1);
    dripSource->playOnAwake(false);
    auto* dripTrigger = drip.AddComponent<game::SoundTrigger>();
    dripTrigger->source = Ref<AudioSource>(dripSource);
    dripTrigger->shouldDisableTrigger = true;

    auto& exit = TriggerBox("ExitTrigger", {0, -3, 56.5f}, {4, 3, 1});
    exit.AddComponent<game::LevelLoadTrigger>()->turnOffFlashLight = true;

    BuildPlayer({0, 1.05f, 0});
}

}  // namespace content
