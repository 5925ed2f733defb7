/*
 * Builds low-poly capsules, spheres and boxes as local points with index triples, and turns such a
 * model into world-space triangles appended to shared buffers. The two model builders pay no
 * attention to winding, since AppendConvexTriangles orients each triangle by the shape's centre, a
 * test that relies on the shape being convex. Both builders number their corners from 0, so they
 * need an empty point list to start with.
 */
#include "engine/physics/ShapeGeometry.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

void AppendConvexTriangles(const Transform& transform, const Vector3& localCenter, const std::vector<Vector3>& local,
                           const std::vector<int>& triangles, std::vector<Vector3>& vertices,
                           std::vector<int>& indices) {
    // The buffers may already hold other shapes: with 100 vertices present, local corner 3 becomes
    // index 103.
    const int base = static_cast<int>(vertices.size());
    const Vector3 center = transform.TransformPoint(localCenter);
    for (const Vector3& p : local) vertices.push_back(transform.TransformPoint(localCenter + p));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = base + triangles[i], b = base + triangles[i + 1], c = base + triangles[i + 2];
        // The reference stays valid because the loop adds indices only, never vertices.
        const Vector3& va = vertices[static_cast<std::size_t>(a)];
        const Vector3 n =
            glm::cross(vertices[static_cast<std::size_t>(b)] - va, vertices[static_cast<std::size_t>(c)] - va);
        const Vector3 mid = (va + vertices[static_cast<std::size_t>(b)] + vertices[static_cast<std::size_t>(c)]) / 3.0f;
        // The cross product's length is twice the triangle's area, so slivers with no usable
        // normal are dropped here; their vertices stay in the buffer.
        if (SqrMagnitude(n) < 1e-12f) continue;  // the doubled equator of a sphere
        // Swapping two corners reverses the normal. The test uses world points, so a mirroring
        // scale is corrected as well.
        if (glm::dot(n, mid - center) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
}

void CapsuleModel(float radius, float cylinder, int axis, std::vector<Vector3>& points, std::vector<int>& triangles) {
    constexpr int kSegments = 8;
    const float half = cylinder * 0.5f;
    // Rings from the bottom pole to the top one; the equator is doubled for the cylinder.
    const float lat[] = {-45, 0, 0, 45};
    // Paired with lat by index. Radius 0.5 and cylinder 1 put the rings at y = -0.85, -0.5, 0.5
    // and 0.85, with the poles at -1 and 1.
    const float off[] = {-half, -half, half, half};
    points.push_back({0, -half - radius, 0});
    for (int r = 0; r < 4; ++r) {
        const float phi = lat[r] * Mathf::Deg2Rad;
        for (int s = 0; s < kSegments; ++s) {
            const float theta = static_cast<float>(s) * 2 * Mathf::PI / kSegments;
            points.push_back({radius * std::cos(phi) * std::cos(theta), radius * std::sin(phi) + off[r],
                              radius * std::cos(phi) * std::sin(theta)});
        }
    }
    points.push_back({0, half + radius, 0});
    const int top = static_cast<int>(points.size()) - 1;
    // Ring r starts at 1 + 8r, after the bottom pole. The modulo closes the seam: ring(0, 8) is
    // point 1 again.
    auto ring = [](int r, int s) { return 1 + r * kSegments + (s % kSegments); };
    for (int s = 0; s < kSegments; ++s) {
        triangles.insert(triangles.end(), {0, ring(0, s), ring(0, s + 1)});
        for (int r = 0; r < 3; ++r) {
            triangles.insert(triangles.end(), {ring(r, s), ring(r + 1, s), ring(r + 1, s + 1)});
            triangles.insert(triangles.end(), {ring(r, s), ring(r + 1, s + 1), ring(r, s + 1)});
        }
        triangles.insert(triangles.end(), {top, ring(3, s), ring(3, s + 1)});
    }
    // Axis 0 swaps x with y, any other value but 1 swaps y with z. A swap mirrors the model and so
    // flips its winding, which AppendConvexTriangles settles later.
    if (axis != 1)
        for (Vector3& p : points) p = axis == 0 ? Vector3(p.y, p.x, p.z) : Vector3(p.x, p.z, p.y);
}

void BoxModel(const Vector3& size, std::vector<Vector3>& points, std::vector<int>& triangles) {
    const Vector3 h = size * 0.5f;
    // Corner 5 is binary 101: +x, -y, +z. The face table depends on this numbering.
    for (int i = 0; i < 8; ++i) points.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Two triangles per face, over the corner indices (bit 0 x, bit 1 y, bit 2 z).
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Each quad is cut along its first and third corners: {0, 2, 6, 4} gives 0, 2, 6 and 0, 6, 4.
    for (auto& f : faces) triangles.insert(triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
}

}  // namespace engine
