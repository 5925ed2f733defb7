#include "content/Assets.h"

#include "content/Creatures.h"
#include "content/Meshes.h"
#include "content/Props.h"
#include "content/Sounds.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/BuiltinShaders.h"
#include "engine/rendering/FogOverride.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/VolumeProfile.h"
#include "game/audio/PoolableSound.h"

namespace content {

using namespace engine;

namespace {

std::shared_ptr<Assets> g_assets;

std::shared_ptr<AnimatorController> FlashlightController() {
    // "idle" holds the light at full strength; "off" flickers it out and tells the flashlight at its end;
    // "on" brings it back.
    auto idle = std::make_shared<AnimationClip>("flashlight_idle", 1.0f, true);
    idle->SetCurve("", "FlashLight", "animIntensity", AnimationCurve::Constant(0, 1, 1));
    auto off = std::make_shared<AnimationClip>("flashlight_power_off", 0.6f, false);
    off->SetCurve(
        "", "FlashLight", "animIntensity",
        AnimationCurve{{0, 1, 0, 0}, {0.1f, 0.2f, 0, 0}, {0.2f, 0.9f, 0, 0}, {0.35f, 0.1f, 0, 0}, {0.6f, 0, 0, 0}});
    off->AddEvent(0.6f, "OnPowerOffAnimEnd");
    auto on = std::make_shared<AnimationClip>("flashlight_power_on", 0.4f, false);
    on->SetCurve("", "FlashLight", "animIntensity", AnimationCurve{{0, 0, 0, 0}, {0.15f, 0.7f, 0, 0}, {0.4f, 1, 0, 0}});
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("power", true);
    c->AddState("idle", idle);
    c->AddState("off", off);
    c->AddState("on", on);
    c->AddTransition("idle", "off").AddCondition(AnimatorConditionMode::IfNot, "power").Duration(0);
    c->AddTransition("off", "on").AddCondition(AnimatorConditionMode::If, "power");
    c->AddTransition("on", "idle").ExitTime(1);
    c->AddTransition("on", "off").AddCondition(AnimatorConditionMode::IfNot, "power");
    return c;
}

std::shared_ptr<AnimatorController> DoorController() {
    // The closed door is the entry state; each swing reports its end to the door.
    auto opening = std::make_shared<AnimationClip>("door_opening", 0.8f, false);
    opening->AddEvent(0.8f, "OnOpenFinished");
    auto closing = std::make_shared<AnimationClip>("door_closing", 0.8f, false);
    closing->AddEvent(0.8f, "OnClosedFinished");
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("open", false);
    c->AddState("door_close", closing);
    c->AddState("door_open", opening);
    c->AddTransition("door_close", "door_open").AddCondition(AnimatorConditionMode::If, "open");
    c->AddTransition("door_open", "door_close").AddCondition(AnimatorConditionMode::IfNot, "open");
    return c;
}

std::shared_ptr<AnimatorController> MonsterController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("walking", false);
    c->AddFloat("walkSpeed", 1);
    c->AddState("idle", nullptr);
    c->AddState("walk", nullptr);
    c->AddTransition("idle", "walk").AddCondition(AnimatorConditionMode::If, "walking");
    c->AddTransition("walk", "idle").AddCondition(AnimatorConditionMode::IfNot, "walking");
    return c;
}

std::shared_ptr<AnimatorController> PlayerBodyController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("die");
    c->AddTrigger("dieCrawling");
    c->AddState("alive", nullptr);
    c->AddState("collapse", std::make_shared<AnimationClip>("player_collapse", 0.6f, false));
    c->AddState("collapse_crawling", std::make_shared<AnimationClip>("player_collapse_crawling", 0.6f, false));
    c->AddAnyStateTransition("collapse").AddCondition(AnimatorConditionMode::If, "die");
    c->AddAnyStateTransition("collapse_crawling").AddCondition(AnimatorConditionMode::If, "dieCrawling");
    return c;
}

