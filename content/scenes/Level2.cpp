// Level 2, "The Ward": a door that opens for whoever walks up and closes
// behind, a patient walking its queue of waypoints, the stalker (the patrol
// monster) woken by a volume, lurking at its post and then sprinting, a dead
// body thrown across the hall with twitching bones, the bleeding heart bag
// on its chain of uses, pooled and positional sounds, and the exit door that
// grinds open after a delay and shakes the lamp when it is open.
#include "content/Assets.h"
#include "content/Build.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneFile.h"
#include "content/Creatures.h"
#include "content/Props.h"
#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/audio/AgentFootSteps.h"
#include "game/audio/IterationSoundTrigger.h"
#include "game/audio/MusicVolumeTrigger.h"
#include "game/audio/SetMusicTrigger.h"
#include "game/audio/SoundEvent.h"
#include "game/audio/SoundEventTrigger.h"
#include "game/audio/SoundPoolSystem.h"
#include "game/audio/SoundPooler.h"
#include "game/enemies/AgentTrigger.h"
#include "game/enemies/AgentWalkBehavior.h"
#include "game/enemies/BoneJitterBehavior.h"
#include "game/enemies/BonesHandler.h"
#include "game/enemies/DeadBodyBehavior.h"
#include "game/enemies/EnemyActivationTrigger.h"
#include "game/enemies/MonsterIK.h"
#include "game/enemies/PatrolMonsterBehavior.h"
#include "game/flow/LevelLoadTrigger.h"
#include "game/interaction/DoorBehavior.h"
#include "game/interaction/DoorEventAdder.h"
#include "game/interaction/DoorTrigger.h"
#include "game/interaction/HeartBagBehavior.h"
#include "game/interaction/InteractableChain.h"
#include "game/player/HeartBeatBehavior.h"
#include "game/player/ObjectShake.h"
#include "game/player/PosititonalSoundPoolSystem.h"
#include "game/scripting/OnTriggerEvent.h"

