#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshSettings.h"

namespace engine {

/// The result of a nav mesh query.
struct NavMeshHit {
    Vector3 position{0};               ///< The point found on the mesh.
    Vector3 normal{0};                 ///< Up side of the polygon holding the point.
    float distance = Mathf::Infinity;  ///< From the query point to position; infinity on a miss.
    bool hit = false;
    int mask = 0;  ///< Area bit of the polygon holding the point (1 << area).
};

enum class NavMeshPathStatus {
    PathComplete,  ///< Reaches the target.
    PathPartial,   ///< Ends at the reachable point nearest the target.
    PathInvalid,   ///< No path: an end is off the mesh.
};

/// A path as the corner points an agent walks through, start and end included.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    /// Length along the corners, metres.
    float Length() const;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

/// The nav mesh of the loaded scenes. It is built from the geometry under
/// NavMeshSource markers whenever a scene finishes loading or unloading (at
/// the next query or navigation step) and when Build is called. Area masks
/// have one bit per area (bit 0: walkable); AllAreas takes every one.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    /// The mesh point nearest sourcePosition within maxDistance (metres, a
    /// sphere) on an area in areaMask. Returns hit.hit; a miss leaves hit.hit
    /// false, distance infinite and position at sourcePosition.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    /// A path between two points (each snapped onto the mesh within the agent
    /// query extents). Returns whether a complete or partial path was found.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    /// Rebuilds now from the loaded scenes; agents are put back onto the new mesh.
    /// Returns whether the mesh holds any walkable polygon.
    static bool Build();
    /// Throws the mesh away; queries miss until the next build.
    static void Clear();
    /// Whether a mesh with walkable polygons exists (building first if one is due).
    static bool IsBuilt();

    /// The build settings; a change rebuilds the mesh at the next query or navigation step.
    static const NavMeshSettings& settings();
    static void settings(const NavMeshSettings& value);

    /// The bit of an area, as used in masks. [area 0, 15]
    static int GetAreaMask(int area) { return area >= 0 && area < 16 ? 1 << area : 0; }
};

}  // namespace engine
