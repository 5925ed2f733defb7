#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

void SphereCollider::center(const Vector3& value) {
    center_ = value;
    ShapeChanged();
}

void SphereCollider::radius(float value) {
    radius_ = std::max(0.0f, value);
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
    CapsuleModel(radius_, 0, 1, points, triangles);
    AppendConvexTriangles(transform(), center_, points, triangles, vertices, indices);
}

bool SphereCollider::ContributesGeometry() const { return enabled() && gameObject().activeInHierarchy() && !isTrigger(); }

}  // namespace engine
