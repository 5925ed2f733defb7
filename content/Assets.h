#pragma once
// The run's shared assets: made once when the scenes are registered and
// referenced by every scene, as a game's asset files would be.

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/rendering/Material.h"
#include "game/audio/MusicSoundHandler.h"
#include "game/core/Counter.h"
#include "game/core/Multiplier.h"
#include "game/core/ObjectFloat.h"
#include "game/core/ObjectString.h"
#include "game/core/ObjectTimer.h"
#include "game/core/PlayerState.h"
#include "game/scripting/FunStat.h"

namespace content {

/// The game's sounds, one clip each (see content/tools/SoundSynth.cpp).
struct Sounds {
    std::shared_ptr<engine::AudioClip> stepConcrete[3], stepMetal[3], stepWater[3], stepWood[3];
    std::shared_ptr<engine::AudioClip> heartbeat, breathing, scream, screamLow, drone, dripAmbience;
    std::shared_ptr<engine::AudioClip> doorCreak, doorSlam, chaseMusic, deathMusic, menuMusic;
    std::shared_ptr<engine::AudioClip> click, typing, slide, bodyDrop, thud, bleeding, lampHum, stab;
};

struct Assets {
    // Shared values the level's components hold together.
    std::shared_ptr<game::PlayerState> playerState = std::make_shared<game::PlayerState>();
    std::shared_ptr<game::ObjectFloat> maxSlideSpeed = std::make_shared<game::ObjectFloat>(7.0f);
    std::shared_ptr<game::ObjectTimer> crawlCooldown = std::make_shared<game::ObjectTimer>(1.2f);
    std::shared_ptr<game::ObjectFloat> scareMeter = std::make_shared<game::ObjectFloat>(0.0f);
    std::shared_ptr<game::MusicSoundHandler> music = std::make_shared<game::MusicSoundHandler>();
    std::shared_ptr<game::Counter> levelCounter = std::make_shared<game::Counter>(0);
    std::shared_ptr<game::FunStat> fun = std::make_shared<game::FunStat>(3);
    std::shared_ptr<game::Multiplier> funBonus = std::make_shared<game::Multiplier>();
    std::shared_ptr<game::ObjectString> lastNote = std::make_shared<game::ObjectString>("");
    // Settings: kept between runs by the settings store (content/SettingsStore.h).
    std::shared_ptr<game::ObjectFloat> sensitivity = std::make_shared<game::ObjectFloat>(0.5f);
    std::shared_ptr<game::ObjectFloat> fov = std::make_shared<game::ObjectFloat>(0.5f);
    std::shared_ptr<engine::AudioMixer> mixer;

    Sounds sounds;

    // Animator data.
    std::shared_ptr<engine::AnimatorController> flashlightController, doorController, monsterController,
        playerBodyController, heartController, propController, radioController;

    // Materials for the renderer.
    std::shared_ptr<engine::Material> concrete, metal, wood, water, wallpaper, flesh, itemWorld, itemInspect, quad,
        particles, screen;

    // Templates.
    std::shared_ptr<engine::Prefab> uiClickSound, typingSound, poolSound, sun, replacementCrate;
};

/// The assets of the current run; made by RegisterScenes.
Assets& TheAssets();
/// Makes the assets afresh (each run has its own runtime).
void MakeAssets();

}  // namespace content
