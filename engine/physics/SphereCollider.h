#pragma once

#include "engine/core/GeometrySource.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; under non-uniform scale its radius follows the largest axis.
class SphereCollider : public Collider, public GeometrySource {
    ENGINE_TYPE(SphereCollider)
public:
    const Vector3& center() const { return center_; }
    void center(const Vector3& value);
    /// Local units. [>= 0]
    float radius() const { return radius_; }
    void radius(float value);

    ColliderShape Shape() const override;
    /// A low-poly sphere (8 segments, 4 rings).
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    bool ContributesGeometry() const override;

private:
    Vector3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace engine
