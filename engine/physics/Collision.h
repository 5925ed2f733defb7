#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class SceneObject;
class Transform;

/// One point of a contact, seen from the object that receives the event.
struct ContactPoint {
    Vector3 point{0};      ///< World position of the contact.
    Vector3 normal{0};     ///< Unit normal, pointing from the other collider toward this one.
    float separation = 0;  ///< Signed distance between the surfaces; negative when they overlap, units.
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// What OnCollisionEnter receives: the other side of a contact that began in
/// the last physics step.
struct Collision {
    Ref<Collider> collider;              ///< The other collider.
    Ref<Rigidbody> rigidbody;            ///< The other collider's rigid body; empty for a static one.
    std::vector<ContactPoint> contacts;  ///< At least one.
    /// Velocity of the other body relative to this one, just before the step, units per second.
    Vector3 relativeVelocity{0};

    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
    int contactCount() const { return static_cast<int>(contacts.size()); }
    /// The other collider's object and transform (nullptr once it is gone).
    SceneObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
