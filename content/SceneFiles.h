#pragma once
// The game's scenes as files (content/scenes/*.json, content/build.json):
// registered from the content folder, checked, and written as the engine
// writes them.

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"

namespace content {

struct SavedScene {
    std::string name;
    std::string text;  ///< The scene file.
};

/// Every scene RegisterScenes puts in the build, as the file of what its
/// builder (a file's or C++) makes before anything wakes, in build order. What
/// a file cannot hold (a C++ action, an asset not registered under a name) goes to problems.
std::vector<SavedScene> SaveScenes(std::vector<engine::SceneFileProblem>& problems);
/// SaveScenes written to dir/scenes/<Name>.json, with dir/build.json; false when a file could not be written.
bool SaveScenesTo(const std::string& dir, std::vector<engine::SceneFileProblem>& problems);
/// Registers the scene files listed in the content folder's build.json, in build order.
void RegisterSceneFiles();
/// The scene names content/build.json lists, in build order (read once; empty when it is unreadable).
const std::vector<std::string>& BuildListScenes();
/// Validates scene, prefab and asset files; prints every problem to out and returns how many there were.
int CheckFiles(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace content
