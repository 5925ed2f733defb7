#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/SharedAsset.h"
#include "engine/math/Math.h"

namespace engine {

/// Triangle geometry in the object's local space. Front faces wind clockwise
/// seen from the front (the engine's left-handed convention), so a face's
/// normal is cross(b - a, c - a).
class Mesh : public SharedAsset {
public:
    Mesh() = default;

    /// Setting the vertices recomputes the bounds. A shorter vertex list than the
    /// triangles need drops the triangles (with a logged error) rather than leave them dangling.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void vertices(std::vector<Vector3> value);
    /// Three vertex indices per triangle. A list whose length is not a multiple
    /// of 3, or that names a vertex out of range, is refused with a logged error.
    const std::vector<int>& triangles() const { return triangles_; }
    void triangles(std::vector<int> value);
    /// One per vertex, or empty.
    const std::vector<Vector3>& normals() const { return normals_; }
    void normals(std::vector<Vector3> value);
    /// One per vertex, or empty.
    const std::vector<Vector2>& uv() const { return uv_; }
    void uv(std::vector<Vector2> value);

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    /// Local-space box around the vertices, as last recomputed.
    const Bounds& bounds() const { return bounds_; }
    void bounds(const Bounds& value) { bounds_ = value; }

    /// Vertex normals from the faces around each vertex, weighted by face area.
    void RecalculateNormals();
    void RecalculateBounds();
    void Clear();

    /// Changes with every change of the geometry, so a renderer knows when to upload it again.
    std::uint64_t version() const { return version_; }

private:
    bool ValidList(std::size_t count, const char* what) const;

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
