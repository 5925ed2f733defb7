/*
 * Holds a body's settings and velocities in the component and passes changes on to the physics
 * world while the component is active and enabled. Setters store the value before they notify, so
 * one made outside the world is still there when the body enters. Velocity and position getters
 * work the other way round: they start from a local value and let the world overwrite it. Enabling
 * and disabling ask the world to refresh the whole object.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Null for an inactive or disabled body as well as for a missing world, so each caller tests the
// result.
PhysicsWorld* WorldOf(const Rigidbody& rb) { return rb.isActiveAndEnabled() ? PhysicsWorld::Active() : nullptr; }
}  // namespace

void Rigidbody::mass(float value) {
    // The floor keeps the mass positive, so dividing by it stays finite: 0 and -5 both become
    // 0.0001. NaN does too, because std::max returns its first argument when the comparison fails.
    mass_ = std::max(1e-4f, value);
    if (PhysicsWorld* w = WorldOf(*this)) w->RigidbodySettingsChanged(*this);
}

void Rigidbody::drag(float value) {
    drag_ = Clamp(value, 0.0f, 1.0f);
    if (PhysicsWorld* w = WorldOf(*this)) w->RigidbodySettingsChanged(*this);
}

void Rigidbody::angularDrag(float value) {
    angularDrag_ = Clamp(value, 0.0f, 1.0f);
    if (PhysicsWorld* w = WorldOf(*this)) w->RigidbodySettingsChanged(*this);
}

void Rigidbody::useGravity(bool value) {
    // An unchanged flag returns before the world is told; the mass and damping setters notify it
    // even for an equal value.
    if (useGravity_ == value) return;
    useGravity_ = value;
    if (PhysicsWorld* w = WorldOf(*this)) w->RigidbodySettingsChanged(*this);
}

void Rigidbody::isKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (PhysicsWorld* w = WorldOf(*this)) w->RigidbodySettingsChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    Vector3 v = velocity_;
    // Null marks the values not asked for. Outside the world the stored velocity is the answer.
    if (PhysicsWorld* w = WorldOf(*this)) w->ReadBody(*this, &v, nullptr, nullptr);
    return v;
}

void Rigidbody::velocity(const Vector3& value) {
    velocity_ = value;
    if (PhysicsWorld* w = WorldOf(*this)) w->WriteVelocity(*this, &value, nullptr);
}

Vector3 Rigidbody::angularVelocity() const {
    Vector3 v = angularVelocity_;
    if (PhysicsWorld* w = WorldOf(*this)) w->ReadBody(*this, nullptr, &v, nullptr);
    return v;
}

void Rigidbody::angularVelocity(const Vector3& value) {
    angularVelocity_ = value;
    if (PhysicsWorld* w = WorldOf(*this)) w->WriteVelocity(*this, nullptr, &value);
}

Vector3 Rigidbody::position() const {
    Vector3 p = transform().position();
    // Without a world the answer is the transform's own position.
    if (PhysicsWorld* w = WorldOf(*this)) w->ReadBody(*this, nullptr, nullptr, &p);
    return p;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Unlike a velocity, a force given outside the world is dropped, not kept for later. The last
    // argument separates force (false) from torque (true).
    if (PhysicsWorld* w = WorldOf(*this)) w->ApplyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->ApplyForce(*this, torque, mode, true);
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = WorldOf(*this);
    return w && w->Sleeping(*this);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = WorldOf(*this)) w->WakeUp(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RefreshRigidbody(gameObject());
}

void Rigidbody::OnDisable() {
    // Doesn't go through WorldOf, which gives null once the body no longer counts as active and
    // enabled.
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->RefreshRigidbody(gameObject());
}

ENGINE_FIELDS(Rigidbody) {
    f.Property("mass", &T::mass, &T::mass).Min(0);
    f.Property("drag", &T::drag, &T::drag).Unit("1/s").Range(0, 1);
    f.Property("angularDrag", &T::angularDrag, &T::angularDrag).Unit("1/s").Range(0, 1);
    f.Property("useGravity", &T::useGravity, &T::useGravity);
    f.Property("isKinematic", &T::isKinematic, &T::isKinematic);
}

}  // namespace engine
