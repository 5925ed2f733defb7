/*
 * Runs the rigid body simulation on Bullet and answers ray, sweep and overlap queries against it.
 * Each collider in the world has a Body that owns its Bullet shape and object; ids tie colliders,
 * rigid bodies and remembered contact pairs to it. Sync copies changed transforms into Bullet
 * before a step or query, and after a step the poses of dynamic bodies are written back to their
 * transforms. A step then compares the touching pairs with those of the step before and sends its
 * events last, when the world's own records are complete.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SplitBroadphase.h"

namespace engine {

PhysicsWorld* PhysicsWorld::active_ = nullptr;

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The Quaternion constructor takes w first, while btQuaternion takes it last.
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Ids are unique across the process so that a collider that outlives one world
// never matches a body of the next.
std::uint64_t g_nextBodyId = 1;

constexpr float kTouching = 1e-3f;   // contact distance below which two surfaces touch
constexpr float kInsideEps = 1e-5f;  // a ray origin this deep in a shape is inside it
// Upper limit for the length of a ray or sweep, so that an infinite maxDistance still gives a
// finite end point.
constexpr float kMaxRay = 1e6f;

enum class Kind { Static, Controller, Kinematic, Dynamic };

// How far a moving box is stretched ahead, in half sizes of the box.
constexpr float kBroadphasePrediction = 1.0f;

}  // namespace

// One collider's presence in the world. Bullet's object and shape carry a raw pointer back to it
// and byId holds another, so a Body must stay at one address, which its unique_ptr in the list
// ensures. Recreate swaps the Bullet object and shape under the same id, which keeps remembered
// contact and trigger pairs matching across a rebuild.
struct Body {
    std::uint64_t id = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // set when this collider carries its object's rigid body
    Kind kind = Kind::Static;
    bool trigger = false;
    bool upright = false;
    int layer = 0;
    std::uint64_t version = ~0ull;
    Vector3 scale{1};
    Vector3 center{0};  // local shape offset
    Vector3 preVelocity{0};
    // The object points at the shape and the shape at the triangle mesh. Members are destroyed in
    // reverse order of declaration, so each user goes before what it uses.
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;

    // The cast relies on kind matching the object that MakeObject built, so kind must not change
    // while an object exists. After DropObject the result is nullptr even for a dynamic body.
    btRigidBody* rigid() const {
        return kind == Kind::Kinematic || kind == Kind::Dynamic ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
};

namespace {

Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// Only pairs that can produce a dynamic response reach the narrow phase:
// triggers and controllers are queried on their own, static and kinematic
// bodies never move each other. Only dynamic bodies carry a collision mask on
// their proxy (the others carry 0), so two bodies that cannot move each other
// are turned away on the proxies' own data, without touching the objects. The
// layer matrix is symmetric, so the dynamic side's mask decides.
struct PairFilter : btOverlapFilterCallback {
    // A dynamic body on layer 3 that ignores layer 5 has bit 5 clear in its mask; a static
    // collider on layer 5 has group 1 << 5, so the AND gives 0 and the pair is dropped. A dynamic
    // body whose layer ignores all others has mask 0 and counts as not moving here. A dropped pair
    // gets no contact manifold, hence no OnCollisionEnter.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const bool aMoves = a->m_collisionFilterMask != 0, bMoves = b->m_collisionFilterMask != 0;
        if (!aMoves && !bMoves) return false;
        if (aMoves && !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) return false;
        if (bMoves && !(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
        auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject()) return false;
        // Triggers are built with CF_NO_CONTACT_RESPONSE, so pairs with a trigger stop here; Step
        // finds their overlaps with contactTest instead.
        return oa->hasContactResponse() && ob->hasContactResponse();
    }
};

bool QueryHitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

// A live collider in the world, on a layer of the mask.
bool Selectable(const Body* b, std::int32_t mask, bool hitTriggers) {
    if (!b) return false;
    if (b->trigger && !hitTriggers) return false;
    Collider* c = b->collider.Get();
    if (!c) return false;
    // The layer is read from the object and not from b->layer, so a layer changed since the last
    // sync already counts. The mask is shifted as unsigned: with ~(1 << 2), layer 2 gives 0 and
    // layer 3 gives 1.
    const int layer = c->gameObject().layer();
    return (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

// Whether a point lies inside a convex primitive (rays that start inside one do not hit it).
bool ContainsPoint(const Body& b, const btVector3& worldPoint) {
    // In the shape's own frame the rotation drops out, so plain comparisons along the axes are
    // enough. The margin kInsideEps makes a point on the surface count as outside.
    const btVector3 p = b.object->getWorldTransform().invXform(worldPoint);
    const btCollisionShape* s = b.shape.get();
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            return std::abs(p.x()) < h.x() - kInsideEps && std::abs(p.y()) < h.y() - kInsideEps &&
                   std::abs(p.z()) < h.z() - kInsideEps;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
            return p.length() < r - kInsideEps;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            const int axis = c->getUpAxis();
            btVector3 q = p;
            // Reduces the capsule to the distance from its inner segment. With half height 1 and
            // radius 0.5 along Y, the local point (0, 1.2, 0.1) becomes (0, 0.2, 0.1), whose
            // length of about 0.22 is below the radius, so it is inside.
            q[axis] = std::max(btScalar(0), std::abs(p[axis]) - c->getHalfHeight());
            return q.length() < c->getRadius() - kInsideEps;
        }
        // Other shapes, meshes among them, never count as containing the origin; for meshes the
        // back-face filter of the ray callbacks decides instead.
        default: return false;
    }
}

// Keeps the nearest accepted hit. Lowering m_closestHitFraction lets Bullet pass over anything
// farther, and a hit that is turned down returns the old fraction so that the search goes on
// behind it. Its needsCollision replaces Bullet's own group and mask test, so the masks used for
// pairing play no part in queries.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    std::int32_t mask;
    bool hitTriggers;
    btVector3 from;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal;
    ClosestRay(std::int32_t m, bool t, const btVector3& f) : mask(m), hitTriggers(t), from(f) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Selectable(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Body* b = BodyOf(r.m_collisionObject);
        if (!b || ContainsPoint(*b, from)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hitObject = r.m_collisionObject;
        // A normal given in the object's frame is turned by the rotation alone; a direction must
        // not pick up the object's position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Gathers hits along the whole ray. addSingleResult leaves m_closestHitFraction at its starting
// value, so Bullet goes on reporting bodies behind those already found. A mesh can report several
// triangles of one body, and the map keeps the one with the smallest fraction under the body's id.
struct AllRays : btCollisionWorld::RayResultCallback {
    std::int32_t mask;
    bool hitTriggers;
    btVector3 from;
    struct Hit {
        float fraction;
        btVector3 normal;
    };
    std::map<std::uint64_t, std::pair<const btCollisionObject*, Hit>> nearest;  // per body: one hit each
    AllRays(std::int32_t m, bool t, const btVector3& f) : mask(m), hitTriggers(t), from(f) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Selectable(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Body* b = BodyOf(r.m_collisionObject);
        if (!b || ContainsPoint(*b, from)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = nearest.find(b->id);
        if (it == nearest.end() || r.m_hitFraction < it->second.second.fraction)
            nearest[b->id] = {r.m_collisionObject, Hit{r.m_hitFraction, n}};
        return m_closestHitFraction;  // keep looking
    }
};

// Nearest hit of a moving convex shape, used by SphereCast and SweepShape. The accept function
// must be set before the sweep starts, because needsCollision calls it without a test and an empty
// std::function throws.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    std::function<bool(const Body*)> accept;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal, point;
    bool skipStartOverlap = false;
    btVector3 motion{0, 0, 0};  // when set, surfaces the motion does not press into are passed over
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return accept(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A fraction of 0 means the shapes already overlap at the start; such a body is passed
        // over and the sweep goes on to those beyond it.
        if (skipStartOverlap && r.m_hitFraction <= 0) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The normal points out of the surface, so pressing into it gives a negative product.
        // Moving (0, -1, 0) onto a floor with normal (0, 1, 0) gives -1 and counts; sliding along
        // that floor gives 0 and is passed over. Without this a shape resting on the floor would
        // be stopped at once by its own support.
        if (!motion.fuzzyZero() && n.dot(motion) > -1e-4f * motion.length()) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        normal = n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Gathers the bodies that penetrate self during one contactTest; trigger detection, OverlapSphere
// and Penetration differ only in their accept function. As in ClosestSweep, accept must be set
// before the test runs.
struct Contacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::function<bool(const Body*)> accept;
    // Each touching body once, with the deepest point: push-out direction for self and depth.
    std::map<std::uint64_t, std::pair<btVector3, float>> touching;
    explicit Contacts(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o != self && accept(BodyOf(o));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points where the surfaces are still apart; only a negative distance
        // is a penetration.
        if (cp.getDistance() >= 0) return 0;
        const bool selfFirst = w0->getCollisionObject() == self;
        const Body* other = BodyOf((selfFirst ? w1 : w0)->getCollisionObject());
        if (!other) return 0;
        // The normal points from the second object toward the first. It pushes self out as it
        // stands when self is the first, and has to be turned round when self is the second.
        const btVector3 push = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const float depth = -cp.getDistance();
        auto it = touching.find(other->id);
        if (it == touching.end() || depth > it->second.second) touching[other->id] = {push, depth};
        return 0;
    }
};

// Where a ray from origin along dir leaves the box, or -1 when it misses it.
float RayExit(const btVector3& o, const btVector3& d, btVector3 mn, btVector3 mx) {
    // Clips the ray against the box one axis at a time and keeps the common interval from t0 to
    // t1. From (-5, 0, 0) along +x, a box from -1 to 1 gives 4 to 6, so the result is 6. From (5,
    // 0, 0) it gives -6 to -4, which ends before t0 = 0: the box lies behind the origin and the
    // result is -1.
    float t0 = 0, t1 = kMaxRay;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes never crosses them, and dividing by d[i] would
        // blow up. It lies between them for its whole length or misses the box.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return -1;
            continue;
        }
        float a = (mn[i] - o[i]) / d[i], b = (mx[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return -1;
    }
    return t1;
}

}  // namespace

// Owns the Bullet world and the bodies in it. The world keeps pointers to the dispatcher,
// broadphase, solver and configuration, and its pair cache one to the filter, so these are
// declared before it and outlive it.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    SplitBroadphase broadphase;  // kinematic and static bodies never search each other
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<Body>> bodies;  // in the order they entered
    std::unordered_map<std::uint64_t, Body*> byId;
    // Transform::changeCount() as of the last sync that ran to its end; while the two are equal,
    // an unforced Sync returns at once.
    std::uint64_t syncedChanges = ~0ull;
    bool purgeDue = false;  // a body left or its collider died since the last purge
    Vector3 gravity{0, -9.81f, 0};

    struct Pair {
        Ref<Collider> a, b;  // a is the body with the lower id
    };
    // Pairs found in the last step, keyed by lower id then higher id so that either order finds
    // the same entry. They hold Refs, so a remembered pair may outlive its colliders.
    std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> triggerPairs;
    std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> contactPairs;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // A moving body's broadphase box is stretched along its motion, so walking
        // bodies re-insert (and re-query the tree) every few steps, not every step.
        broadphase.setVelocityPrediction(kBroadphasePrediction);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(gravity));
    }

    Body* Find(const Collider& c) const {
        auto it = byId.find(c.bodyId_);
        return it == byId.end() ? nullptr : it->second;
    }

    // The body last made to carry rb, if it still does (it may have been rebuilt static since).
    Body* RigidOf(const Rigidbody& rb) const {
        auto it = byId.find(rb.bodyId_);
        if (it == byId.end()) return nullptr;
        Body* b = it->second;
        // The id stored in rb can be out of date, since its body may have turned static. Both
        // tests must hold before the btRigidBody is used on behalf of rb.
        return b->rigid() && b->rigidbody == &rb ? b : nullptr;
    }

    static std::int32_t Group(int layer) { return static_cast<std::int32_t>(1u << layer); }

    // The collider of an object that carries its rigid body: the first enabled
    // non-trigger collider, else the first enabled one; controllers never do.
    std::uint64_t RigidCarrier(const SceneObject& obj) const {
        // The byId test leaves out colliders that are not in the world. With a trigger first and a
        // solid box second, the trigger is only noted and the box is returned; once the box has
        // left, the trigger carries the rigid body. A result of 0 means no carrier, as ids start
        // at 1.
        std::uint64_t firstTrigger = 0;
        for (auto& comp : obj.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || dynamic_cast<CharacterController*>(c) || !byId.count(c->bodyId_)) continue;
            if (!c->isTrigger()) return c->bodyId_;
            if (!firstTrigger) firstTrigger = c->bodyId_;
        }
        return firstTrigger;
    }

    Rigidbody* ActiveRigidbody(const SceneObject& obj) const {
        auto* rb = obj.GetComponent<Rigidbody>();
        return rb && rb->isActiveAndEnabled() && rb->hasAwoken() ? rb : nullptr;
    }

    // At most one collider of an object, its carrier, becomes Kinematic or Dynamic; the others
    // stay Static and follow their transforms through Sync. A mesh that carries a rigid body is
    // made Kinematic whatever the rigid body says. The body must already be listed in byId, or
    // RigidCarrier cannot choose it.
    Kind WantedKind(const Body& b, const Collider& c) const {
        if (dynamic_cast<const CharacterController*>(&c)) return Kind::Controller;
        Rigidbody* rb = ActiveRigidbody(c.gameObject());
        if (!rb || RigidCarrier(c.gameObject()) != b.id) return Kind::Static;
        if (rb->isKinematic() || c.Shape().kind == ColliderShape::Kind::Mesh) return Kind::Kinematic;
        return Kind::Dynamic;
    }

    void BuildShape(Body& b, const Collider& c) {
        const ColliderShape s = c.Shape();
        const Transform& t = c.transform();
        const Vector3 scale = glm::abs(t.lossyScale());
        // The signed scale is kept as well: PoseOf needs its sign for the centre offset, and Sync
        // and MoveBody compare against it. The scale is baked into the shape, so a different one
        // calls for a rebuild.
        b.scale = t.lossyScale();
        b.center = s.center;
        b.upright = s.upright;
        b.mesh.reset();
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const Vector3 half = glm::max(glm::abs(s.size) * scale * 0.5f, Vector3(1e-4f));
                // setMargin keeps the outer surface where it is; thin boxes get a thinner margin.
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // Half sizes (0.5, 0.1, 0.5) give min(0.04, 0.025) = 0.025; from a smallest half
                // size of 0.16 upward the margin is 0.04.
                box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
                b.shape = std::move(box);
                break;
            }
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
            // (1, 2, 1) becomes 1.
            case ColliderShape::Kind::Sphere:
                b.shape =
                    std::make_unique<btSphereShape>(std::max(1e-4f, s.radius * std::max({scale.x, scale.y, scale.z})));
                break;
            case ColliderShape::Kind::Capsule: {
                const int axis = s.upright ? 1 : std::clamp(s.direction, 0, 2);
                float across = 0;
                for (int i = 0; i < 3; ++i)
                    if (i != axis) across = std::max(across, scale[i]);
                const float r = std::max(1e-4f, s.radius * across);
                // Bullet's capsule height leaves out the two end caps. Radius 0.5 and height 2
                // along Y under scale (1, 2, 1) give r = 0.5 and cyl = 4 - 1 = 3. When the caps
                // alone are as tall as the scaled height or taller, cyl is 0 and a sphere remains.
                const float cyl = std::max(0.0f, s.height * scale[axis] - 2 * r);
                if (axis == 0) b.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
                else if (axis == 2) b.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
                else b.shape = std::make_unique<btCapsuleShape>(r, cyl);
                break;
            }
            case ColliderShape::Kind::Mesh: {
                const auto& v = *s.vertices;
                const auto& idx = *s.indices;
                // Without a single triangle there is nothing to build a tree from; the empty shape
                // still gives the collider an object in the world.
                if (idx.size() < 3) {
                    b.shape = std::make_unique<btEmptyShape>();
                    break;
                }
                b.mesh = std::make_unique<btTriangleMesh>();
                b.mesh->preallocateVertices(static_cast<int>(v.size()));
                // The corners are copied with the scale applied, so later changes to the
                // collider's arrays reach Bullet only through a rebuild.
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
                    b.mesh->addTriangle(ToBt(v[idx[i]] * t.lossyScale()), ToBt(v[idx[i + 1]] * t.lossyScale()),
                                        ToBt(v[idx[i + 2]] * t.lossyScale()), false);
                b.shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
                break;
            }
        }
        b.shape->setUserPointer(&b);
    }

    // Bullet places a body by the middle of its shape, so the scaled and rotated centre offset is
    // added to the transform's position. With center (0, 1, 0), scale 2 and no rotation, an object
    // at y = 0 gets its body at y = 2. Step takes the same offset off again when it writes poses
    // back. An upright shape keeps the identity rotation, although its offset still turns with the
    // object.
    btTransform PoseOf(const Body& b, const Collider& c) const {
        const Transform& t = c.transform();
        const Quaternion rot = t.rotation();
        btTransform x;
        x.setOrigin(ToBt(t.position() + rot * (b.center * b.scale)));
        x.setRotation(b.upright ? btQuaternion::getIdentity() : ToBt(rot));
        return x;
    }

    // Builds shape and object from the collider's present state and enters the object in the
    // world. The body must hold no object at this point, since the world would be left with a
    // pointer to the one replaced; Recreate therefore calls DropObject first. Kind, layer and
    // trigger flag are set before anything else because the shape, flags, group and mask are
    // chosen from them.
    void MakeObject(Body& b, Collider& c) {
        const Kind kind = WantedKind(b, c);
        b.kind = kind;
        b.trigger = c.isTrigger();
        b.layer = c.gameObject().layer();
        b.rigidbody = Ref<Rigidbody>();
        BuildShape(b, c);
        const btTransform pose = PoseOf(b, c);
        if (kind == Kind::Dynamic || kind == Kind::Kinematic) {
            Rigidbody& rb = *ActiveRigidbody(c.gameObject());
            b.rigidbody = Ref<Rigidbody>(rb);
            rb.bodyId_ = b.id;
            // Bullet takes mass 0 for a body that cannot be pushed, so a dynamic one gets at least
            // 1e-4 and only kinematic ones get 0.
            const float mass = kind == Kind::Dynamic ? std::max(1e-4f, rb.mass()) : 0.0f;
            btVector3 inertia(0, 0, 0);
            if (mass > 0) b.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            ApplySettings(b, *body, rb);
            b.object = std::move(body);
        } else {
            b.object = std::make_unique<btCollisionObject>();
            b.object->setCollisionShape(b.shape.get());
            b.object->setWorldTransform(pose);
            b.object->setCollisionFlags(kind == Kind::Controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                 : btCollisionObject::CF_STATIC_OBJECT);
        }
        if (b.trigger)
            b.object->setCollisionFlags(b.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        b.object->setUserPointer(&b);
        b.version = c.transform().version();
        // Only dynamic bodies pair in the broadphase (see PairFilter).
        const std::int32_t group = Group(b.layer),
                           mask = kind == Kind::Dynamic ? Physics::GetLayerCollisionMask(b.layer) : 0;
        if (auto* rb = b.rigid()) world.addRigidBody(rb, group, mask);
        else world.addCollisionObject(b.object.get(), group, mask);
        if (kind == Kind::Dynamic) {
            // Restores the motion that DropObject saved in the Rigidbody, so a rebuilt body keeps
            // its speed instead of stopping.
            Rigidbody& rb = *b.rigidbody;
            b.rigid()->setLinearVelocity(ToBt(rb.velocity_));
            b.rigid()->setAngularVelocity(ToBt(rb.angularVelocity_));
        }
        world.updateSingleAabb(b.object.get());
    }

    void ApplySettings(Body& b, btRigidBody& body, const Rigidbody& rb) {
        body.setDamping(std::clamp(rb.drag(), 0.0f, 1.0f), std::clamp(rb.angularDrag(), 0.0f, 1.0f));
        if (b.kind == Kind::Kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Keeps the body from falling asleep. Sync leaves the broadphase box of an active
            // kinematic body to the coming step, which refreshes active bodies only.
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        // Setting the gravity value alone is not enough: addRigidBody and the world's setGravity
        // hand the world's gravity to bodies without the flag, which would undo the zero.
        if (rb.useGravity()) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    // Takes the Bullet object out, handing a dynamic body's motion back to its Rigidbody.
    void DropObject(Body& b) {
        if (!b.object) return;
        if (b.kind == Kind::Dynamic)
            if (Rigidbody* rb = b.rigidbody.Get()) {
                rb->velocity_ = FromBt(b.rigid()->getLinearVelocity());
                rb->angularVelocity_ = FromBt(b.rigid()->getAngularVelocity());
            }
        if (auto* rb = b.rigid()) world.removeRigidBody(rb);
        else world.removeCollisionObject(b.object.get());
        // The object goes before the shape and the shape before the mesh, as each refers to the
        // next; the object has left the world by then, so Bullet holds no pointer to it.
        b.object.reset();
        b.shape.reset();
        b.mesh.reset();
    }

    // Bodies that left (Remove leaves an empty one behind, so leaving costs the
    // same however many bodies there are) or whose collider died without leaving.
    // Only when one is known to be there: a sync that finds none walks no list for it.
    void PurgeDead() {
        if (!purgeDue) return;
        purgeDue = false;
        // A body whose collider died still has its object in the world, so DropObject must take it
        // out before the Body is freed. For a body emptied by Remove that call does nothing.
        std::erase_if(bodies, [this](std::unique_ptr<Body>& b) {
            if (b->collider && b->object) return false;
            DropObject(*b);
            if (auto it = byId.find(b->id); it != byId.end() && it->second == b.get()) byId.erase(it);
            return true;
        });
    }

    // Swaps shape and object but keeps the Body and its id, so pairs remembered from the last step
    // do not begin again. With a dead collider the body stays without an object, which is why
    // loops over bodies test for one.
    void Recreate(Body& b) {
        Collider* c = b.collider.Get();
        DropObject(b);
        if (c) MakeObject(b, *c);
    }

    void RefreshObject(const SceneObject& obj) {
        if (!obj.GetComponent<Rigidbody>()) return;
        for (auto& comp : obj.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c) continue;
            Body* b = Find(*c);
            // Only colliders whose role has changed are rebuilt. When a solid box joins an object
            // whose trigger carried the rigid body, the box takes over and the trigger is rebuilt
            // as static; when the box leaves, the trigger takes the role back.
            if (b && WantedKind(*b, *c) != b->kind) Recreate(*b);
        }
    }

    // stepFollows: a simulation step comes next, and it refreshes the broadphase box of every active body
    // itself; a kinematic body's box (the same shape at the same pose) is then left to it rather than
    // computed twice.
    void Sync(bool force, bool stepFollows = false) {
        const std::uint64_t changes = Transform::changeCount();
        // Queries call Sync each time, so this exit keeps them cheap while no transform changes.
        // With force the list is walked anyway.
        if (!force && changes == syncedChanges) return;
        PurgeDead();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Body& b = *bodies[i];
            Collider* c = b.collider.Get();
            if (!c || !b.object) {
                purgeDue = true;  // died without leaving: goes at the next sync
                continue;
            }
            const Transform& t = c->transform();
            if (t.version() == b.version && c->gameObject().layer() == b.layer) continue;
            // The scale is part of the shape, and the layer sets the group and mask given when the
            // object was added. Neither can be changed by a new pose, so the object is rebuilt.
            if (t.lossyScale() != b.scale || c->gameObject().layer() != b.layer) {
                Recreate(b);
                continue;
            }
            b.version = t.version();
            const btTransform pose = PoseOf(b, *c);
            // Leaving here also lets a sleeping dynamic body sleep on, which activate below would
            // end.
            if (pose == b.object->getWorldTransform()) continue;  // moved and back, or a write of the same pose
            b.object->setWorldTransform(pose);
            if (auto* rb = b.rigid()) {
                rb->setInterpolationWorldTransform(pose);
                if (b.kind == Kind::Dynamic) rb->activate(true);
            }
            if (stepFollows && b.kind == Kind::Kinematic && b.rigid()->isActive()) continue;  // the step does it
            // With setForceUpdateAllAabbs(false) a step refreshes the boxes of active objects
            // only, so a moved static object would keep its old box and be missed by queries.
            world.updateSingleAabb(b.object.get());
        }
        syncedChanges = Transform::changeCount();
    }

    btVector3 VelocityOf(const Body* b) const {
        if (!b) return btVector3(0, 0, 0);
        // By the time contacts are read, the solver has already changed the velocity: a ball
        // stopped by the floor would report almost none. The value saved before the step shows the
        // speed of impact.
        if (b->kind == Kind::Dynamic) return ToBt(b->preVelocity);
        if (b->kind == Kind::Controller)
            if (auto* cc = dynamic_cast<CharacterController*>(b->collider.Get())) return ToBt(cc->velocity());
        if (auto* rb = b->rigid()) return rb->getLinearVelocity();
        return btVector3(0, 0, 0);
    }

    bool CollidesWith(const Body* a, const Body* b) const {
        return (static_cast<std::uint32_t>(Physics::GetLayerCollisionMask(a->layer)) >> b->layer) & 1u;
    }
};

namespace {

using Impl = PhysicsWorld::Impl;

// Takes a snapshot of Refs instead of walking the component list during the calls, since a handler
// may add or remove components. An inactive object yields no receivers, and behaviours that have
// not awoken are left out.
std::vector<Ref<Behaviour>> ReceiversOf(const Ref<Collider>& receiver) {
    std::vector<Ref<Behaviour>> out;
    Collider* c = receiver.Get();
    if (!c || !c->gameObject().activeInHierarchy()) return out;
    for (auto& comp : c->gameObject().components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->hasAwoken()) out.emplace_back(*b);
    return out;
}

// Calls a hook on every behaviour of the receiver's object (enabled or not,
// so that a handler can enable itself), skipping those that died or left meanwhile.
template <typename F>
void SendTo(const Ref<Collider>& receiver, std::string_view hook, F&& call) {
    for (auto& ref : ReceiversOf(receiver)) {
        Behaviour* b = ref.Get();
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        Guarded(b, hook, [&] { call(*b); });
    }
}

}  // namespace

// The newest world becomes the active one. Gravity is handed to Bullet here because Step passes it
// on only when it differs from the copy kept in Impl.
PhysicsWorld::PhysicsWorld(Runtime& runtime) : Service(runtime), impl_(std::make_unique<Impl>()) {
    active_ = this;
    impl_->gravity = Physics::gravity();
    impl_->world.setGravity(ToBt(impl_->gravity));
    runtime.Subscribe(FramePhase::FixedStep, *this);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders still alive keep their ids but find no world, so they never touch these objects again.
    for (auto& b : impl_->bodies) {
        // Objects leave the Bullet world before the list is cleared, because the world holds raw
        // pointers to them. Bodies already emptied by Remove have no object and fall through both
        // tests.
        if (auto* rb = b->rigid()) impl_->world.removeRigidBody(rb);
        else if (b->object) impl_->world.removeCollisionObject(b->object.get());
        if (Collider* c = b->collider.Get()) c->bodyId_ = 0;
    }
    impl_->bodies.clear();
    // If a newer world has taken over in the meantime, its pointer must stay.
    if (active_ == this) active_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    return &rt->GetService<PhysicsWorld>();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::FixedStep) return;
    ENGINE_PROFILE_ZONE("physics step");
    Step(runtime().time().fixedDeltaTime);
}

btCollisionWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

// Counts byId and not bodies, since that list may still hold emptied bodies that wait for the next
// purge.
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->byId.size()); }

void PhysicsWorld::Add(Collider& collider) {
    // Adding a collider that is already in the world changes nothing.
    if (impl_->Find(collider)) return;
    auto body = std::make_unique<Body>();
    body->id = g_nextBodyId++;
    body->collider = Ref<Collider>(collider);
    collider.bodyId_ = body->id;
    Body& b = *body;
    impl_->bodies.push_back(std::move(body));
    // The id has to be listed before MakeObject runs, because WantedKind looks for the rigid
    // body's carrier among listed colliders only. RefreshObject comes afterwards, as the newcomer
    // may have taken the rigid body over from another collider of the object.
    impl_->byId[b.id] = &b;
    impl_->MakeObject(b, collider);
    impl_->RefreshObject(collider.gameObject());
}

void PhysicsWorld::Remove(Collider& collider, bool dying) {
    Body* b = impl_->Find(collider);
    // No body has id 0, so later lookups for this collider find nothing.
    collider.bodyId_ = 0;
    if (!b) return;
    // Dropping the object first hands a dynamic body's motion to its Rigidbody, and erasing the id
    // takes the collider out of the search for a carrier. RefreshObject can then pass both role
    // and velocity on to another collider of the object.
    impl_->DropObject(*b);
    impl_->byId.erase(b->id);
    b->collider.Reset();
    b->rigidbody.Reset();  // the empty body goes at the next sync
    impl_->purgeDue = true;
    // A collider in its destructor may sit on an object that is itself being torn down.
    if (!dying) impl_->RefreshObject(collider.gameObject());
}

void PhysicsWorld::Rebuild(Collider& collider) {
    if (Body* b = impl_->Find(collider)) {
        impl_->Recreate(*b);
        impl_->RefreshObject(collider.gameObject());
    }
}

void PhysicsWorld::RefreshRigidbody(SceneObject& object) { impl_->RefreshObject(object); }

void PhysicsWorld::SyncTransforms(bool force) { impl_->Sync(force); }

// The mask of a dynamic body is fixed when it is added to Bullet, so a new matrix takes effect by
// adding the bodies again. Ids stay the same, and trigger pairs that may no longer meet end at the
// next step.
void PhysicsWorld::LayerMatrixChanged() {
    for (auto& b : impl_->bodies) impl_->Recreate(*b);
}

// One simulation step: gravity and transforms go in, Bullet advances, dynamic poses come out, then
// contacts and trigger overlaps are compared with the last step's. The new pair tables are stored
// before the first handler runs, and events work from local copies, so handlers that add or remove
// colliders cannot upset the loops.
void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    const Vector3 g = Physics::gravity();
    if (g != w.gravity) {
        w.gravity = g;
        w.world.setGravity(ToBt(g));
    }
    // Bullet takes a step shorter than its epsilon for none.
    const bool steps = dt > 0 && !btFuzzyZero(dt);
    // When no step will run, Sync has to refresh the boxes of kinematic bodies itself, so it is
    // told which case applies.
    w.Sync(true, steps);
    // Saved before the solver changes it; VelocityOf reads it for the relative velocity of new
    // contacts.
    for (auto& b : w.bodies)
        if (b->kind == Kind::Dynamic && b->object) b->preVelocity = FromBt(b->rigid()->getLinearVelocity());
    // With 0 as the number of substeps, Bullet advances once by exactly dt instead of dividing the
    // time into its own fixed steps.
    if (dt > 0) w.world.stepSimulation(dt, 0);

    // Dynamic bodies move their objects.
    for (std::size_t i = 0; i < w.bodies.size(); ++i) {
        Body& b = *w.bodies[i];
        // Sleeping bodies have not moved, so their transforms are left untouched.
        if (b.kind != Kind::Dynamic || !b.object || !b.rigid()->isActive()) continue;
        Collider* c = b.collider.Get();
        if (!c) continue;
        const btTransform& x = b.object->getWorldTransform();
        const Quaternion rot = FromBt(x.getRotation());
        Transform& t = c->transform();
        // Reverses PoseOf: a body at y = 2 with center (0, 1, 0), scale 2 and no rotation puts its
        // object back at y = 0.
        t.SetPositionAndRotation(FromBt(x.getOrigin()) - rot * (b.center * b.scale), rot);
        // Marks the pose as already known, or the Sync below would take the world's own write for
        // a move from outside.
        b.version = t.version();
    }
    w.Sync(false);  // children of moved bodies follow before the events

    // Contacts that began in this step.
    std::map<std::pair<std::uint64_t, std::uint64_t>, Impl::Pair> contacts;
    struct Begin {
        Impl::Pair pair;
        Collision forA, forB;
    };
    std::vector<Begin> begins;
    const int manifolds = w.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        Body* a = BodyOf(m->getBody0());
        Body* b = BodyOf(m->getBody1());
        if (!a || !b) continue;
        std::vector<int> touching;
        // A manifold also keeps points whose surfaces are a little apart. A distance of 0.0005
        // counts as touching, 0.02 does not.
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() < kTouching) touching.push_back(k);
        if (touching.empty()) continue;
        // The pair is stored with the lower id first whatever order Bullet used. The flag is
        // needed further down, because the contact points still follow the manifold's order of
        // body0 and body1.
        const bool swap = a->id > b->id;
        if (swap) std::swap(a, b);
        auto key = std::make_pair(a->id, b->id);
        Impl::Pair pair{a->collider, b->collider};
        // Recorded before the test for an old contact, so the new table lists everything that
        // touches now. A pair that parts and meets again in a later step is then missing from the
        // old table and begins anew.
        contacts[key] = pair;
        if (w.contactPairs.count(key)) continue;
        Begin begin{pair, {}, {}};
        const btVector3 va = w.VelocityOf(a), vb = w.VelocityOf(b);
        // Each side is told about the other one. If a rests and b falls at -5 along y, forA gets a
        // relative velocity of -5 and forB one of +5.
        begin.forA.collider = b->collider;
        begin.forA.rigidbody = b->rigidbody;
        begin.forA.relativeVelocity = FromBt(vb - va);
        begin.forB.collider = a->collider;
        begin.forB.rigidbody = a->rigidbody;
        begin.forB.relativeVelocity = FromBt(va - vb);
        for (int k : touching) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // The manifold's normal points from body1 toward body0.
            const btVector3 towardA = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            const btVector3 onA = swap ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
            const btVector3 onB = swap ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
            begin.forA.contacts.push_back({FromBt(onB), FromBt(towardA), p.getDistance(), a->collider, b->collider});
            begin.forB.contacts.push_back({FromBt(onA), FromBt(-towardA), p.getDistance(), b->collider, a->collider});
        }
        begins.push_back(std::move(begin));
    }
    w.contactPairs = std::move(contacts);

    // Trigger overlaps: a trigger and a collider of a rigid body or a controller (either side).
    std::map<std::pair<std::uint64_t, std::uint64_t>, Impl::Pair> overlaps;
    auto moves = [](const Body* b) { return b->kind != Kind::Static; };
    for (std::size_t i = 0; i < w.bodies.size(); ++i) {
        Body* t = w.bodies[i].get();
        if (!t->trigger || !t->collider) continue;
        Contacts cb(t->object.get());
        // The contact test does not go through PairFilter, so the layer matrix is checked here.
        // Two static colliders are left out, since at least one side has to be able to move.
        cb.accept = [&](const Body* o) { return o && o->collider && (moves(t) || moves(o)) && w.CollidesWith(t, o); };
        w.world.contactTest(t->object.get(), cb);
        for (auto& [id, hit] : cb.touching) {
            Body* o = w.byId.at(id);
            // Two overlapping triggers find each other twice, once from each side. The ordered key
            // folds both finds into one entry, so each side hears a single enter.
            auto key = t->id < o->id ? std::make_pair(t->id, o->id) : std::make_pair(o->id, t->id);
            overlaps[key] = t->id < o->id ? Impl::Pair{t->collider, o->collider} : Impl::Pair{o->collider, t->collider};
        }
    }
    std::vector<std::pair<Impl::Pair, bool>> exits;  // pair, and whether each side is still in the world
    std::vector<std::pair<std::uint64_t, std::uint64_t>> exitKeys;
    for (auto& [key, pair] : w.triggerPairs)
        if (!overlaps.count(key)) exitKeys.push_back(key);
    std::vector<Impl::Pair> enters;
    for (auto& [key, pair] : overlaps)
        if (!w.triggerPairs.count(key)) enters.push_back(pair);
    struct Exit {
        Impl::Pair pair;
        bool aPresent, bPresent;
    };
    // Filled before triggerPairs is replaced, since it reads the old pairs. Whether a side is
    // still in the world is noted before any handler runs, so a handler that removes a collider
    // does not change who hears of these exits.
    std::vector<Exit> exitList;
    for (auto& key : exitKeys)
        exitList.push_back({w.triggerPairs[key], w.byId.count(key.first) > 0, w.byId.count(key.second) > 0});
    w.triggerPairs = std::move(overlaps);

    // Events last: handlers may add, remove or destroy anything.
    for (auto& e : exitList) {
        // The side that left the world (disabled, deactivated) says nothing; the other hears one exit.
        if (e.aPresent)
            SendTo(e.pair.a, "OnTriggerExit", [&](Behaviour& b) {
                // The other collider may have been destroyed, now or by an earlier handler; then
                // there is nothing to pass and the call is left out.
                if (Collider* o = e.pair.b.Get()) b.OnTriggerExit(*o);
            });
        if (e.bPresent)
            SendTo(e.pair.b, "OnTriggerExit", [&](Behaviour& b) {
                if (Collider* o = e.pair.a.Get()) b.OnTriggerExit(*o);
            });
    }
    for (auto& p : enters) {
        SendTo(p.a, "OnTriggerEnter", [&](Behaviour& b) {
            if (Collider* o = p.b.Get()) b.OnTriggerEnter(*o);
        });
        SendTo(p.b, "OnTriggerEnter", [&](Behaviour& b) {
            if (Collider* o = p.a.Get()) b.OnTriggerEnter(*o);
        });
    }
    for (auto& begin : begins) {
        SendTo(begin.pair.a, "OnCollisionEnter", [&](Behaviour& b) {
            // An earlier handler in this step may have destroyed the other collider, in which case
            // the event is dropped.
            if (begin.pair.b) b.OnCollisionEnter(begin.forA);
        });
        SendTo(begin.pair.b, "OnCollisionEnter", [&](Behaviour& b) {
            if (begin.pair.a) b.OnCollisionEnter(begin.forB);
        });
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           std::int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    hit = RaycastHit{};
    const Vector3 dir = Normalized(direction);
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (dir == Vector3(0) || !(maxDistance > 0)) return false;
    impl_->Sync(false);
    btVector3 mn, mx;
    // Read after Sync, so the bounds include colliders that have just moved.
    impl_->broadphase.getBroadphaseAabb(mn, mx);
    const btVector3 from = ToBt(origin);
    float exit = RayExit(from, ToBt(dir), mn - btVector3(1, 1, 1), mx + btVector3(1, 1, 1));
    if (exit < 0) return false;
    // Ending the ray where it leaves the padded bounds turns an infinite distance into a finite
    // segment. With bounds from -10 to 10 and the origin in the middle, a ray along x leaves at
    // 11, so length is 11; a hit fraction of 0.5 then means a distance of 5.5.
    const float length = std::min({maxDistance, exit, kMaxRay});
    const btVector3 to = from + ToBt(dir) * length;
    ClosestRay cb(layerMask, QueryHitsTriggers(queryTriggers), from);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hitObject) return false;
    const Body* b = BodyOf(cb.hitObject);
    hit.collider = b->collider;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = Normalized(FromBt(cb.normal));
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 std::int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    std::vector<RaycastHit> out;
    const Vector3 dir = Normalized(direction);
    if (dir == Vector3(0) || !(maxDistance > 0)) return out;
    impl_->Sync(false);
    btVector3 mn, mx;
    impl_->broadphase.getBroadphaseAabb(mn, mx);
    const btVector3 from = ToBt(origin);
    float exit = RayExit(from, ToBt(dir), mn - btVector3(1, 1, 1), mx + btVector3(1, 1, 1));
    if (exit < 0) return out;
    const float length = std::min({maxDistance, exit, kMaxRay});
    AllRays cb(layerMask, QueryHitsTriggers(queryTriggers), from);
    impl_->world.rayTest(from, from + ToBt(dir) * length, cb);
    // The map is walked by id, and ids grow in the order colliders were added. The stable sort
    // keeps that order for hits at equal distance.
    for (auto& [id, entry] : cb.nearest) {
        RaycastHit h;
        h.collider = BodyOf(entry.first)->collider;
        h.distance = entry.second.fraction * length;
        h.point = origin + dir * h.distance;
        h.normal = Normalized(FromBt(entry.second.normal));
        out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, std::int32_t layerMask, QueryTriggerInteraction queryTriggers) {
    hit = RaycastHit{};
    const Vector3 dir = Normalized(direction);
    if (dir == Vector3(0) || !(maxDistance > 0) || !(radius > 0)) return false;
    impl_->Sync(false);
    btVector3 mn, mx;
    impl_->broadphase.getBroadphaseAabb(mn, mx);
    // The swept sphere can touch a body while its centre is still a radius outside the bounds, so
    // the box is widened by the radius as well.
    const btVector3 pad(radius + 1, radius + 1, radius + 1);
    float exit = RayExit(ToBt(origin), ToBt(dir), mn - pad, mx + pad);
    if (exit < 0) return false;
    const float length = std::min({maxDistance, exit, kMaxRay});
    btSphereShape sphere(radius);
    ClosestSweep cb;
    const bool triggers = QueryHitsTriggers(queryTriggers);
    cb.accept = [&](const Body* b) { return Selectable(b, layerMask, triggers); };
    cb.skipStartOverlap = true;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin)),
        to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hitObject) return false;
    hit.collider = BodyOf(cb.hitObject)->collider;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(cb.point);
    hit.normal = Normalized(FromBt(cb.normal));
    // Turned if necessary so that the reported normal faces against the cast.
    if (glm::dot(hit.normal, dir) > 0) hit.normal = -hit.normal;
    return true;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::int32_t layerMask,
                                                       QueryTriggerInteraction queryTriggers) {
    std::vector<Ref<Collider>> out;
    if (!(radius >= 0)) return out;
    impl_->Sync(false);
    // The probe needs some extent, so a radius of 0 is tested as a sphere of 1e-4. Negative and
    // NaN radii have already returned an empty list.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; contactTest only needs its shape and pose. Contacts
    // compares against it by address to tell the two sides apart.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    Contacts cb(&probe);
    const bool triggers = QueryHitsTriggers(queryTriggers);
    cb.accept = [&](const Body* b) { return Selectable(b, layerMask, triggers); };
    impl_->world.contactTest(&probe, cb);
    // Containment counts as overlap: the contact test reports it too, as a penetration.
    std::vector<const Body*> found;
    for (auto& [id, hit] : cb.touching) found.push_back(impl_->byId.at(id));
    for (auto& b : impl_->bodies)
        if (std::find(found.begin(), found.end(), b.get()) != found.end()) out.push_back(b->collider);
    return out;
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) const {
    Bounds out;
    const Body* b = impl_->Find(collider);
    if (!b || !b->object) return out;
    // Sync may rebuild the shape and object, so they are read only afterwards. The Body itself
    // stays in place while its collider lives, which keeps b valid. A collider outside the world
    // gets a default Bounds.
    impl_->Sync(false);
    btVector3 mn, mx;
    b->shape->getAabb(b->object->getWorldTransform(), mn, mx);
    out.SetMinMax(FromBt(mn), FromBt(mx));
    return out;
}

bool PhysicsWorld::SweepShape(const Collider& self, const Vector3& fromCenter, const Vector3& toCenter, SweepHit& hit) {
    hit = SweepHit{};
    Body* me = impl_->Find(self);
    // Bullet can sweep convex shapes only, so a mesh collider reports no hit.
    if (!me || !me->shape->isConvex()) return false;
    impl_->Sync(false);
    ClosestSweep cb;
    cb.accept = [&](const Body* b) { return b && b != me && !b->trigger && b->collider && impl_->CollidesWith(me, b); };
    // Both points are world positions of the shape's middle, not of the transform. Setting the
    // motion makes the callback pass over surfaces that the move slides along or leaves, so a
    // shape in contact can get away from them.
    cb.motion = ToBt(toCenter - fromCenter);
    const btQuaternion rot = me->object->getWorldTransform().getRotation();
    btTransform from(rot, ToBt(fromCenter)), to(rot, ToBt(toCenter));
    impl_->world.convexSweepTest(static_cast<btConvexShape*>(me->shape.get()), from, to, cb);
    if (!cb.hitObject) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.point = FromBt(cb.point);
    hit.normal = Normalized(FromBt(cb.normal));
    if (glm::dot(hit.normal, toCenter - fromCenter) > 0) hit.normal = -hit.normal;
    hit.collider = BodyOf(cb.hitObject)->collider;
    return true;
}

Vector3 PhysicsWorld::Penetration(const Collider& self, const Vector3& center) {
    Body* me = impl_->Find(self);
    if (!me) return Vector3(0);
    impl_->Sync(false);
    const btTransform saved = me->object->getWorldTransform();
    // contactTest reads the pose from the object, so the object is put at the tested place for the
    // length of the call and then set back. The transform and the broadphase box are not touched.
    me->object->setWorldTransform(btTransform(saved.getRotation(), ToBt(center)));
    Contacts cb(me->object.get());
    cb.accept = [&](const Body* b) { return b && b != me && !b->trigger && b->collider && impl_->CollidesWith(me, b); };
    impl_->world.contactTest(me->object.get(), cb);
    me->object->setWorldTransform(saved);
    Vector3 deepest(0);
    float depth = 0;
    // Only the deepest overlap is answered: with bodies 0.1 and 0.3 deep, the result is the 0.3
    // push alone, and moving by it may leave the other overlap. A zero vector means no overlap or
    // no body.
    for (auto& [id, entry] : cb.touching)
        if (entry.second > depth) {
            depth = entry.second;
            deepest = FromBt(entry.first) * depth;
        }
    return deepest;
}

void PhysicsWorld::MoveBody(const Collider& self) {
    Body* b = impl_->Find(self);
    if (!b) return;
    const Collider& c = self;
    if (c.transform().lossyScale() != b->scale) {
        impl_->Recreate(*b);
        return;
    }
    // Recording the version spares the next Sync from copying the same pose again. The box is
    // refreshed at once, so queries before the next step find the body at its new place.
    b->version = c.transform().version();
    b->object->setWorldTransform(impl_->PoseOf(*b, c));
    impl_->world.updateSingleAabb(b->object.get());
}

bool PhysicsWorld::ReadBody(const Rigidbody& rb, Vector3* velocity, Vector3* angularVelocity, Vector3* position) const {
    // False tells the caller that Bullet holds no motion for this rigid body: it has no carrier in
    // the world or is kinematic. The outputs are then left as they were, and any of them may be
    // null.
    Body* b = impl_->RigidOf(rb);
    if (!b || b->kind != Kind::Dynamic) return false;
    if (velocity) *velocity = FromBt(b->rigid()->getLinearVelocity());
    if (angularVelocity) *angularVelocity = FromBt(b->rigid()->getAngularVelocity());
    if (position) *position = FromBt(b->object->getWorldTransform().getOrigin());
    return true;
}

void PhysicsWorld::WriteVelocity(const Rigidbody& rb, const Vector3* velocity, const Vector3* angularVelocity) {
    Body* b = impl_->RigidOf(rb);
    if (!b || b->kind != Kind::Dynamic) return;
    if (velocity) b->rigid()->setLinearVelocity(ToBt(*velocity));
    if (angularVelocity) b->rigid()->setAngularVelocity(ToBt(*angularVelocity));
    // A sleeping body would not act on its new velocity, so it is woken.
    b->rigid()->activate(true);
}

void PhysicsWorld::ApplyForce(const Rigidbody& rb, const Vector3& f, ForceMode mode, bool torque) {
    Body* b = impl_->RigidOf(rb);
    if (!b || b->kind != Kind::Dynamic) return;
    btRigidBody& body = *b->rigid();
    const float mass = std::max(1e-4f, rb.mass());
    const float dt = runtime().time().fixedDeltaTime;
    // Forces act over one fixed step; impulses at once.
    btVector3 impulse = ToBt(f);
    // The input is turned into an impulse. For a force of 10, mass 2 and a step of 0.02, Force
    // gives 0.2 and a speed change of 0.1, Acceleration 0.4 and 0.2, Impulse 10 and 5,
    // VelocityChange 20 and 10.
    switch (mode) {
        case ForceMode::Force: impulse *= dt; break;
        case ForceMode::Acceleration: impulse *= dt * mass; break;
        case ForceMode::Impulse: break;
        case ForceMode::VelocityChange: impulse *= mass; break;
    }
    if (torque) {
        // Torque normally goes through the inverse inertia. In the two modes that ignore mass, the
        // factor multiplied in above is divided out again, so the spin changes by the plain input,
        // times dt for Acceleration.
        btVector3 dw = body.getInvInertiaTensorWorld() * impulse;
        if (mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration) dw = impulse / mass;
        body.setAngularVelocity(body.getAngularVelocity() + dw);
    } else {
        body.applyCentralImpulse(impulse);
    }
    body.activate(true);
}

// A kinematic body, or a rigid body without a carrier in the world, is never reported as sleeping.
bool PhysicsWorld::Sleeping(const Rigidbody& rb) const {
    Body* b = impl_->RigidOf(rb);
    return b && b->kind == Kind::Dynamic && !b->rigid()->isActive();
}

void PhysicsWorld::WakeUp(const Rigidbody& rb) {
    if (Body* b = impl_->RigidOf(rb)) b->rigid()->activate(true);
}

// Mass, damping and gravity use are given to Bullet when the object is built, so a change means a
// rebuild; the velocity survives it by way of the Rigidbody. Recreate also chooses the kind again,
// which covers a switch between kinematic and dynamic.
void PhysicsWorld::RigidbodySettingsChanged(const Rigidbody& rb) {
    if (Body* b = impl_->RigidOf(rb)) {
        impl_->Recreate(*b);
        return;
    }
    // Kinematic to dynamic and back changes which kind of object the collider needs.
    impl_->RefreshObject(rb.gameObject());
}

}  // namespace engine
