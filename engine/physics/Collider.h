#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

/// The local description of a collider's shape, from which the physics world
/// builds its Bullet shape (scale is applied by the world).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0};     ///< Local offset of the shape from the object's origin.
    Vector3 size{1};       ///< Box edge lengths, local units.
    float radius = 0.5f;   ///< Sphere and capsule radius, local units.
    float height = 2;      ///< Capsule length including both caps, local units.
    int direction = 1;     ///< Capsule axis: 0 X, 1 Y, 2 Z.
    bool upright = false;  ///< Capsule stays along world Y whatever the object's rotation (character controller).
    const std::vector<Vector3>* vertices = nullptr;  ///< Mesh vertices, local.
    const std::vector<int>* indices = nullptr;       ///< Mesh triangles, three indices each.
};

/// Base of every collider. A collider takes part in the physics world while it
/// is enabled on an active object and follows its object's transform (moved,
/// turned, scaled) at each physics step and before each query.
///
/// Trigger colliders do not block: they raise OnTriggerEnter/OnTriggerExit on
/// the behaviours of both objects when a collider of a character controller or
/// a rigid body starts or stops overlapping them.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value);
    /// The enabled rigid body on this collider's object, nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    /// The shape in local space; the physics world reads it to build the Bullet shape.
    virtual ColliderShape Shape() const = 0;
    /// World-space bounding box of the shape as the physics world holds it (empty when not in it).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    std::string_view TypeName() const override { return "Collider"; }

protected:
    Collider() = default;
    /// Called by subclasses when a shape field changes: the world rebuilds the shape at once.
    void ShapeChanged();
    /// Whether the collider is in a live physics world.
    bool inWorld() const;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    std::uint64_t bodyId_ = 0;  // the world's body for this collider, 0 when not in a world
};

}  // namespace engine
