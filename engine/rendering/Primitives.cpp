/*
 * Builds the box, plane, cylinder, capsule and sphere by filling a Builder with vertices and
 * triangles and moving the result into a new Mesh. Box and Plane place their quads directly; the
 * cylinder wall, the capsule and the sphere come from Revolve, and Cap closes the cylinder's ends.
 * Vertices must be added before the triangles that use them, because Triangle reads their
 * positions and normals to choose the winding.
 */
#include "engine/rendering/Primitives.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace engine {

namespace {

// Collects one mesh. positions, normals and uvs grow together in Vertex, so one index addresses
// the same vertex in all three. Finish moves the arrays out, so each mesh needs a fresh Builder.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    int Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    // Winds the triangle so its face normal agrees with its vertex normals (front faces clockwise).
    void Triangle(int a, int b, int c) {
        const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b), uc = static_cast<std::size_t>(c);
        const Vector3 face = glm::cross(positions[ub] - positions[ua], positions[uc] - positions[ua]);
        // Callers may pass corners in either order. In Plane, the first triangle has edges (10, 0,
        // 0) and (10, 0, 10), whose cross product is (0, -100, 0); against normals along +Y the
        // dot product is negative, so b and c are swapped.
        if (glm::dot(face, normals[ua] + normals[ub] + normals[uc]) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    void Quad(int a, int b, int c, int d) {  // a b c d around the quad
        // The two halves share the diagonal from a to c, so the corners must follow the outline,
        // in either direction.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->vertices(std::move(positions));
        mesh->normals(std::move(normals));
        mesh->uv(std::move(uvs));
        mesh->triangles(std::move(triangles));
        return mesh;
    }
};

// A band of rings of a surface of revolution about Y: ring r at height y(r) with radius rad(r) and normal n(r, angle).
template <typename Ring>
void Revolve(Builder& b, int segments, int rings, Ring ring) {
    const int first = static_cast<int>(b.positions.size());
    for (int r = 0; r <= rings; ++r) {
        // The last column repeats the first one's position with u = 1 instead of 0; without it the
        // texture would run backwards across the final segment. So 16 segments make 17 vertices
        // per ring.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 dir(std::sin(a), 0, std::cos(a));
            auto [y, radius, normal] = ring(r, dir);
            b.Vertex(dir * radius + Vector3(0, y, 0), normal,
                     {static_cast<float>(s) / static_cast<float>(segments),
                      static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // i is the lower corner of the quad and i + stride the one above it. With 16 segments
            // and first 0, ring 1 and segment 2 give i = 19, and the vertex above is 36.
            const int i = first + r * stride + s;
            // Rings that shrink to a point (the poles) make one triangle of each quad degenerate; skip those.
            auto radius = [&](int k) {
                const Vector3& p = b.positions[static_cast<std::size_t>(k)];
                return std::hypot(p.x, p.z);
            };
            const float r0 = radius(i), r1 = radius(i + stride);
            // This triangle has two corners on the lower ring and the next has two on the upper
            // ring, so each collapses when its own ring is a point. The tolerance is needed
            // because the cosine at a pole is not exactly zero in floating point.
            if (r0 > 1e-6f) b.Triangle(i, i + 1, i + stride + 1);
            if (r1 > 1e-6f) b.Triangle(i, i + stride + 1, i + stride);
        }
}

// Adds a flat disc as a fan around a centre vertex. It has its own rim vertices, since the wall's
// normals point sideways while these point along Y. facing is 1 or -1 and also decides the
// winding, through Triangle.
void Cap(Builder& b, int segments, float y, float radius, float facing) {
    const Vector3 n(0, facing, 0);
    const int centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    const int first = static_cast<int>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                 {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1);
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0);
            n[axis] = side;
            // n, u and v are unit vectors at right angles, so half steps along u and v from the
            // face centre reach its corners. For the top face, u is (1, 0, 0), v is (0, 0, 1) and
            // the first corner is (-0.5, 0.5, -0.5). Each face gets its own four vertices, which
            // keeps the edges sharp.
            const Vector3 u = axis == 0 ? Vector3(0, 0, -side) : Vector3(side * (axis == 2 ? -1.0f : 1.0f), 0, 0);
            const Vector3 v = glm::cross(n, u) * -1.0f;
            const Vector3 c = n * 0.5f;
            const int i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
            const int i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
            const int i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
            const int i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
            b.Quad(i0, i1, i2, i3);
        }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Primitives::Plane() {
    Builder b;
    const Vector3 n(0, 1, 0);
    const int i0 = b.Vertex({-5, 0, -5}, n, {0, 0});
    const int i1 = b.Vertex({5, 0, -5}, n, {1, 0});
    const int i2 = b.Vertex({5, 0, 5}, n, {1, 1});
    const int i3 = b.Vertex({-5, 0, 5}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments) {
    segments = std::max(3, segments);
    Builder b;
    Revolve(b, segments, 1, [](int r, const Vector3& dir) { return std::tuple{r == 0 ? -1.0f : 1.0f, 0.5f, dir}; });
    Cap(b, segments, 1, 0.5f, 1);
    Cap(b, segments, -1, 0.5f, -1);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Capsule(int segments) {
    segments = std::max(3, segments);
    const int half = std::max(2, segments / 4);  // rings of each half sphere
    Builder b;
    // From the bottom pole up: half sphere, the straight part, half sphere.
    Revolve(b, segments, 2 * half + 1, [half](int r, const Vector3& dir) {
        const bool upper = r > half;
        // The equator ring is used twice, and the band between the two copies is the straight
        // part. With 16 segments half is 4: rings 4 and 5 both get k = 4 and phi = 0, at heights
        // -0.5 and 0.5.
        const int k = upper ? r - 1 : r;  // ring index on the sphere, 0..2*half
        const float phi = -0.5f * Mathf::PI + Mathf::PI * static_cast<float>(k) / static_cast<float>(2 * half);
        const Vector3 n = dir * std::cos(phi) + Vector3(0, std::sin(phi), 0);
        const float y = 0.5f * std::sin(phi) + (upper ? 0.5f : -0.5f);
        return std::tuple{y, 0.5f * std::cos(phi), n};
    });
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Primitives::Sphere(int segments) {
    segments = std::max(3, segments);
    // At least two bands are needed: with a single one both rings would be poles, and every
    // triangle would be skipped.
    const int rings = std::max(2, segments / 2);
    Builder b;
    Revolve(b, segments, rings, [rings](int r, const Vector3& dir) {
        const float phi = -0.5f * Mathf::PI + Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        const Vector3 n = dir * std::cos(phi) + Vector3(0, std::sin(phi), 0);
        return std::tuple{0.5f * std::sin(phi), 0.5f * std::cos(phi), n};
    });
    return b.Finish("Sphere");
}

}  // namespace engine