std::shared_ptr<AnimatorController> PropController() {
    // A scripted prop: "fall" plays once and tells its events handler halfway and at the end.
    auto fall = std::make_shared<AnimationClip>("prop_fall", 1.0f, false);
    fall->AddEvent(0.5f, "InvokeEvents", 0);
    fall->AddEvent(1.0f, "InvokeEvents", 1);
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("fall");
    c->AddState("rest", nullptr);
    c->AddState("fall", fall);
    c->AddTransition("rest", "fall").AddCondition(AnimatorConditionMode::If, "fall");
    return c;
}

std::shared_ptr<AnimatorController> RadioController() {
    // Knocked, the radio's clip raises the crackle's play flag for a moment.
    auto knocked = std::make_shared<AnimationClip>("radio_knocked", 0.5f, false);
    knocked->SetCurve("", "AnimationSound", "play", AnimationCurve{{0, 0, 0, 0}, {0.1f, 1, 0, 0}, {0.5f, 1, 0, 0}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("fall");
    c->AddState("rest", nullptr);
    c->AddState("knocked", knocked);
    c->AddTransition("rest", "knocked").AddCondition(AnimatorConditionMode::If, "fall");
    return c;
}

template <typename T>
std::shared_ptr<T> Named(const std::string& name, std::shared_ptr<T> asset) {
    Resources::Register(name, asset);
    return asset;
}

std::shared_ptr<Material> Mat(const std::string& name, const Color& color) {
    auto m = std::make_shared<Material>(name);
    m->color(color);
    return Named("materials/" + name, m);
}

template <typename T>
std::shared_ptr<T> File(const std::string& name) {
    return std::dynamic_pointer_cast<T>(SceneFile::LoadAsset(name));
}

std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return std::dynamic_pointer_cast<AudioClip>(SceneFile::LoadAsset("sounds/" + name));
}

std::shared_ptr<Prefab> SoundTemplate(const std::string& name, std::vector<game::SoundProfile> profiles, bool loop) {
    return std::make_shared<Prefab>(name, [profiles, loop](SceneObject& root) {
        auto* src = root.AddComponent<AudioSource>();
        src->playOnAwake(false);
        src->loop(loop);
        auto* sound = root.AddComponent<game::PoolableSound>();
        sound->sounds = profiles;
        sound->source = Ref<AudioSource>(src);
    });
}

void LoadSounds(Sounds& s) {
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        s.stepConcrete[i] = Clip("step_concrete_" + n);
        s.stepMetal[i] = Clip("step_metal_" + n);
        s.stepWater[i] = Clip("step_water_" + n);
        s.stepWood[i] = Clip("step_wood_" + n);
    }
    s.heartbeat = Clip("heartbeat");
    s.breathing = Clip("breathing");
    s.scream = Clip("scream");
    s.screamLow = Clip("scream_low");
    s.drone = Clip("drone");
    s.dripAmbience = Clip("drips");
    s.doorCreak = Clip("door_creak");
    s.doorSlam = Clip("door_slam");
    s.chaseMusic = Clip("chase_music");
    s.deathMusic = Clip("death_music");
    s.menuMusic = Clip("menu_music");
    s.click = Clip("ui_click");
    s.typing = Clip("ui_typing");
    s.slide = Clip("slide");
    s.bodyDrop = Clip("body_drop");
    s.thud = Clip("thud");
    s.bleeding = Clip("bleeding");
    s.lampHum = Clip("lamp_hum");
    s.stab = Clip("stab");
}

}  // namespace

Assets& TheAssets() { return *g_assets; }

