#pragma once
// Scene, prefab and asset files: JSON that sets each component's and asset's
// declared fields (engine/core/Fields.h) by name. A scene file loads through
// the scene manager like a scene built in code, with every field set before
// any Awake; a prefab file is a hierarchy a scene instantiates with overrides;
// an asset file is a shared data asset that every scene referring to it shares.
//
// A bad file never crashes and never wakes a half-built object: each problem
// is logged as an error naming the file and the place (object path,
// component, field), and the rest of the file loads where that is safe.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SharedAsset.h"

namespace engine {

class SceneObject;
class Transform;

/// The format this build writes and reads.
inline constexpr int kSceneFileFormat = 1;
/// The key naming a component's or asset's type beside its fields. No C++
/// field can be called so, so it never clashes with one (Light has a "type").
inline constexpr const char* kTypeKey = "$type";

/// Limits a file must keep; beyond them it is refused whole.
struct SceneFileLimits {
    static constexpr std::size_t kMaxBytes = 16u << 20;  ///< Bytes of one file.
    static constexpr int kMaxDepth = 64;                 ///< Nesting of JSON lists and objects.
    static constexpr int kMaxPrefabNesting = 8;          ///< Prefabs within prefabs.
};

/// One problem with a file, and where it is.
struct SceneFileProblem {
    std::string file;
    std::string place;  ///< "Player/Camera: Camera.farClipPlane", or empty for the file as a whole.
    std::string message;
    std::string Text() const;
};

class SceneFile {
public:
    /// Registers a scene file (a resource name under the content folder, such
    /// as "scenes/Level1") in the build under a scene name; it loads through
    /// the same asynchronous path and lifecycle order as a builder. Returns the build index.
    static int AddToBuild(std::string sceneName, std::string resource);
    /// Builds a scene file's objects into the scene being built (inside a
    /// builder or a BuildScope), under parent when given.
    static std::vector<SceneFileProblem> Build(std::string_view resource, Transform* parent = nullptr);
    /// The same from text; file names the text in reports.
    static std::vector<SceneFileProblem> BuildText(std::string_view text, std::string_view file,
                                                   Transform* parent = nullptr);
    /// A prefab or asset file by resource name, loaded once per run and then
    /// found in Resources under that name (assets and prefabs registered by
    /// code under a name are found first). nullptr (reported) when it cannot be.
    static std::shared_ptr<SharedAsset> LoadAsset(std::string_view resource,
                                                  std::vector<SceneFileProblem>* problems = nullptr);
    /// Makes the asset that the rest of a resource name after a generator's prefix describes
    /// ("4x0.5x22" of "meshes/box/4x0.5x22"); nullptr and why in error when it cannot.
    using Generator = std::function<std::shared_ptr<SharedAsset>(std::string_view rest, std::string& error)>;
    /// Registers a family of assets made by code, found by LoadAsset after registered names and before
    /// files: the asset is made on its first use and shared under its full name for the rest of the run.
    static void AddGenerator(std::string prefix, Generator generate);
    /// The prefab file (resource name) an object is a copy of, whether a file or code made the
    /// copy; empty when it is none.
    static std::string PrefabOf(const SceneObject& object);
    /// Marks an object a scene builds only when no object with a component of that type runs
    /// yet (a game's systems that travel from scene to scene): its file says "once": typeName.
    /// When one runs, the file's references to the object, and by path to what lies under it,
    /// reach the running one instead.
    static void BuildOnce(SceneObject& object, std::string typeName);
    /// The type an object is built once for; empty when it is built every time.
    static std::string OnceOf(const SceneObject& object);
    /// Validates a scene, prefab or asset file without waking anything: it is
    /// built under an inactive object, which is then removed. Reports also go to the log.
    static std::vector<SceneFileProblem> Check(std::string_view text, std::string_view file);
};

}  // namespace engine
