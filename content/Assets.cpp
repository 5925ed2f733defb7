/*
 * Builds the game's code-made resources and hands them to Resources under path-like names. The
 * controller helpers each assemble an animator graph and return it unregistered; Named and Mat do
 * the registering, and MakeAssets runs them in one pass. Sounds and meshes take another route:
 * only their generators are installed, once per process, while the rest is registered again on
 * every call. Parameter, event and field names are plain strings here, so they must match what the
 * components driving or receiving them use.
 */
#include "content/Assets.h"

#include "content/Meshes.h"
#include "content/Sounds.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/rendering/BuiltinShaders.h"
#include "engine/rendering/FogOverride.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/VolumeProfile.h"

namespace content {

using namespace engine;

namespace {

// The bool starts true, so the graph rests in idle until power is cleared. Only power coming back
// leads out of off.
std::shared_ptr<AnimatorController> FlashlightController() {
    // "idle" holds the light at full strength; "off" flickers it out and tells the flashlight at its end;
    // "on" brings it back.
    auto idle = std::make_shared<AnimationClip>("flashlight_idle", 1.0f, true);
    idle->SetCurve("", "FlashLight", "animIntensity", AnimationCurve::Constant(0, 1, 1));
    auto off = std::make_shared<AnimationClip>("flashlight_power_off", 0.6f, false);
    // Keys begin with time and value: 1 at the start, 0.2 at 0.1 s, 0.9 at 0.2 s, 0.1 at 0.35 s
    // and 0 at 0.6 s. That last time is also the clip's length and the time of the event below, so
    // change the three together.
    off->SetCurve(
        "", "FlashLight", "animIntensity",
        AnimationCurve{{0, 1, 0, 0}, {0.1f, 0.2f, 0, 0}, {0.2f, 0.9f, 0, 0}, {0.35f, 0.1f, 0, 0}, {0.6f, 0, 0, 0}});
    off->AddEvent(0.6f, "OnPowerOffAnimEnd");
    auto on = std::make_shared<AnimationClip>("flashlight_power_on", 0.4f, false);
    // Starts at 0, where the off clip ends, and finishes at 1, the value idle holds, so the light
    // joins up at both ends.
    on->SetCurve("", "FlashLight", "animIntensity", AnimationCurve{{0, 0, 0, 0}, {0.15f, 0.7f, 0, 0}, {0.4f, 1, 0, 0}});
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("power", true);
    c->AddState("idle", idle);
    c->AddState("off", off);
    c->AddState("on", on);
    c->AddTransition("idle", "off").AddCondition(AnimatorConditionMode::IfNot, "power").Duration(0);
    c->AddTransition("off", "on").AddCondition(AnimatorConditionMode::If, "power");
    c->AddTransition("on", "idle").ExitTime(1);
    // Lets a switch-off during the power-on clip take effect without reaching idle first.
    c->AddTransition("on", "off").AddCondition(AnimatorConditionMode::IfNot, "power");
    return c;
}

// One bool drives both directions. The clips carry an event and no curves, so here they only time
// the swing: 0.8 s after a state starts, the door is told. The entry state plays the closing clip
// too, so OnClosedFinished can arrive before the door has ever opened.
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
    // ChaseCore gives the monster this same name as its walkingBool; rename both together.
    c->AddBool("walking", false);
    c->AddFloat("walkSpeed", 1);
    c->AddState("idle", nullptr);
    c->AddState("walk", nullptr);
    c->AddTransition("idle", "walk").AddCondition(AnimatorConditionMode::If, "walking");
    c->AddTransition("walk", "idle").AddCondition(AnimatorConditionMode::IfNot, "walking");
    return c;
}

// Both collapses can start from any state, and no transition leads back to alive.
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
    // The last argument tells the two calls apart: 0 halfway, 1 at the end.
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

// Returns the same object it registered, so a caller can go on configuring it and the registered
// asset changes too. MakeAssets relies on this to fill in the fog.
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

}  // namespace

void MakeAssets() {
    // The initialiser of a static local runs on the first call only, so later runs do not add the
    // generators a second time.
    static const bool generators = [] {
        // A clip for each sound file, made when a scene first names it.
        SceneFile::AddGenerator("sounds/", [](std::string_view name, std::string&) -> std::shared_ptr<SharedAsset> {
            return LoadSound(name);
        });
        RegisterMeshGenerators();
        return true;
    }();
    (void)generators;

    // The player's render volume: its fog is what day and night move.
    auto atmosphere = Named("profiles/Atmosphere", std::make_shared<VolumeProfile>());
    auto& fog = atmosphere->Add<FogOverride>();
    fog.color = Color(0.05f, 0.05f, 0.1f, 1);
    fog.maxDistance = 45;
    fog.startDistance = 5;
    // The cast drops const without copying: what gets registered is the built-in shader itself.
    Resources::Register("shaders/Dither", std::const_pointer_cast<Shader>(BuiltinShaders::Dither()));
    Named("mixers/Master", AudioMixer::Create("Master"))->ExposeParameter("volume", 0);

    Named("animators/flashlight", FlashlightController());
    Named("animators/door", DoorController());
    Named("animators/monster", MonsterController());
    Named("animators/player_body", PlayerBodyController());
    Named("animators/prop", PropController());
    Named("animators/radio", RadioController());
    // A second call makes a separate graph, so the heart and the monsters share no controller
    // object.
    Named("animators/heart", MonsterController());  // a beating heart: its speed is all that changes

    Mat("concrete", Color(0.42f, 0.41f, 0.38f, 1));
    Mat("metal_grating", Color(0.35f, 0.37f, 0.4f, 1));
    Mat("rotten_wood", Color(0.36f, 0.25f, 0.16f, 1));
    Mat("standing_water", Color(0.12f, 0.16f, 0.15f, 0.9f));
    Mat("peeling_wallpaper", Color(0.45f, 0.42f, 0.3f, 1));
    Mat("flesh", Color(0.45f, 0.08f, 0.07f, 1));
    Mat("item_world", Color(0.7f, 0.65f, 0.5f, 1));
    Mat("item_inspect", Color(0.9f, 0.85f, 0.7f, 1));
    Mat("inspect_quad", Color(0, 0, 0, 0))->SetColor("_MainColor", Color(0, 0, 0, 0));
    Mat("fun_particles", Color::white());
    Mat("flicker_screen", Color(0.6f, 0.8f, 0.7f, 1));
    // BuildHumanoidBody loads these two by name when a look brings no materials of its own.
    Mat("Skin", Color(0.75f, 0.72f, 0.68f, 1));
    Mat("Cloth", Color(0.2f, 0.2f, 0.22f, 1));
}

}  // namespace content
