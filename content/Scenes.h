#pragma once
// The game's scenes in build order: files under content/scenes, listed in content/build.json.

#include <array>
#include <string>

#include "engine/core/Engine.h"

namespace content {

/// Scene names, in build order: the framework's canvas must come first (its
/// start button loads build index 1, the title).
inline constexpr const char* kFrameworkScene = "Framework";
inline constexpr const char* kTitleScene = "Title";
/// The levels the built-in track walks, in order (the runner counts every level of the build list).
inline constexpr std::array<const char*, 4> kLevels = {"Level1", "Level2", "Level3", "Level4"};
inline constexpr const char* kDeathScene = "DeathScreen";
inline constexpr const char* kEndScene = "EndScreen";

/// Makes the run's built-in resources and registers every scene of content/build.json with the
/// current runtime, in build order.
void RegisterScenes();

}  // namespace content