namespace content {

using namespace engine;

namespace {

constexpr float kFloor = -4;

/// The ward's entrance: the door opens for whoever walks up and closes once that same body is through.
void WardDoor() {
    game::DoorBehavior& door = SwingDoor("WardDoor", kFloor, 62, 4);
    auto* driver = door.gameObject().AddComponent<game::DoorTrigger>();
    driver->door = Ref<game::DoorBehavior>(door);
    auto& opener = TriggerBox("WardDoorOpen", {0, kFloor + 1, 60.8f}, {4, 2, 0.8f});
    auto* openVolume = opener.AddComponent<game::OnTriggerEvent>();
    openVolume->Deactivate = false;
    // Each volume hands itself to the driver, which remembers who opened.
    openVolume->OnTrigger.Add(*driver, "Open", Ref<Object>(openVolume));
    auto& closer = TriggerBox("WardDoorClose", {0, kFloor + 1, 66}, {10, 2, 0.8f});
    auto* closeVolume = closer.AddComponent<game::OnTriggerEvent>();
    closeVolume->Deactivate = false;
    closeVolume->OnTrigger.Add(*driver, "Close", Ref<Object>(closeVolume));
}

}  // namespace

void BuildStalkerPrefab(SceneObject& o) {
    // Asleep: the copies come up inactive until something wakes them.
    MonsterRig(o, 2.2f, true);
    auto* m = o.AddComponent<game::PatrolMonsterBehavior>();
    ChaseCore(*m, 1.5f, 25);
    m->screamOnActive = true;
    m->timeToAttack = game::Timer(2);
    m->minDist = 3;
    m->sprintSpeed = 3.6f;
    m->maxSprintSpeed = 5;
    m->speedIncreaseIterations = 2;
    m->timeToIncreaseSpeed = game::Timer(3);
    m->screamTimeBeforeSpeedIncrease = 1;
    m->walkSpeedMultiplierName = "walkSpeed";
    m->animSprintSpeed = 1.5f;
    m->maxAnimSprintSpeed = 2.5f;
    m->dimProfile = {0.4f, 0.6f};
    auto* ik = o.AddComponent<game::MonsterIK>();
    ik->monsterHeight = 2.2f;
    ik->crouchAngle = 35;
}

namespace {

/// The patient: it stands until the player comes in, then shuffles along its queue of waypoints.
void Patient() {
    auto& o = SceneObject::Create("Patient");
    o.transform().position({-3.5f, kFloor, 70});
    auto* agent = o.AddComponent<NavMeshAgent>();
    agent->radius(0.35f);
    Skeleton(o, 1.7f);
    auto* walker = o.AddComponent<game::AgentWalkBehavior>();
    walker->agent = Ref<NavMeshAgent>(agent);
    walker->walkSpeed = 0.8f;
    walker->stopDistance = 0.3f;
    auto* steps = o.AddComponent<game::AgentFootSteps>();
    steps->agent = Ref<NavMeshAgent>(agent);
    auto* source = o.AddComponent<AudioSource>();
    source->spatialBlend(1);
    source->playOnAwake(false);
    steps->source = Ref<AudioSource>(source);
    steps->minDelay = 0.7f;
    steps->maxDelay = 0.9f;

    // Two volumes each queue one point: on to the far beds, then back into the shadows.
    int i = 0;
    for (auto [trigger, point] : {std::pair{60.0f, Vector3(-3.5f, kFloor, 88)}, {68.0f, Vector3(-4, kFloor, 96)}}) {
        auto& waypoint = SceneObject::Create("PatientWaypoint" + std::to_string(++i));
        waypoint.transform().position(point);
        auto& volume = TriggerBox("PatientTrigger" + std::to_string(i), {0, kFloor + 1, trigger}, {10, 2, 0.8f});
        auto* t = volume.AddComponent<game::AgentTrigger>();
        t->OnIteration = false;
        t->agent = Ref<game::AgentWalkBehavior>(walker);
        t->agentWaypoint = Ref<Transform>(waypoint.transform());
    }
}

/// The stalker: woken as the player enters the ward, it walks to its post by the beds and lurks;
/// after a while (or when the player comes close) it kills the light and sprints, faster in steps.
void Stalker() {
    Assets& a = TheAssets();
    SceneObject& o = *Instantiate(std::dynamic_pointer_cast<Prefab>(SceneFile::LoadAsset("prefabs/Stalker")));
    o.name("Stalker");
    o.transform().position({4, kFloor, 92});
    auto& post = SceneObject::Create("StalkerPost");
    post.transform().position({3.5f, kFloor, 82});
    auto* m = o.GetComponent<game::PatrolMonsterBehavior>();
    m->patrolPoint = Ref<Transform>(post.transform());

    auto& wake = TriggerBox("StalkerWakes", {0, kFloor + 1, 64}, {10, 2, 0.8f});
    auto* activation = wake.AddComponent<game::EnemyActivationTrigger>();
    activation->enemy = Ref<game::MonsterBehavior>(m);
    activation->toggleVal = true;
    auto& music = TriggerBox("WardMusic", {0, kFloor + 1, 63.2f}, {10, 2, 0.6f});
    auto* setMusic = music.AddComponent<game::SetMusicTrigger>();
    setMusic->OnIteration = false;
    setMusic->newMusic = a.sounds.chaseMusic;
    setMusic->volume = 0.15f;
    setMusic->rollDuration = 2;
    setMusic->musicHandler = a.music;
}

/// The body on the floor: thrown across the hall as the player nears, its limbs still twitching.
void DeadBody() {
    Assets& a = TheAssets();
    auto& body = SceneObject::Create("DeadBody");
    body.transform().position({-2, kFloor + 0.4f, 86});
    body.transform().rotation(Euler(0, -90, 0));  // thrown toward the left wall
    body.AddComponent<BoxCollider>()->size({0.5f, 0.4f, 1.7f});
    auto* rb = body.AddComponent<Rigidbody>();
    rb->mass(60);
    auto* thud = body.AddComponent<AudioSource>();
    thud->clip(a.sounds.thud);
    thud->spatialBlend(1);
    thud->playOnAwake(false);
    auto* dead = body.AddComponent<game::DeadBodyBehavior>();
    dead->rb = Ref<Rigidbody>(rb);
    dead->soundSource = Ref<AudioSource>(thud);
    auto* bones = body.AddComponent<game::BonesHandler>();
    for (const char* limb : {"LeftArm", "RightArm", "Head"}) {
        auto& bone = SceneObject::Create(limb, &body.transform());
        auto* jitter = bone.AddComponent<game::BoneJitterBehavior>();
        jitter->jitterOnStart = true;
        jitter->minRot = -15;
        jitter->maxRot = 15;
        jitter->rotSpeed = 12;
        bones->bones.push_back(Ref<game::BoneJitterBehavior>(jitter));
    }
    auto& throwVolume = TriggerBox("BodyThrow", {0, kFloor + 1, 83}, {10, 2, 0.8f});
    throwVolume.AddComponent<game::OnTriggerEvent>()->OnTrigger.Add(*dead, "Throw");
}

/// The heart bag in its alcove: each use of a link brings the next and quickens the beat and the bleeding.
void HeartBag() {
    Assets& a = TheAssets();
    auto& bag = SceneObject::Create("HeartBag");
    bag.transform().position({-4.6f, kFloor + 1.4f, 76});
    auto* beat = bag.AddComponent<AudioSource>();
    beat->clip(a.sounds.heartbeat);
    beat->loop(true);
    beat->spatialBlend(1);
    beat->maxDistance(12);
    beat->playOnAwake(true);
    auto* heart = bag.AddComponent<game::HeartBeatBehavior>();
    heart->heartBeat = Ref<AudioSource>(beat);
    heart->panicLevel = 0.2f;
    auto* bleeding = bag.AddComponent<AudioSource>();
    bleeding->clip(a.sounds.bleeding);
    bleeding->loop(true);
    bleeding->spatialBlend(1);
    bleeding->playOnAwake(true);
    auto* blood = bag.AddComponent<ParticleSystem>();
    blood->bursts = {ParticleBurst{0, 12, 0, 1}};
    blood->startColor = Color(0.5f, 0, 0, 1);
    blood->gravityModifier = 1;
    blood->startLifetime = 1;
    auto* model = bag.AddComponent<Animator>();
    model->runtimeAnimatorController(a.heartController);
    auto* behavior = bag.AddComponent<game::HeartBagBehavior>();
    behavior->heart = Ref<game::HeartBeatBehavior>(heart);
    behavior->bleedingSource = Ref<AudioSource>(bleeding);
    behavior->bloodEffect = Ref<ParticleSystem>(blood);
    behavior->heartBeatAnimator = Ref<Animator>(model);

    game::InteractableChain* next = nullptr;
    const char* texts[] = {"Touch it", "Squeeze it", "Tear it loose"};
    for (int i = 2; i >= 0; --i) {
        auto& link = SolidBox("HeartBagLink" + std::to_string(i + 1), {-4.6f, kFloor + 1.4f, 76}, {0.4f, 0.5f, 0.4f});
        Paint(link, a.flesh);
        auto* chain = link.AddComponent<game::InteractableChain>();
        chain->interactText = texts[i];
        chain->autoDisable = true;
        if (next) chain->nextInChain = Ref<game::InteractableChain>(next);
        behavior->chains.insert(behavior->chains.begin(), Ref<game::InteractableChain>(chain));
        if (i > 0) link.SetActive(false);
        next = chain;
    }
}

/// Pipes knocking and things moving around the player, started as the player enters the ward and
/// stopped at the far door; a scream from the dark, once.
void WardSounds() {
    Assets& a = TheAssets();
    auto& poolObject = SceneObject::Create("SoundPool");
    auto* pool = poolObject.AddComponent<game::SoundPooler>();
    pool->ObjectPrefab = a.poolSound;

    auto& pipes = SceneObject::Create("Pipes");
    pipes.transform().position({4.5f, kFloor + 2.5f, 74});
    auto* pipeSystem = pipes.AddComponent<game::SoundPoolSystem>();
    pipeSystem->pooler = Ref<game::SoundPooler>(pool);
    auto* pipeEvent = pipes.AddComponent<game::SoundEvent>();
    pipeEvent->sound = Ref<game::SoundPoolSystem>(pipeSystem);
    pipeEvent->infin = true;
    pipeEvent->mintimeBetweenPlay = 1.5f;
    pipeEvent->maxTimeBetweenPlay = 4;

    auto& around = SceneObject::Create("AroundThePlayer");
    auto* aroundSystem = around.AddComponent<game::PosititonalSoundPoolSystem>();
    aroundSystem->pooler = Ref<game::SoundPooler>(pool);
    aroundSystem->minRadius = 4;
    aroundSystem->maxRadius = 9;
    aroundSystem->possibleDirections = {0, 1, 0};
    aroundSystem->defaultDirection = {0, 0, -1};
    auto* aroundEvent = around.AddComponent<game::SoundEvent>();
    aroundEvent->sound = Ref<game::SoundPoolSystem>(aroundSystem);
    aroundEvent->eventDuration = game::Timer(20);
    aroundEvent->mintimeBetweenPlay = 2;
    aroundEvent->maxTimeBetweenPlay = 5;

    auto& start = TriggerBox("WardSoundsStart", {0, kFloor + 1, 65}, {10, 2, 0.6f});
    auto* on = start.AddComponent<game::SoundEventTrigger>();
    on->setActiveValue = true;
    on->soundEvents = {Ref<game::SoundEvent>(pipeEvent), Ref<game::SoundEvent>(aroundEvent)};
    auto& stop = TriggerBox("WardSoundsStop", {0, kFloor + 1, 97}, {10, 2, 0.6f});
    auto* off = stop.AddComponent<game::SoundEventTrigger>();
    off->setActiveValue = false;
    off->soundEvents = on->soundEvents;

    auto& scream = TriggerBox("DistantScream", {0, kFloor + 1, 72}, {10, 2, 0.6f});
    auto* voice = scream.AddComponent<AudioSource>();
    voice->clip(a.sounds.screamLow);
    voice->volume(0.6f);
    voice->spatialBlend(0);
    voice->playOnAwake(false);
    auto* once = scream.AddComponent<game::IterationSoundTrigger>();
    once->OnIteration = false;
    once->source = Ref<AudioSource>(voice);
    once->triggerColl = Ref<Collider>(*scream.GetComponent<BoxCollider>());

    auto& hush = TriggerBox("MusicFades", {0, kFloor + 1, 98}, {10, 2, 0.6f});
    auto* fade = hush.AddComponent<game::MusicVolumeTrigger>();
    fade->OnIteration = false;
    fade->musicHandler = a.music;
    fade->triggerVolume = 0;
    fade->triggerRolloff = 2;
}

/// The way out: a door that grinds open a moment after the player passes the beds; once it is open,
/// the lamp above it swings.
void ExitDoor() {
    game::DoorBehavior& door = SwingDoor("ExitDoor", kFloor, 99, 10);
    auto& lamp = Lamp("SwingingLamp", {0, kFloor + 2.8f, 98}, 10, 1, Color(0.9f, 0.9f, 0.7f, 1));
    auto* shake = lamp.AddComponent<game::ObjectShake>();
    shake->currProfile = {0.08f, 0.04f, 8, 2, 1.5f, Vector3(1, 0, 1)};
    auto* adder = door.gameObject().AddComponent<game::DoorEventAdder>();
    adder->door = Ref<game::DoorBehavior>(door);
    adder->addedEvents.Add(*shake, "Shake");
    auto& approach = TriggerBox("ExitDoorApproach", {0, kFloor + 1, 78}, {10, 2, 0.6f});
    auto* event = approach.AddComponent<game::OnTriggerEvent>();
    event->OnTrigger.Add(*adder, "Add");
    event->OnTrigger.Add(door, "DelayOpen", 1.0f);
}

}  // namespace

void BuildLevel2(Scene) {
    Assets& a = TheAssets();
    BuildGameSystems();
    auto& level = WalkableRoot("Level2");
    const auto concrete = std::vector(std::begin(a.sounds.stepConcrete), std::end(a.sounds.stepConcrete));
    const auto wood = std::vector(std::begin(a.sounds.stepWood), std::end(a.sounds.stepWood));
    Surface(Under(level, SolidBox("EntryFloor", {0, kFloor - 0.25f, 58}, {4, 0.5f, 8})), a.concrete, concrete);
    Corridor(level, "Entry", 54, 62, kFloor);
    Surface(Under(level, SolidBox("WardFloor", {0, kFloor - 0.25f, 83}, {10, 0.5f, 42})), a.wood, wood, 0.9f);
    Corridor(level, "Ward", 62, 104, kFloor, 10, 3.5f);
    Under(level, SolidBox("WardFrontL", {-3.5f, kFloor + 1.75f, 62}, {3, 3.5f, 0.3f}));
    Under(level, SolidBox("WardFrontR", {3.5f, kFloor + 1.75f, 62}, {3, 3.5f, 0.3f}));
    for (int i = 0; i < 4; ++i)  // the beds along the right wall
        Paint(Under(level,
                    SolidBox("Bed" + std::to_string(i + 1), {4.2f, kFloor + 0.35f, 70.0f + 7 * i}, {1.4f, 0.7f, 2.2f})),
              a.metal);
    Lamp("WardLamp1", {0, kFloor + 3.2f, 70}, 14, 0.6f, Color(0.7f, 0.8f, 0.7f, 1));
    Lamp("WardLamp2", {0, kFloor + 3.2f, 88}, 14, 0.4f, Color(0.7f, 0.8f, 0.7f, 1));

    WardDoor();
    Patient();
    Stalker();
    DeadBody();
    HeartBag();
    WardSounds();
    ExitDoor();

    auto& exit = TriggerBox("ExitTrigger", {0, kFloor + 1, 101.5f}, {10, 2, 1});
    exit.AddComponent<game::LevelLoadTrigger>()->turnOffFlashLight = false;

    BuildPlayer({0, kFloor + 1.05f, 57});
}

}  // namespace content
