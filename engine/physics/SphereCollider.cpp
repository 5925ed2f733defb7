/*
 * Keeps a sphere's centre and radius, reports real changes through ShapeChanged, and describes the
 * same sphere in two ways: as a shape record and as world-space triangles.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void SphereCollider::center(const Vector3& value) {
    if (center_ == value) return;  // the same shape: nothing to rebuild
    center_ = value;
    ShapeChanged();
}

void SphereCollider::radius(float value) {
    // Clamped before the comparison, so setting -1 on a radius of 0 counts as no change.
    const auto wanted = std::max(0.0f, value);
    if (radius_ == wanted) return;  // the same shape: nothing to rebuild
    radius_ = wanted;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    std::vector<Vector3> points;
    std::vector<int> triangles;
    // With no cylinder the two middle rings coincide; AppendConvexTriangles drops the flat band
    // between them. The lists start empty, as CapsuleModel's numbering requires.
    CapsuleModel(radius_, 0, 1, points, triangles);
    AppendConvexTriangles(transform(), center_, points, triangles, vertices, indices);
}

bool SphereCollider::ContributesGeometry() const {
    // The collider's own flag doesn't cover an inactive object, hence the separate hierarchy test.
    return enabled() && gameObject().activeInHierarchy() && !isTrigger();
}

ENGINE_FIELDS(SphereCollider) {
    f.Property("center", &T::center, &T::center);
    f.Property("radius", &T::radius, &T::radius).Unit("units").Min(0);
}

}  // namespace engine
