// The player: capsule, movement, camera rig (kick, shake, day and night, retro
// passes, the inspection quad), flashlight, heart, body with its death, use
// and item handling, footsteps, slide sound and ambience.
#include "content/Assets.h"
#include "content/Build.h"
#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/physics/CharacterController.h"
#include "engine/rendering/BuiltinShaders.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/FogOverride.h"
#include "engine/rendering/FogVolume.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/VolumeProfile.h"
#include "game/effects/CameraQuad.h"
#include "game/effects/DayNightManager.h"
#include "game/effects/DitherEffect.h"
#include "game/effects/FlashLight.h"
#include "game/effects/LowResolutionEffect.h"
#include "game/flow/LevelTransitionObject.h"
#include "game/input/JoyUI.h"
#include "game/interaction/Interacter.h"
#include "game/interaction/PlayerItemHandler.h"
#include "game/player/AmbientSoundHandler.h"
#include "game/player/CameraControls.h"
#include "game/player/CameraKick.h"
#include "game/player/CameraShake.h"
#include "game/player/HeartBeatBehavior.h"
#include "game/player/PlayerFootsteps.h"
#include "game/player/PlayerHeartHandler.h"
#include "game/player/PlayerInstanceHandler.h"
#include "game/player/PlayerLifeHandler.h"
#include "game/player/PlayerMovement.h"
#include "game/player/SlideSoundHandler.h"

