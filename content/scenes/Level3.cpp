// Level 3, "The Crawlspace": a long low passage with the crawler behind the
// player (woken at the mouth, refreshed by restart volumes, removed by a
// destroyer once the player is out), then the counting room where one step
// of the level counter changes what the later volumes do: a writing shows, a
// crate breaks, a shelf falls with its animation events, the fun meter counts
// the laps around the pillar, the flashlight comes back on, the fog turns red.
#include "content/Assets.h"
#include "content/Build.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneFile.h"
#include "content/Creatures.h"
#include "content/Operations.h"
#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/core/Iteration.h"
#include "game/effects/DayNightTrigger.h"
#include "game/effects/lightTrigger.h"
#include "game/enemies/CrawlEnemyRestartTrigger.h"
#include "game/enemies/CrawlerIK.h"
#include "game/enemies/CrawlingMonsterBehavior.h"
#include "game/enemies/EnemyActivationTrigger.h"
#include "game/flow/LevelLoadTrigger.h"
#include "game/player/CameraShake.h"
#include "game/player/CrawlAreaTrigger.h"
#include "game/scripting/AdderActivator.h"
#include "game/scripting/AnimEventsHandler.h"
#include "game/scripting/DestroyTrigger.h"
#include "game/scripting/FunLevelEffect.h"
#include "game/scripting/FunLeveler.h"
#include "game/scripting/LevelerActivator.h"
#include "game/scripting/ObjectEnableTrigger.h"
#include "game/scripting/ObjectIterations.h"
#include "game/scripting/ObjectSwitcher.h"
#include "game/scripting/OnTriggerIterationEvent.h"
#include "game/scripting/OneShotAnimHandler.h"
#include "game/scripting/TriggerAdder.h"

