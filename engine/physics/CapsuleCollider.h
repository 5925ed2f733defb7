#pragma once

#include "engine/core/GeometrySource.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis; height includes both caps and is at least 2 x radius.
class CapsuleCollider : public Collider, public GeometrySource {
    ENGINE_TYPE(CapsuleCollider)
public:
    const Vector3& center() const { return center_; }
    void center(const Vector3& value);
    /// Local units. [>= 0]
    float radius() const { return radius_; }
    void radius(float value);
    /// Local units, caps included. [>= 0; below 2 x radius it is a sphere]
    float height() const { return height_; }
    void height(float value);
    /// Axis: 0 X, 1 Y, 2 Z. [0, 2]
    int direction() const { return direction_; }
    void direction(int value);

    ColliderShape Shape() const override;
    /// A low-poly capsule (8 segments).
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    bool ContributesGeometry() const override;

private:
    Vector3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