namespace content {

using namespace engine;

namespace {

// Every call adds a new source, so one object can carry several: the feet below hold one for steps
// and one for the slide. The clip may be null. A spatial blend of 0 makes the sound flat, equally
// loud wherever the object sits, which suits sounds heard from the player's own body.
AudioSource& Source(SceneObject& o, std::shared_ptr<AudioClip> clip, float volume, bool loop, bool playOnAwake) {
    auto* s = o.AddComponent<AudioSource>();
    s->clip(std::move(clip));
    s->volume(volume);
    s->loop(loop);
    s->playOnAwake(playOnAwake);
    s->spatialBlend(0);
    return *s;
}

}  // namespace

// Builds from the root outwards, because later components take references to earlier ones: the
// look needs the movement, controller, pivot and camera, and the death needs the heart, movement
// and kick. Moving a block up past what it refers to breaks the wiring. All child objects hang
// under the root, so they travel with it.
SceneObject& BuildPlayer(const Vector3& position, float yaw) {
    Assets& a = TheAssets();
    auto& player = SceneObject::Create("Player");
    player.tag("Player");
    // The eyes (0.8 up) and the feet (0.9 down) are placed from this point, so it is the middle of
    // the body and not the floor.
    player.transform().position(position);
    player.transform().rotation(Euler(0, yaw, 0));
    // The instance handler, movement, look and footsteps are all given this same state object; a
    // different one for any of them would leave it out of step with the rest.
    player.AddComponent<game::PlayerInstanceHandler>()->state = a.playerState;
    auto* controller = player.AddComponent<CharacterController>();
    controller->height(2);
    // A capsule cannot be lower than twice its radius. Here that is 0.8, just under the crawling
    // height of 0.9 set further down, so a wider body would also need a taller crawl.
    controller->radius(0.4f);
    auto* movement = player.AddComponent<game::PlayerMovement>();
    movement->state = a.playerState;
    // These two values come from the shared assets, as do the look's sensitivity and field of
    // view, so change them there; the numbers below belong to this player alone.
    movement->maxSlideSpeed = a.maxSlideSpeed;
    movement->crawlCooldown = a.crawlCooldown;
    movement->maxMoveSpeed = 4;
    movement->moveSpeed = 0.5f;
    movement->crawlSpeed = 1.5f;
    movement->pullMultiplier = 2;
    movement->curveDuration = 0.8f;
    player.AddComponent<game::LevelTransitionObject>();

    // Camera rig: pivot (pitch, eye height) > kick > camera (shake, retro passes, day and night).
    auto& pivot = SceneObject::Create("CameraPivot", &player.transform());
    pivot.transform().localPosition({0, 0.8f, 0});
    // Kick and camera each get an object of their own, so pitch, kick and shake add up through the
    // parents instead of overwriting one another's transform.
    auto& kickObject = SceneObject::Create("CameraKick", &pivot.transform());
    auto* kick = kickObject.AddComponent<game::CameraKick>();
    kick->moveBackDur = 0.4f;
    auto& cameraObject = SceneObject::Create("Camera", &kickObject.transform());
    cameraObject.tag("MainCamera");
    auto* camera = cameraObject.AddComponent<Camera>();
    camera->farClipPlane(60);
    cameraObject.AddComponent<AudioListener>();
    cameraObject.AddComponent<game::CameraShake>();
    auto* lowRes = cameraObject.AddComponent<game::LowResolutionEffect>();
    lowRes->rasterizationWidth = 480;
    lowRes->rasterizationHeight = 270;
    auto* dither = cameraObject.AddComponent<game::DitherEffect>();
    dither->cam = Ref<Camera>(camera);
    dither->effect = BuiltinShaders::Dither();
    // The 270 repeats the low-resolution height above; changing only one would leave the two
    // passes working at different heights.
    dither->res = {0, 270};
    dither->intensity = 0.6f;
    dither->prec = 8;

    // The one render volume: its fog is what day and night move.
    auto& atmosphere = SceneObject::Create("Atmosphere", &player.transform());
    // The volume hangs under the player, so the fog goes wherever the player does. It is made
    // before the day and night manager, which needs the reference.
    auto* volume = atmosphere.AddComponent<FogVolume>();
    volume->profile = Resources::Load<VolumeProfile>("profiles/Atmosphere");
    auto* dayNight = cameraObject.AddComponent<game::DayNightManager>();
    dayNight->volume = Ref<FogVolume>(volume);
    dayNight->SunPrefabs = {a.sun};
    dayNight->startLightIntensity = 0;  // the game starts underground
    // Start and night are both 0, so only the day, at 1.2, brings any sunlight.
    dayNight->nightLightIntensity = 0;
    dayNight->dayLightIntensity = 1.2f;
    dayNight->transitionSpeed = 0.4f;

    // The darkening quad behind an inspected item.
    auto& quadObject = SceneObject::Create("InspectQuad", &pivot.transform());
    quadObject.AddComponent<MeshFilter>();
    // The quad fades its own material: the renderer must draw that one (without it the renderer has none).
    quadObject.AddComponent<MeshRenderer>()->sharedMaterials({a.quad});
    auto* quad = quadObject.AddComponent<game::CameraQuad>();
    quad->cam = Ref<Camera>(camera);
    quad->mat = a.quad;
    // Stopping short of 1 keeps a fifth of the scene's brightness showing behind the item.
    quad->maxAlpha = 0.8f;
    quad->dist = 0.5f;

    auto* look = player.AddComponent<game::CameraControls>();
    look->state = a.playerState;
    look->movement = Ref<game::PlayerMovement>(movement);
    look->controller = Ref<CharacterController>(controller);
    // The look sits on the root but is handed the pivot, so the body can turn while the view
    // pitches and the capsule stays upright.
    look->camPivot = Ref<Transform>(pivot.transform());
    look->cam = Ref<Camera>(camera);
    look->sensitivity = a.sensitivity;
    look->FOV = a.fov;
    look->crawlingHeight = 0.2f;
    // Standing is 2 m; crawling at 0.9 m leaves 0.4 m to spare under the crawl passages' 1.3 m
    // ceilings.
    look->crawlingControllerHeight = 0.9f;

    // The flashlight: found in a level and picked up; until then the switch does nothing.
    auto& torch = SceneObject::Create("Flashlight", &pivot.transform());
    // Right of, below and ahead of the eyes. Being a child of the pivot, the beam follows the
    // pitch but not the kick or the shake, which act further down the rig.
    torch.transform().localPosition({0.25f, -0.2f, 0.3f});
    auto* light = torch.AddComponent<Light>();
    light->type(LightType::Spot);
    light->intensity(2);
    light->range(15);
    light->spotAngle(50);
    light->color(Color(1, 0.95f, 0.8f, 1));
    light->enabled(false);
    torch.AddComponent<Animator>()->runtimeAnimatorController(a.flashlightController);
    auto* flashlight = torch.AddComponent<game::FlashLight>();
    flashlight->lightSource = Ref<Light>(light);
    flashlight->powerOnString = "power";

    // On the pivot rather than the root, so its transform tilts with the view.
    auto* interacter = pivot.AddComponent<game::Interacter>();
    interacter->interactRadius = 2.5f;
    // The panel is looked up once, while the player is being built. If none exists by then the
    // reference stays unset, so the interface has to be there first.
    if (auto* panel = FindObjectOfType<game::JoyUI>(true)) interacter->joyUI = Ref<game::JoyUI>(*panel);
    player.AddComponent<game::PlayerItemHandler>();

    // The heart: silent at rest, it follows the fear the monsters raise.
    auto& heartObject = SceneObject::Create("Heart", &player.transform());
    // The loop starts at once but at volume 0, the same as the minimum volume below, so the beat
    // is already running when fear makes it audible.
    AudioSource& heartSound = Source(heartObject, a.sounds.heartbeat, 0, true, true);
    auto* heart = heartObject.AddComponent<game::HeartBeatBehavior>();
    heart->heartBeat = Ref<AudioSource>(heartSound);
    heart->minPanicFreq = 0.9f;
    // Full panic beats twice as fast as rest: 1.8 against 0.9.
    heart->maxPanicFreq = 1.8f;
    heart->minVolume = 0;
    heart->maxVolume = 1;
    heart->killDur = 2;
    auto* heartHandler = heartObject.AddComponent<game::PlayerHeartHandler>();
    heartHandler->scareMeter = a.scareMeter;
    heartHandler->playerHeart = Ref<game::HeartBeatBehavior>(heart);
    heartHandler->fadeOutSpeed = 0.15f;

    // The body: its collapse and the death that follows a kill.
    auto& body = SceneObject::Create("Body", &player.transform());
    auto* bodyAnimator = body.AddComponent<Animator>();
    bodyAnimator->runtimeAnimatorController(a.playerBodyController);
    AudioSource& drop = Source(body, a.sounds.bodyDrop, 1, false, false);
    auto* life = body.AddComponent<game::PlayerLifeHandler>();
    // The same heart the fear handler drives, so fear and death act on one heartbeat.
    life->playerHeart = Ref<game::HeartBeatBehavior>(heart);
    life->bodyDropSound = Ref<AudioSource>(drop);
    // The music lives outside the player, so it is reached through the shared assets and not
    // through a child object.
    life->musicHandler = a.music;
    life->killMusic = a.sounds.deathMusic;
    life->killVolumeRollDur = 1;
    life->controller = Ref<game::PlayerMovement>(movement);
    life->camKick = Ref<game::CameraKick>(kick);
    life->deathKick = 0.3f;
    life->timeBeforeDropDead = 0.5f;
    life->animator = Ref<Animator>(bodyAnimator);
    life->killString = "die";
    life->crouchKillString = "dieCrawling";

    // Feet, slide and the ambience next to the player.
    auto& feet = SceneObject::Create("Feet", &player.transform());
    feet.transform().localPosition({0, -0.9f, 0});
    // This source starts without a clip and has nothing to sound until it is given one.
    AudioSource& stepSource = Source(feet, nullptr, 1, false, false);
    auto* steps = player.AddComponent<game::PlayerFootsteps>();
    steps->source = Ref<AudioSource>(stepSource);
    steps->pMovement = Ref<game::PlayerMovement>(movement);
    steps->pState = a.playerState;
    steps->minDelay = 0.45f;
    steps->maxDelay = 0.55f;
    // The second source on the feet. Looking a source up by type there would be ambiguous, so each
    // handler gets its own by reference. It starts at volume 0 and does not play on waking, so
    // starting it is left to the slide handler.
    AudioSource& slideSource = Source(feet, a.sounds.slide, 0, true, false);
    auto* slide = player.AddComponent<game::SlideSoundHandler>();
    slide->pMovement = Ref<game::PlayerMovement>(movement);
    slide->slidingSource = Ref<AudioSource>(slideSource);
    slide->volumeRolloff = 1.5f;
    slide->lowSpeed = 1;
    slide->topSpeed = 7;
    slide->defVolume = 0.8f;

    auto& ears = SceneObject::Create("Ambience", &player.transform());
    // The 0.35 appears three times: the source starts at the level that is also the default and
    // the target, so the drone neither jumps nor fades at the start. Change all three together.
    AudioSource& ambienceSource = Source(ears, a.sounds.drone, 0.35f, true, true);
    auto* ambience = ears.AddComponent<game::AmbientSoundHandler>();
    ambience->pMovement = Ref<game::PlayerMovement>(movement);
    ambience->source = Ref<AudioSource>(ambienceSource);
    ambience->volumeRolloff = 0.6f;
    ambience->volumeRollIn = 0.3f;
    ambience->defVolume = 0.35f;
    ambience->targetVolume = 0.35f;
    return player;
}

}  // namespace content
