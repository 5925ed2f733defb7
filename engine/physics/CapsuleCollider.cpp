/*
 * Keeps a capsule's centre, radius, height and axis, and hands them out as a shape description or
 * as world-space triangles. Setters first bring a value into range or refuse it, then compare it
 * with the stored one, and call ShapeChanged only when it differs.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void CapsuleCollider::center(const Vector3& value) {
    if (center_ == value) return;  // the same shape: nothing to rebuild
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::radius(float value) {
    // Negative input becomes 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails.
    const auto wanted = std::max(0.0f, value);
    if (radius_ == wanted) return;  // the same shape: nothing to rebuild
    radius_ = wanted;
    ShapeChanged();
}

void CapsuleCollider::height(float value) {
    const auto wanted = std::max(0.0f, value);
    if (height_ == wanted) return;  // the same shape: nothing to rebuild
    height_ = wanted;
    ShapeChanged();
}

void CapsuleCollider::direction(int value) {
    // Unlike radius and height, a bad axis is not clamped: it is logged and the old one stays.
    if (value < 0 || value > 2) {
        Log::Error("CapsuleCollider on '" + name() + "': direction " + std::to_string(value) + " is not 0, 1 or 2");
        return;
    }
    if (direction_ == value) return;  // the same shape: nothing to rebuild
    direction_ = value;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    std::vector<Vector3> points;
    std::vector<int> triangles;
    // The model takes the length between the caps: height 2 with radius 0.5 gives 1, while height
    // 0.6 gives -0.4, raised to 0, which leaves a sphere.
    CapsuleModel(radius_, std::max(0.0f, height_ - 2 * radius_), direction_, points, triangles);
    AppendConvexTriangles(transform(), center_, points, triangles, vertices, indices);
}

bool CapsuleCollider::ContributesGeometry() const {
    return enabled() && gameObject().activeInHierarchy() && !isTrigger();
}

ENGINE_FIELDS(CapsuleCollider) {
    f.Property("center", &T::center, &T::center);
    f.Property("radius", &T::radius, &T::radius).Unit("units").Min(0);
    f.Property("height", &T::height, &T::height).Unit("units").Min(0);
    f.Property("direction", &T::direction, &T::direction).Range(0, 2);
}

}  // namespace engine
