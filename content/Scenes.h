#pragma once
// The game's scenes in build order, and the builders that make them.

#include <array>
#include <string>

#include "engine/core/Engine.h"

namespace content {

/// Scene names, in build order: the framework's canvas must come first (its
/// start button loads build index 1, the title).
inline constexpr const char* kFrameworkScene = "Framework";
inline constexpr const char* kTitleScene = "Title";
inline constexpr std::array<const char*, 4> kLevels = {"Level1", "Level2", "Level3", "Level4"};
inline constexpr const char* kDeathScene = "DeathScreen";
inline constexpr const char* kEndScene = "EndScreen";

/// Makes the run's assets and registers every scene with the current runtime, in build order.
void RegisterScenes();

// Builders, one source file each under content/scenes/.
void BuildFrameworkCanvas(engine::Scene);
void BuildTitle(engine::Scene);
void BuildLevel1(engine::Scene);
void BuildLevel2(engine::Scene);
void BuildLevel3(engine::Scene);
void BuildLevel4(engine::Scene);
void BuildDeathScreen(engine::Scene);
void BuildEndScreen(engine::Scene);

/// What every playable scene holds so it can also be played on its own: the
/// level manager (with the scene list), the shared-asset reset and the
/// persistent interface root. Each piece is made only when none runs yet: the
/// title makes them, the levels find them.
void BuildGameSystems();

/// The player, standing at position and facing yaw degrees (0 looks along +Z).
/// It travels on from level to level; a level's own player removes itself when one arrives.
engine::SceneObject& BuildPlayer(const engine::Vector3& position, float yaw = 0);

}  // namespace content
