#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// A component that can hand its solid geometry to builders of derived data
/// (the nav mesh): triangles in world space, wound clockwise seen from the
/// solid side's outside (the engine's left-handed convention).
class GeometrySource {
public:
    virtual ~GeometrySource() = default;
    /// Appends triangles; indices refer to vertices (offset by what was there before).
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;
    /// Whether this source currently contributes (enabled, active, solid).
    virtual bool ContributesGeometry() const = 0;
};

}  // namespace engine