void MakeAssets() {
    static const bool generators = [] {
        // A clip for each sound file, made when a scene first names it.
        SceneFile::AddGenerator("sounds/", [](std::string_view name, std::string&) -> std::shared_ptr<SharedAsset> {
            return LoadSound(name);
        });
        RegisterMeshGenerators();
        return true;
    }();
    (void)generators;
    g_assets = std::make_shared<Assets>();
    Assets& a = *g_assets;
    a.playerState = File<std::remove_reference_t<decltype(*a.playerState)>>("assets/PlayerState");
    a.maxSlideSpeed = File<std::remove_reference_t<decltype(*a.maxSlideSpeed)>>("assets/MaxSlideSpeed");
    a.crawlCooldown = File<std::remove_reference_t<decltype(*a.crawlCooldown)>>("assets/CrawlCooldown");
    a.scareMeter = File<std::remove_reference_t<decltype(*a.scareMeter)>>("assets/ScareMeter");
    a.music = File<std::remove_reference_t<decltype(*a.music)>>("assets/Music");
    a.levelCounter = File<std::remove_reference_t<decltype(*a.levelCounter)>>("assets/LevelCounter");
    a.fun = File<std::remove_reference_t<decltype(*a.fun)>>("assets/Fun");
    a.funBonus = File<std::remove_reference_t<decltype(*a.funBonus)>>("assets/FunBonus");
    a.lastNote = File<std::remove_reference_t<decltype(*a.lastNote)>>("assets/LastNote");
    a.sensitivity = File<std::remove_reference_t<decltype(*a.sensitivity)>>("assets/Sensitivity");
    a.fov = File<std::remove_reference_t<decltype(*a.fov)>>("assets/FieldOfView");
    // The player's render volume: its fog is what day and night move.
    auto atmosphere = Named("profiles/Atmosphere", std::make_shared<VolumeProfile>());
    auto& fog = atmosphere->Add<FogOverride>();
    fog.color = Color(0.05f, 0.05f, 0.1f, 1);
    fog.maxDistance = 45;
    fog.startDistance = 5;
    Resources::Register("shaders/Dither", std::const_pointer_cast<Shader>(BuiltinShaders::Dither()));
    a.mixer = Named("mixers/Master", AudioMixer::Create("Master"));
    a.mixer->ExposeParameter("volume", 0);

    LoadSounds(a.sounds);

    a.flashlightController = Named("animators/flashlight", FlashlightController());
    a.doorController = Named("animators/door", DoorController());
    a.monsterController = Named("animators/monster", MonsterController());
    a.playerBodyController = Named("animators/player_body", PlayerBodyController());
    a.propController = Named("animators/prop", PropController());
    a.radioController = Named("animators/radio", RadioController());
    a.heartController =
        Named("animators/heart", MonsterController());  // a beating heart: its speed is all that changes

    a.concrete = Mat("concrete", Color(0.42f, 0.41f, 0.38f, 1));
    a.metal = Mat("metal_grating", Color(0.35f, 0.37f, 0.4f, 1));
    a.wood = Mat("rotten_wood", Color(0.36f, 0.25f, 0.16f, 1));
    a.water = Mat("standing_water", Color(0.12f, 0.16f, 0.15f, 0.9f));
    a.wallpaper = Mat("peeling_wallpaper", Color(0.45f, 0.42f, 0.3f, 1));
    a.flesh = Mat("flesh", Color(0.45f, 0.08f, 0.07f, 1));
    a.itemWorld = Mat("item_world", Color(0.7f, 0.65f, 0.5f, 1));
    a.itemInspect = Mat("item_inspect", Color(0.9f, 0.85f, 0.7f, 1));
    a.quad = Mat("inspect_quad", Color(0, 0, 0, 0));
    a.quad->SetColor("_MainColor", Color(0, 0, 0, 0));
    a.particles = Mat("fun_particles", Color::white());
    a.screen = Mat("flicker_screen", Color(0.6f, 0.8f, 0.7f, 1));
    Mat("Skin", Color(0.75f, 0.72f, 0.68f, 1));
    Mat("Cloth", Color(0.2f, 0.2f, 0.22f, 1));

    a.uiClickSound = File<Prefab>("prefabs/UIClick");
    a.typingSound = File<Prefab>("prefabs/UITyping");
    a.poolSound = File<Prefab>("prefabs/PooledSound");
    a.sun = File<Prefab>("prefabs/Sun");
    a.replacementCrate = File<Prefab>("prefabs/FallenCrate");
}

}  // namespace content
