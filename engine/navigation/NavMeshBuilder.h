#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshSettings.h"

class dtNavMesh;

namespace engine {

class SceneManagerState;

/// The triangles a build rasterises, each with the area its source gave it.
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;          ///< Three a triangle.
    std::vector<unsigned char> areas;  ///< One a triangle: 0..15, or NavMeshSource::kNotWalkable.

    int triangleCount() const { return static_cast<int>(areas.size()); }
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

/// What a build produced, for logs and benchmarks.
struct NavMeshBuildStats {
    int inputTriangles = 0;
    int polygons = 0;
    int gridWidth = 0;
    int gridDepth = 0;
};

/// Turns scene geometry into a Detour mesh with Recast (one tile covering it all).
class NavMeshBuilder {
public:
    /// Triangles of every GeometrySource under an enabled NavMeshSource in the
    /// loaded scenes (persistent scene first, then load order, hierarchy order).
    static NavMeshGeometry Collect(const SceneManagerState& scenes);
    /// The mesh, or nullptr when nothing is walkable or the build failed (then
    /// error says why; empty for plain "nothing walkable").
    static NavMeshPtr Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                            NavMeshBuildStats* stats = nullptr, std::string* error = nullptr);
};

}  // namespace engine
