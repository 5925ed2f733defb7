#pragma once

#include <string>

namespace engine {

class SceneObject;
class Transform;

/// glTF 2.0 models (.gltf with its buffers and pictures, or .glb) as scene
/// objects: one object per node with its name, pose and children; meshes on
/// mesh filters (a mesh of several primitives gets one child object for each
/// after the first), materials (base colour and texture, emission, blending)
/// on mesh renderers. glTF is right-handed, the engine left-handed: X is
/// mirrored on the way in and every triangle turned round, so fronts stay in front.
class GltfLoader {
public:
    /// Builds the file's default scene under a new object named after the file. A missing file is a
    /// logged error naming it and gives a magenta placeholder box; a malformed one is a logged error
    /// and nothing of it is made (nullptr).
    static SceneObject* Load(const std::string& path, Transform* parent = nullptr);
    /// The same for a model file under the content folder (a name that leaves it is refused: nullptr).
    static SceneObject* LoadResource(const std::string& name, Transform* parent = nullptr);
};

}  // namespace engine
