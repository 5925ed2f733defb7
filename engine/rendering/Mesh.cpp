/*
 * Holds vertex, triangle, normal and uv lists and keeps them consistent with one another. Vertices
 * come first: the other setters check against the current vertex count and keep the old list when
 * they refuse a new one. Setters, RecalculateNormals and Clear raise the version, while
 * recomputing the bounds alone does not.
 */
#include "engine/rendering/Mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool Mesh::ValidList(std::size_t count, const char* what) const {
    // An empty list is accepted because it means the mesh has none of that attribute.
    if (count == 0 || count == vertices_.size()) return true;
    Log::Error("Mesh '" + name + "': " + what + " has " + std::to_string(count) + " entries for " +
               std::to_string(vertices_.size()) + " vertices; refused");
    return false;
}

void Mesh::vertices(std::vector<Vector3> value) {
    ++version_;
    vertices_ = std::move(value);
    const int n = vertexCount();
    // Only the upper limit needs testing, as the triangles setter has already refused negative
    // indices.
    if (std::any_of(triangles_.begin(), triangles_.end(), [n](int i) { return i >= n; })) {
        Log::Error("Mesh '" + name +
                   "': the new vertices leave triangles pointing past the last vertex; triangles cleared");
        triangles_.clear();
    }
    // Normals and uvs of matching length survive, even though the vertices may have moved; call
    // RecalculateNormals when the shape has changed.
    if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
    if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.clear();
    RecalculateBounds();
}

void Mesh::triangles(std::vector<int> value) {
    // Raised before the checks, so a refused list also changes the version although the geometry
    // stays as it was.
    ++version_;
    if (value.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': " + std::to_string(value.size()) +
                   " triangle indices is not a multiple of 3; refused");
        return;
    }
    const int n = vertexCount();
    if (std::any_of(value.begin(), value.end(), [n](int i) { return i < 0 || i >= n; })) {
        Log::Error("Mesh '" + name + "': triangles name vertices outside [0, " + std::to_string(n) + "); refused");
        return;
    }
    triangles_ = std::move(value);
}

void Mesh::normals(std::vector<Vector3> value) {
    ++version_;
    if (ValidList(value.size(), "normals")) normals_ = std::move(value);
}

void Mesh::uv(std::vector<Vector2> value) {
    ++version_;
    if (ValidList(value.size(), "uv")) uv_ = std::move(value);
}

void Mesh::RecalculateNormals() {
    ++version_;
    normals_.assign(vertices_.size(), Vector3(0.0f));
    // Writing i + 2 < size avoids subtracting from an unsigned size, which would wrap around for
    // an empty list.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = static_cast<std::size_t>(triangles_[i]);
        const auto b = static_cast<std::size_t>(triangles_[i + 1]);
        const auto c = static_cast<std::size_t>(triangles_[i + 2]);
        // Unnormalised: its length is twice the face's area, which weights it.
        const Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) n = Normalized(n);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const auto& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::Clear() {
    ++version_;
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    uv_.clear();
    bounds_ = Bounds();
}

}  // namespace engine
