#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Puts its object's collider (the first enabled non-trigger one, else the first
/// enabled one) under Bullet's dynamics: gravity, contacts, velocity. The body
/// writes its pose back to the transform after each physics step; moving the
/// transform by hand teleports it. Kinematic bodies follow their transform and
/// push dynamic ones. Disabling or deactivating makes the collider static again.
class Rigidbody : public Behaviour {
    ENGINE_TYPE(Rigidbody)
public:
    /// kg. [> 0]
    float mass() const { return mass_; }
    void mass(float value);
    /// Linear damping, fraction of velocity lost per second. [0, 1]
    float drag() const { return drag_; }
    void drag(float value);
    /// Angular damping, fraction lost per second. [0, 1]
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void useGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool value);

    /// Units per second, world space.
    Vector3 velocity() const;
    void velocity(const Vector3& value);
    /// Radians per second about each world axis (as rigid-body APIs have it).
    Vector3 angularVelocity() const;
    void angularVelocity(const Vector3& value);
    /// Centre of the body in world space.
    Vector3 position() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Whether Bullet has put the body to sleep.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    // Held while the body is not in the world, and handed to it on entry.
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
    std::uint64_t bodyId_ = 0;  // the world's body that carries this rigid body, 0 when none did yet
};

}  // namespace engine
