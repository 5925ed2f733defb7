#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

class btCollisionWorld;

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// A hit of a sweep of a collider's own shape.
struct SweepHit {
    float fraction = 1;  ///< Of the motion, [0, 1].
    Vector3 point{0};
    Vector3 normal{0};  ///< Surface normal, facing the moving shape.
    Ref<Collider> collider;
};

/// The Bullet world of a run: owns every Bullet object, mirrors colliders from
/// their transforms, steps the dynamics at each fixed step and raises trigger
/// and contact events. Made on first use; when it dies every Bullet object
/// goes with it and colliders that outlive it simply find no world.
class PhysicsWorld final : public Service {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    /// The live world, nullptr when none.
    static PhysicsWorld* Active() { return active_; }
    /// The world of the current runtime, made if needed; nullptr without a runtime.
    static PhysicsWorld* Get();

    void OnPhase(FramePhase phase) override;
    /// One simulation step of dt seconds and its events (what each fixed step runs).
    void Step(float dt);

    // Colliders and bodies.
    void Add(Collider& collider);
    /// dying: called from the collider's destructor, when its object may be half torn down.
    void Remove(Collider& collider, bool dying = false);
    /// Rebuilds the shape (or trigger state) of a collider in place, keeping its trigger pairs.
    void Rebuild(Collider& collider);
    /// Re-evaluates which collider of the object carries its rigid body.
    void RefreshRigidbody(SceneObject& object);
    /// Mirrors every transform that changed since the last sync.
    void SyncTransforms(bool force = false);
    /// The layer collision matrix changed: Bullet's pair filters are rebuilt.
    void LayerMatrixChanged();
    /// Number of colliders in the world.
    int bodyCount() const;

    // Queries (see Physics for the meaning).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 std::int32_t layerMask, QueryTriggerInteraction queryTriggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       std::int32_t layerMask, QueryTriggerInteraction queryTriggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                    std::int32_t layerMask, QueryTriggerInteraction queryTriggers);
    std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius, std::int32_t layerMask,
                                             QueryTriggerInteraction queryTriggers);
    Bounds BoundsOf(const Collider& collider) const;

    // Character controller support: its capsule's shape swept and moved.
    /// Sweeps the collider's shape with its centre from one point to another, against solid colliders its layer
    /// collides with.
    bool SweepShape(const Collider& self, const Vector3& fromCenter, const Vector3& toCenter, SweepHit& hit);
    /// Deepest penetration of the collider's shape at a centre into solid colliders: push-out direction times depth;
    /// zero when free.
    Vector3 Penetration(const Collider& self, const Vector3& center);
    /// Puts the collider's Bullet object where its transform now is.
    void MoveBody(const Collider& self);

    // Rigid body state while in the world.
    bool ReadBody(const Rigidbody& rb, Vector3* velocity, Vector3* angularVelocity, Vector3* position) const;
    void WriteVelocity(const Rigidbody& rb, const Vector3* velocity, const Vector3* angularVelocity);
    void ApplyForce(const Rigidbody& rb, const Vector3& force, ForceMode mode, bool torque);
    bool Sleeping(const Rigidbody& rb) const;
    void WakeUp(const Rigidbody& rb);
    /// Rigid body settings (mass, damping, gravity, kinematic) changed.
    void RigidbodySettingsChanged(const Rigidbody& rb);

    /// The Bullet world itself, for measurements and debugging; do not add or remove objects through it.
    btCollisionWorld& bulletWorld();

    struct Impl;

private:
    static PhysicsWorld* active_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
