#pragma once

#include "engine/core/GeometrySource.h"
#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box around the object's origin plus center.
class BoxCollider : public Collider, public GeometrySource {
    ENGINE_TYPE(BoxCollider)
public:
    const Vector3& center() const { return center_; }
    void center(const Vector3& value);
    /// Edge lengths, local units. [>= 0 each]
    const Vector3& size() const { return size_; }
    void size(const Vector3& value);

    ColliderShape Shape() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    bool ContributesGeometry() const override;

private:
    Vector3 center_{0};
    Vector3 size_{1};
};

}  // namespace engine
