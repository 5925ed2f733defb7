#pragma once

#include <vector>

#include "engine/core/GeometrySource.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A static triangle mesh in the object's local space. Triangles are wound
/// clockwise seen from outside (the engine's convention): ray casts hit their
/// front faces only. On an object with a dynamic rigid body it stays static.
class MeshCollider : public Collider, public GeometrySource {
    ENGINE_TYPE(MeshCollider)
public:
    /// Replaces the mesh; indices are three per triangle. Bad indices are refused with a logged error.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    ColliderShape Shape() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    bool ContributesGeometry() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
