// Level 4, "The Way Out": the old boiler room with its fan and a flickering
// monitor, a radio that crackles when its shelf is knocked, stairs of light
// up into the yard where day breaks, and the end of the run.
#include "content/Assets.h"
#include "content/Build.h"
#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/MeshFilter.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/audio/AnimationSound.h"
#include "game/effects/DayNightTrigger.h"
#include "game/effects/Rotater.h"
#include "game/effects/ScrollUV.h"
#include "game/flow/EndGameTrigger.h"
#include "game/scripting/OnTriggerEvent.h"
#include "game/scripting/OneShotAnimHandler.h"

namespace content {

using namespace engine;

namespace {

// Height of the walking surface in both rooms. Floor boxes are centred at kFloor - 0.25 with a
// thickness of 0.5, so their tops land at -4.25 + 0.25 = -4.
constexpr float kFloor = -4;

void BoilerRoom() {
    Assets& a = TheAssets();
    auto& fan = Paint(SolidBox("CeilingFan", {0, kFloor + 3.2f, 160}, {2.4f, 0.05f, 0.3f}), a.metal);
    auto* spin = fan.AddComponent<game::Rotater>();
    spin->axis = {0, 1, 0};
    spin->speed = 120;
    spin->IsRotating = true;

    auto& monitor = SolidBox("Monitor", {2.8f, kFloor + 1.4f, 164}, {0.2f, 0.6f, 0.8f});
    Paint(monitor, a.screen);
    auto* scroll = monitor.AddComponent<game::ScrollUV>();
    scroll->mat = a.screen;
    scroll->axis = {0, 1};
    scroll->scrollSpeed = 0.7f;
    scroll->IsScrolling = true;

    // The radio: knocking its shelf plays the crackle through its animation's play flag.
    auto& radio = SolidBox("Radio", {-2.8f, kFloor + 1.1f, 166}, {0.4f, 0.3f, 0.6f});
    Paint(radio, a.metal);
    auto* radioSource = radio.AddComponent<AudioSource>();
    radioSource->clip(a.sounds.breathing);
    radioSource->spatialBlend(1);
    // Off, so that the sound waits for the knock instead of starting with the level.
    radioSource->playOnAwake(false);
    auto* anim = radio.AddComponent<Animator>();
    anim->runtimeAnimatorController(a.radioController);
    auto* crackle = radio.AddComponent<game::AnimationSound>();
    crackle->shouldRollIn = true;
    crackle->targetVolume = 0.7f;
    crackle->volumeRollInDur = 0.5f;
    crackle->volumeRollOffDur = 1;
    // The handler drives the Animator above through the parameter named here, so the Animator has
    // to exist first and the text has to match the parameter in a.radioController.
    auto* knock = radio.AddComponent<game::OneShotAnimHandler>();
    knock->anim = Ref<Animator>(anim);
    knock->startTriggerParam = "fall";
    // Six wide, like the corridor, so there is no way round it at the sides. It spans z 164.7 to
    // 165.3, just short of the radio at 166.
    auto& shelf = TriggerBox("RadioShelf", {0, kFloor + 1, 165}, {6, 2, 0.6f});
    shelf.AddComponent<game::OnTriggerEvent>()->OnTrigger.Add(*knock, "Play");
}

}  // namespace

void BuildLevel4(Scene) {
    Assets& a = TheAssets();
    BuildGameSystems();
    auto& level = WalkableRoot("Level4");
    // Parentheses matter here: they build a vector from the range, while braces would give a
    // vector holding two iterators.
    const auto metal = std::vector(std::begin(a.sounds.stepMetal), std::end(a.sounds.stepMetal));
    const auto concrete = std::vector(std::begin(a.sounds.stepConcrete), std::end(a.sounds.stepConcrete));
    // The floor boxes have to tile with the corridors: 163 plus or minus 13 gives 150 to 176 here,
    // and 190 plus or minus 14 gives 176 to 204 for the yard, so the two meet at z 176 with no
    // gap.
    Surface(Under(level, SolidBox("BoilerFloor", {0, kFloor - 0.25f, 163}, {6, 0.5f, 26})), a.metal, metal);
    Corridor(level, "Boiler", 150, 176, kFloor, 6, 3.5f);
    Surface(Under(level, SolidBox("YardFloor", {0, kFloor - 0.25f, 190}, {12, 0.5f, 28})), a.concrete, concrete, 0.8f);
    Corridor(level, "Yard", 176, 204, kFloor, 12, 4, false);
    Under(level, SolidBox("YardFence", {0, kFloor + 2, 204.25f}, {13, 4, 0.5f}));
    Lamp("BoilerLamp", {0, kFloor + 3, 158}, 12, 0.8f, Color(1, 0.6f, 0.3f, 1));
    BoilerRoom();

    // Night first, then the day breaks as the player steps into the yard.
    auto& night = TriggerBox("NightStill", {0, kFloor + 1, 152.5f}, {6, 2, 0.6f});
    auto* dark = night.AddComponent<game::DayNightTrigger>();
    dark->OnIteration = false;
    dark->toChange = game::DayNightTrigger::Cycle::Night;
    // Starts at z 176.7, just past the seam between the two floors, and spans the yard's full
    // width of 12.
    auto& dawn = TriggerBox("Daybreak", {0, kFloor + 1, 177}, {12, 2, 0.6f});
    auto* day = dawn.AddComponent<game::DayNightTrigger>();
    day->OnIteration = false;
    day->toChange = game::DayNightTrigger::Cycle::Day;

    auto& end = TriggerBox("EndOfTheRun", {0, kFloor + 1, 192}, {12, 2, 1});
    end.AddComponent<game::EndGameTrigger>()->delayLoad = 1;

    BuildPlayer({0, kFloor + 1.05f, 152});
}

}  // namespace content
