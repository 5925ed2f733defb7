/*
 * Supplies an oriented box both as a shape description for the physics world and as world-space
 * triangles; setters report only real changes through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void BoxCollider::center(const Vector3& value) {
    if (center_ == value) return;  // the same shape: nothing to rebuild
    center_ = value;
    ShapeChanged();
}

void BoxCollider::size(const Vector3& value) {
    // Signs are dropped before the comparison, so setting (-2, 1, 1) on a box of (2, 1, 1) counts
    // as no change.
    const auto wanted = glm::abs(value);
    if (size_ == wanted) return;  // the same shape: nothing to rebuild
    size_ = wanted;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    std::vector<Vector3> points;
    std::vector<int> triangles;
    BoxModel(size_, points, triangles);
    AppendConvexTriangles(transform(), center_, points, triangles, vertices, indices);
}

// Triggers do not block, so they add no geometry.
bool BoxCollider::ContributesGeometry() const { return enabled() && gameObject().activeInHierarchy() && !isTrigger(); }

}  // namespace engine
