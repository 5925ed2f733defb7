#pragma once
// Writes scenes, prefabs and shared assets built in code as the files
// SceneFile reads: the same objects, fields and references. Only values that
// differ from a fresh component's (or asset's) are written; references become
// ids local to the file and assets their registered resource names.

#include <string>
#include <vector>

#include "engine/core/SceneFile.h"

namespace engine {

class SceneObject;
class SharedAsset;

class SceneWriter {
public:
    /// A scene file holding these root objects and everything under them.
    static std::string Scene(const std::vector<SceneObject*>& roots, std::vector<SceneFileProblem>* problems = nullptr);
    /// A prefab file whose root is this object.
    static std::string Prefab(const SceneObject& root, std::vector<SceneFileProblem>* problems = nullptr);
    /// An asset file of a shared asset with declared fields.
    static std::string Asset(SharedAsset& asset, std::vector<SceneFileProblem>* problems = nullptr);
    /// Writes text to a file through a temporary file and a rename; false (logged) on failure.
    static bool WriteFile(const std::string& path, const std::string& text);
};

}  // namespace engine
