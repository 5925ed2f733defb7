#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Marks its object and all its children as nav mesh geometry: every
/// GeometrySource component (colliders, meshes) found under it is rasterised
/// when the mesh is built. Scenes put it on their floors and walls. Changes take
/// effect at the next build (a scene load or NavMesh::Build).
class NavMeshSource : public Behaviour {
    ENGINE_TYPE(NavMeshSource)
public:
    /// Area the walkable surfaces under this object get; a nested source
    /// overrides it for its own subtree. [0, 15], or kNotWalkable: the geometry
    /// only blocks (walls, props agents must go round).
    int area = 0;

    static constexpr int kWalkable = 0;
    static constexpr int kNotWalkable = 1;
    static constexpr int kMaxArea = 15;
};

}  // namespace engine
