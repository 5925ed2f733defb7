#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// One hit of a query.
struct RaycastHit {
    Ref<Collider> collider;  ///< Empty when nothing was hit.
    Vector3 point{0};        ///< World position of the hit.
    Vector3 normal{0};       ///< Unit surface normal at the hit, facing the query.
    float distance = 0;      ///< From the origin along the direction, world units.

    /// The hit collider's transform and rigid body (nullptr when none or gone).
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

/// Queries against the current physics world and the run's physics settings
/// (each new Runtime starts from the defaults).
class Physics {
public:
    static constexpr std::int32_t AllLayers = ~0;
    /// Every layer but "Ignore Raycast" (layer 2): the default of ray casts.
    static constexpr std::int32_t DefaultRaycastLayers = ~(1 << 2);
    static constexpr std::int32_t IgnoreRaycastLayer = 1 << 2;

    /// The nearest hit of a ray. A collider that contains the origin is not hit;
    /// mesh colliders are hit on their front faces only.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, std::int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        std::int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray meets (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        std::int32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere of radius from origin along direction; the nearest hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, std::int32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside a sphere, in the order they entered the world.
    static std::vector<Ref<Collider>> OverlapSphere(
        const Vector3& position, float radius, std::int32_t layerMask = AllLayers,
        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    /// Whether queries report triggers by default. Starts true.
    static bool queriesHitTriggers();
    static void queriesHitTriggers(bool value);
    /// World acceleration of rigid bodies, units per second squared. Starts (0, -9.81, 0).
    static Vector3 gravity();
    static void gravity(const Vector3& value);

    /// Whether colliders on layers a and b collide and reach each other's triggers.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// The layers a layer collides with, as a mask.
    static std::int32_t GetLayerCollisionMask(int layer);
    /// Brings every collider in line with its transform now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine
