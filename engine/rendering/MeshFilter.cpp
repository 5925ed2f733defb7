/*
 * Gives an object its mesh, either shared or as a private copy, and exports its triangles in world
 * space.
 */
#include "engine/rendering/MeshFilter.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // The first call swaps the mesh for a copy, or an empty mesh if there was none, so edits do
    // not reach other holders; later calls return that same copy.
    if (!ownsCopy_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        ownsCopy_ = true;
    }
    return mesh_;
}

bool MeshFilter::ContributesGeometry() const {
    return gameObject().activeInHierarchy() && !IsDestroyPending() && mesh_ && !mesh_->triangles().empty();
}

void MeshFilter::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    if (!mesh_) return;
    const Matrix4x4& m = transform().localToWorldMatrix();
    // Indices are shifted past the vertices already in the list: after 8 earlier ones, index 2
    // becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (const auto& v : mesh_->vertices()) vertices.push_back(Vector3(m * Vector4(v, 1.0f)));
    // A mirroring scale turns the winding over; swap two corners to keep the outside clockwise.
    const bool mirrored = glm::determinant(Matrix4x4(m)) < 0.0f;
    const auto& t = mesh_->triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        indices.push_back(base + t[i]);
        indices.push_back(base + (mirrored ? t[i + 2] : t[i + 1]));
        indices.push_back(base + (mirrored ? t[i + 1] : t[i + 2]));
    }
}

ENGINE_FIELDS(MeshFilter) { f.Property("sharedMesh", &T::sharedMesh, &T::sharedMesh); }

}  // namespace engine
