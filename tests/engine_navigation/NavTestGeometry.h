#pragma once
// Test geometry for nav mesh builds: a box and a free triangle list that hand
// their triangles to the builder like colliders do, and a few level shapes.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GeometrySource.h"
#include "engine/navigation/NavMeshSource.h"

namespace navtest {

/// An axis-aligned box (its object's rotation and scale apply) as twelve triangles.
class TestBox : public engine::Behaviour, public engine::GeometrySource {
    ENGINE_TYPE(TestBox)
public:
    engine::Vector3 center{0};
    engine::Vector3 size{1};

    void AppendWorldTriangles(std::vector<engine::Vector3>& vertices, std::vector<int>& indices) const override {
        const engine::Vector3 h = size * 0.5f;
        auto corner = [&](int i) {
            engine::Vector3 local =
                center + engine::Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            return transform().TransformPoint(local);
        };
        const engine::Vector3 mid = transform().TransformPoint(center);
        // Faces as corner cycles; each is wound so its normal points away from the middle.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            engine::Vector3 p[4] = {corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3])};
            engine::Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
            engine::Vector3 out = (p[0] + p[2]) * 0.5f - mid;
            if (glm::dot(n, out) < 0) std::swap(p[1], p[3]);
            const int base = static_cast<int>(vertices.size());
            for (auto& v : p) vertices.push_back(v);
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    bool ContributesGeometry() const override { return isActiveAndEnabled(); }
};

/// Triangles given as they are (world space).
class TestTriangles : public engine::Behaviour, public engine::GeometrySource {
    ENGINE_TYPE(TestTriangles)
public:
    std::vector<engine::Vector3> vertices;
    std::vector<int> indices;

    void AppendWorldTriangles(std::vector<engine::Vector3>& v, std::vector<int>& i) const override {
        v.insert(v.end(), vertices.begin(), vertices.end());
        i.insert(i.end(), indices.begin(), indices.end());
    }
    bool ContributesGeometry() const override { return isActiveAndEnabled(); }
};

/// A box from min to max corner under parent.
inline engine::SceneObject& Box(engine::Transform& parent, const std::string& name, engine::Vector3 min,
                                engine::Vector3 max) {
    auto& o = engine::SceneObject::Create(name, &parent);
    auto* b = o.AddComponent<TestBox>();
    b->center = (min + max) * 0.5f;
    b->size = max - min;
    return o;
}

/// A marked root holding floors and walls.
inline engine::SceneObject& Level(const std::string& name = "Level", int area = 0) {
    auto& root = engine::SceneObject::Create(name);
    root.AddComponent<engine::NavMeshSource>()->area = area;
    return root;
}

/// An L of 3 m wide floor: east along z in [0, 3] from x = 0 to 20, then north
/// along x in [17, 20] up to z = 20. Floors are 0.2 thick with their top at y = 0.
inline engine::SceneObject& LCorridor() {
    auto& root = Level("LCorridor");
    Box(root.transform(), "East", {0, -0.2f, 0}, {20, 0, 3});
    Box(root.transform(), "North", {17, -0.2f, 3}, {20, 0, 20});
    return root;
}

/// A 20 x 20 room (top at y = 0) split by a wall along x = 10 from z = 0 to 16.
inline engine::SceneObject& SplitRoom() {
    auto& root = Level("SplitRoom");
    Box(root.transform(), "Floor", {0, -0.2f, 0}, {20, 0, 20});
    Box(root.transform(), "Wall", {9.8f, 0, 0}, {10.2f, 3, 16});
    return root;
}

}  // namespace navtest
