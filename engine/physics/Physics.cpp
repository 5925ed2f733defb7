/*
 * Forwards spatial queries to the active physics world and keeps the settings that queries and
 * simulation read. Without an active world a query reports no hit or an empty list, while settings
 * can still be read and written. The layer matrix has one 32-bit row per layer and is kept
 * symmetric, so either layer's row answers for the pair. A change to the matrix is passed on to
 * the active world at once, whereas a new gravity is only stored here.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Static.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
struct PhysicsSettings {
    bool queriesHitTriggers = true;
    Vector3 gravity{0, -9.81f, 0};
    // Row i has bit j set when layers i and j collide; filling the rows with ~0u lets all layers
    // collide at the start.
    std::array<std::uint32_t, 32> collides = [] {
        std::array<std::uint32_t, 32> all{};
        all.fill(~0u);
        return all;
    }();
};
StaticObject<PhysicsSettings> g_settings;

bool ValidLayer(int layer, std::string_view what) {
    if (layer >= 0 && layer <= 31) return true;
    Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0-31");
    return false;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    ENGINE_PROFILE_ZONE("physics queries");
    // Cleared first so that a miss, or having no world at all, leaves no stale hit from an earlier
    // call.
    hit = RaycastHit{};
    PhysicsWorld* w = PhysicsWorld::Active();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction queryTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            std::int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    ENGINE_PROFILE_ZONE("physics queries");
    PhysicsWorld* w = PhysicsWorld::Active();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, queryTriggers) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    ENGINE_PROFILE_ZONE("physics queries");
    hit = RaycastHit{};
    PhysicsWorld* w = PhysicsWorld::Active();
    return w && w->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, queryTriggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, std::int32_t layerMask,
                                                  QueryTriggerInteraction queryTriggers) {
    ENGINE_PROFILE_ZONE("physics queries");
    PhysicsWorld* w = PhysicsWorld::Active();
    return w ? w->OverlapSphere(position, radius, layerMask, queryTriggers) : std::vector<Ref<Collider>>{};
}

bool Physics::queriesHitTriggers() { return g_settings->queriesHitTriggers; }
void Physics::queriesHitTriggers(bool value) { g_settings->queriesHitTriggers = value; }
Vector3 Physics::gravity() { return g_settings->gravity; }
void Physics::gravity(const Vector3& value) { g_settings->gravity = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "Physics::IgnoreLayerCollision") || !ValidLayer(layer2, "Physics::IgnoreLayerCollision"))
        return;
    auto& m = g_settings->collides;
    const auto a = static_cast<std::size_t>(layer1), b = static_cast<std::size_t>(layer2);
    // Both rows change to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 of row 3
    // and bit 3 of row 5. With equal layers both statements touch the same bit.
    if (ignore) {
        m[a] &= ~(1u << layer2);
        m[b] &= ~(1u << layer1);
    } else {
        m[a] |= 1u << layer2;
        m[b] |= 1u << layer1;
    }
    // Dynamic bodies carry a copy of their layer's row as their collision mask, so the world has
    // to rebuild them to see the change.
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1, "Physics::GetIgnoreLayerCollision") ||
        !ValidLayer(layer2, "Physics::GetIgnoreLayerCollision"))
        return false;
    // The stored bit means "collides", so the answer is its inverse. A layer out of range has
    // already returned false, the same answer as for a pair that collides.
    return !((g_settings->collides[static_cast<std::size_t>(layer1)] >> layer2) & 1u);
}

std::int32_t Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<std::int32_t>(g_settings->collides[static_cast<std::size_t>(layer)]);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->SyncTransforms(true);
}

}  // namespace engine
