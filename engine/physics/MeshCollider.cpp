/*
 * Checks and stores an indexed triangle mesh, then offers it in two ways: as a shape description
 * that points at the stored arrays, and as triangles appended in world space. SetMesh replaces
 * both arrays together only after the checks have passed and then calls ShapeChanged, so a refused
 * mesh leaves the former one in use.
 */
#include "engine/physics/MeshCollider.h"

#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error("MeshCollider on '" + name() + "': " + std::to_string(indices.size()) +
                   " indices is not a whole number of triangles; mesh refused");
        return;
    }
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Log::Error("MeshCollider on '" + name() + "': index " + std::to_string(i) + " is outside its " +
                       std::to_string(vertices.size()) + " vertices; mesh refused");
            return;
        }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Borrowed pointers: they are valid while this collider lives, and what they point at changes
    // with the next SetMesh.
    s.vertices = &vertices_;
    s.indices = &indices_;
    return s;
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // New indices count from the vertices the caller already has: with 8 there, local index 2 is
    // appended as 10.
    const int base = static_cast<int>(vertices.size());
    const Matrix4x4& m = transform().localToWorldMatrix();
    for (const Vector3& v : vertices_) vertices.push_back(Vector3(m * Vector4(v, 1)));
    // A mirroring transform turns the winding over; turn it back.
    const bool mirrored = glm::determinant(Matrix4x4(m)) < 0;
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        indices.push_back(base + indices_[i]);
        indices.push_back(base + indices_[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + indices_[mirrored ? i + 1 : i + 2]);
    }
}

bool MeshCollider::ContributesGeometry() const { return enabled() && gameObject().activeInHierarchy() && !isTrigger(); }

ENGINE_FIELDS(MeshCollider) {}

}  // namespace engine