namespace content {

using namespace engine;

namespace {

constexpr float kFloor = -4;

}  // namespace

void BuildCrawlerPrefab(SceneObject& o) {
    // Asleep and on all fours.
    MonsterRig(o, 0.9f, true, true);
    auto* m = o.AddComponent<game::CrawlingMonsterBehavior>();
    ChaseCore(*m, 1.1f, 12);
    m->screamOnActive = true;
    m->killDist = 0.8f;
    m->slowingDistance = 4;
    m->slowMinDistance = 2;
    m->slowChaseTime = game::Timer(3);
    m->slowSpeed = 0.8f;
    m->closeQuaterSpeed = 0.5f;
    m->maxDistance = 10;
    m->catchUpSpeed = 1.4f;
    m->closeQuarterLighting = {0.3f, 0.5f};
    auto* ik = o.AddComponent<game::CrawlerIK>();
    ik->root = Ref<Transform>(o.transform());
}

namespace {

game::CrawlingMonsterBehavior& Crawler() {
    SceneObject& o = *Instantiate(std::dynamic_pointer_cast<Prefab>(SceneFile::LoadAsset("prefabs/Crawler")));
    o.name("Crawler");
    o.transform().position({0, kFloor, 101.5f});
    return *o.GetComponent<game::CrawlingMonsterBehavior>();
}

/// The counting room: volumes that act only once the lap counter stands at one.
void CountingRoom(game::CrawlingMonsterBehavior& crawler) {
    Assets& a = TheAssets();
    // The lap counter: the volume by the pillar counts a pass, the one at the door arms it again.
    auto& adderVolume = TriggerBox("LapCounter", {0, kFloor + 1, 140.5f}, {8, 2, 0.6f});
    auto* adder = adderVolume.AddComponent<game::TriggerAdder>();
    adder->IsActive = true;
    adder->autoDeactivate = true;
    adder->counter = a.levelCounter;
    auto& rearm = TriggerBox("LapRearm", {0, kFloor + 1, 148}, {8, 2, 0.6f});
    rearm.AddComponent<game::AdderActivator>()->adder = Ref<game::TriggerAdder>(adder);

    auto& step = SceneObject::Create("AfterFirstLap");
    auto* afterFirstLap = step.AddComponent<game::Iteration>();
    afterFirstLap->counter = a.levelCounter;
    afterFirstLap->iteraton = 1;
    Ref<game::Iteration> onStep(afterFirstLap);

    auto& writing = Paint(SolidBox("WallWriting", {3.9f, kFloor + 1.6f, 143}, {0.05f, 1, 2}), a.flesh);
    writing.GetComponent<BoxCollider>()->isTrigger(true);
    writing.SetActive(false);
    auto& reveal = TriggerBox("RevealWriting", {0, kFloor + 1, 142}, {8, 2, 0.6f});
    auto* enable = reveal.AddComponent<game::ObjectEnableTrigger>();
    enable->iteration = onStep;
    enable->gObject = Ref<SceneObject>(writing);

    auto& intact = Paint(SolidBox("Crate", {3, kFloor + 0.5f, 145}, {1, 1, 1}), a.wood);
    auto& broken = Paint(SolidBox("CrateBroken", {3, kFloor + 0.2f, 145}, {1.2f, 0.4f, 1.2f}), a.wood);
    broken.SetActive(false);
    auto& breakVolume = TriggerBox("CrateBreaks", {0, kFloor + 1, 143}, {8, 2, 0.6f});
    auto* switcher = breakVolume.AddComponent<game::ObjectSwitcher>();
    switcher->iteration = onStep;
    switcher->a = Ref<SceneObject>(intact);
    switcher->b = Ref<SceneObject>(broken);

    // The shelf: once the counter has stepped, it falls; its animation's events shake the view and knock.
    auto& shelf = Paint(SolidBox("Shelf", {-3.5f, kFloor + 1, 146}, {0.6f, 2, 2}), a.wood);
    auto* shelfAnim = shelf.AddComponent<Animator>();
    shelfAnim->runtimeAnimatorController(a.propController);
    auto* knock = shelf.AddComponent<AudioSource>();
    knock->clip(a.sounds.thud);
    knock->spatialBlend(1);
    knock->playOnAwake(false);
    auto* events = shelf.AddComponent<game::AnimEventsHandler>();
    events->animEvents.resize(2);
    auto* shelfShake = shelf.AddComponent<CameraShakeCall>();
    shelfShake->profile = {0.06f, 0.03f, 20, 5, 0.6f, Vector3(1)};
    events->animEvents[0].Add(*shelfShake, "Shake");
    events->animEvents[1].Add(*knock, "Play");
    auto* oneShot = shelf.AddComponent<game::OneShotAnimHandler>();
    oneShot->anim = Ref<Animator>(shelfAnim);
    oneShot->startTriggerParam = "fall";
    auto& fall = TriggerBox("ShelfFalls", {0, kFloor + 1, 144}, {8, 2, 0.6f});
    auto* fallEvent = fall.AddComponent<game::OnTriggerIterationEvent>();
    fallEvent->iteration = onStep;
    fallEvent->OnTrigger.Add(*oneShot, "Play");

    // A fresh crate stands where the old one was once the counter has stepped.
    auto& replacer = SceneObject::Create("CrateReplacer");
    replacer.transform().position({-3, kFloor + 0.5f, 141});
    auto* iterations = replacer.AddComponent<game::ObjectIterations>();
    iterations->allIterations = {{onStep, a.replacementCrate}};
    iterations->slideCounter = a.levelCounter;
    iterations->parent = Ref<Transform>(replacer.transform());
    fallEvent->OnTrigger.Add(*iterations, "CheckReplace");

    // The fun meter: a lap past the pillar counts, doubled once by the bonus; each whole level bursts.
    auto& leveler = TriggerBox("FunLeveler", {0, kFloor + 1, 141.5f}, {8, 2, 0.6f});
    auto* fun = leveler.AddComponent<game::FunLeveler>();
    fun->stat = a.fun;
    fun->autoDeactivate = true;
    fun->levelAmount = 1;
    auto& armFun = TriggerBox("FunArm", {0, kFloor + 1, 139.5f}, {8, 2, 0.6f});
    armFun.AddComponent<game::LevelerActivator>()->leveler = Ref<game::FunLeveler>(fun);
    auto* bonus = armFun.AddComponent<FunMultiplierCall>();
    bonus->stat = a.fun;
    bonus->multiplier = a.funBonus;
    armFun.AddComponent<game::OnTriggerEvent>()->OnTrigger.Add(*bonus, "Give");
    auto& burst = SceneObject::Create("FunBurst");
    burst.transform().position({0, kFloor + 2.5f, 143});
    auto* particles = burst.AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->rateOverTime = 0;
    auto* effect = burst.AddComponent<game::FunLevelEffect>();
    effect->Fun = a.fun;
    effect->effect = Ref<ParticleSystem>(particles);
    effect->effectMaterial = a.particles;
    effect->colorProfiles = {Color(0.3f, 0.3f, 0.3f, 1), Color(0.8f, 0.2f, 0.2f, 1), Color(0.9f, 0.6f, 0.1f, 1),
                             Color(1, 1, 0.4f, 1),       Color(1, 1, 1, 1),          Color(1, 1, 1, 1)};

    // Out of the passage: the crawler is gone, the light comes back on and the fog turns red.
    auto& outOfReach = TriggerBox("CrawlerGone", {0, kFloor + 1, 139}, {8, 2, 0.6f});
    outOfReach.AddComponent<game::DestroyTrigger>()->toDestroy = {Ref<SceneObject>(crawler.gameObject())};
    TriggerBox("LightBack", {0, kFloor + 1, 140}, {8, 2, 0.6f}).AddComponent<game::lightTrigger>();
    auto& red = TriggerBox("RedFog", {0, kFloor + 1, 146.5f}, {8, 2, 0.6f});
    auto* fog = red.AddComponent<game::DayNightTrigger>();
    fog->OnIteration = false;
    fog->toChange = game::DayNightTrigger::Cycle::Custom;
    fog->custColor = Color(0.35f, 0.05f, 0.04f, 1);
    fog->custLighting = 0.2f;
    fog->setFogDist = true;
    fog->fogDist = 30;
}

}  // namespace

void BuildLevel3(Scene) {
    Assets& a = TheAssets();
    BuildGameSystems();
    auto& level = WalkableRoot("Level3");
    const auto concrete = std::vector(std::begin(a.sounds.stepConcrete), std::end(a.sounds.stepConcrete));
    const auto water = std::vector(std::begin(a.sounds.stepWater), std::end(a.sounds.stepWater));
    Surface(Under(level, SolidBox("PassageFloor", {0, kFloor - 0.25f, 120}, {4, 0.5f, 40})), a.concrete, concrete,
            0.7f);
    Corridor(level, "Entry", 100, 106, kFloor);
    Corridor(level, "Passage", 106, 138, kFloor, 4, 1.3f);
    Surface(Under(level, SolidBox("RoomFloor", {0, kFloor - 0.25f, 145}, {8, 0.5f, 14})), a.water, water);
    Corridor(level, "Room", 138, 152, kFloor, 8, 3);
    Under(level, SolidBox("RoomFrontL", {-3, kFloor + 1.5f, 138}, {2, 3, 0.3f}));
    Under(level, SolidBox("RoomFrontR", {3, kFloor + 1.5f, 138}, {2, 3, 0.3f}));

    // The passage: on all fours from its mouth to its end, with the crawler behind.
    TriggerBox("CrawlStart", {0, kFloor + 1, 105.5f}, {4, 2.5f, 1}).AddComponent<game::CrawlAreaTrigger>()->toggleVal =
        true;
    TriggerBox("CrawlEnd", {0, kFloor + 1, 138.8f}, {4, 2.5f, 0.6f}).AddComponent<game::CrawlAreaTrigger>()->toggleVal =
        false;
    game::CrawlingMonsterBehavior& crawler = Crawler();
    auto& wake = TriggerBox("CrawlerWakes", {0, kFloor + 0.5f, 108}, {4, 1, 0.6f});
    auto* activation = wake.AddComponent<game::EnemyActivationTrigger>();
    activation->enemy = Ref<game::MonsterBehavior>(crawler);
    activation->toggleVal = true;
    for (float z : {116.0f, 126.0f})
        TriggerBox("CrawlerRestart" + std::to_string(static_cast<int>(z)), {0, kFloor + 0.5f, z}, {4, 1, 0.6f})
            .AddComponent<game::CrawlEnemyRestartTrigger>();

    CountingRoom(crawler);
    Lamp("RoomLamp", {0, kFloor + 2.8f, 145}, 10, 0.5f, Color(0.8f, 0.3f, 0.2f, 1));

    auto& exit = TriggerBox("ExitTrigger", {0, kFloor + 1, 150.5f}, {8, 2, 1});
    exit.AddComponent<game::LevelLoadTrigger>()->turnOffFlashLight = true;

    BuildPlayer({0, kFloor + 1.05f, 102});
}

}  // namespace content
