#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;

// The world capsule's centre offset from the object's position.
Vector3 CenterOffset(const Transform& t, const Vector3& center) { return t.rotation() * (center * t.lossyScale()); }

bool Walkable(const Vector3& n, float slopeLimit) {
    return n.y >= std::cos(Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-5f;
}

}  // namespace

void CharacterController::height(float value) {
    const auto wanted = std::max(0.0f, value);
    if (height_ == wanted) return;  // the same shape: nothing to rebuild
    height_ = wanted;
    ShapeChanged();
}

void CharacterController::radius(float value) {
    const auto wanted = std::max(1e-3f, value);
    if (radius_ == wanted) return;  // the same shape: nothing to rebuild
    radius_ = wanted;
    ShapeChanged();
}

void CharacterController::center(const Vector3& value) {
    if (center_ == value) return;  // the same shape: nothing to rebuild
    center_ = value;
    ShapeChanged();
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = 1;
    s.upright = true;
    return s;
}

namespace {

struct Sweeper {
    PhysicsWorld& world;
    const CharacterController& self;
    float skin;

    // Moves from a centre toward a target, stopping skinWidth short of the first
    // solid; returns the reached centre and fills the hit when there was one.
    // The sweep reaches further than the motion, so a surface just past the end still holds it off.
    Vector3 To(const Vector3& from, const Vector3& to, SweepHit& hit, bool& blocked) const {
        const Vector3 motion = to - from;
        const float len = Magnitude(motion);
        blocked = false;
        if (len < kTiny) return from;
        const Vector3 dir = motion / len;
        const float reach = len + skin * 1.5f;
        if (!world.SweepShape(self, from, from + dir * reach, hit)) return to;
        // Back off along the motion so that the gap across the surface is skin.
        const float cosine = std::max(0.1f, -glm::dot(dir, hit.normal));
        const float travel = Clamp(hit.fraction * reach - skin / cosine, 0.0f, len);
        if (travel >= len) return to;
        blocked = true;
        return from + dir * travel;
    }
};

}  // namespace

// On an edge the capsule's contact normal leans over though the face it stands
// on is level: probe that face, just past the edge, straight down.
bool CharacterController::SurfaceWalkable(const SweepHit& hit, const Vector3& capsuleCenter) const {
    Vector3 out(hit.point.x - capsuleCenter.x, 0, hit.point.z - capsuleCenter.z);
    out = SqrMagnitude(out) > kTiny ? Normalized(out) * 0.01f : Vector3(0);
    RaycastHit below;
    if (!Physics::Raycast(hit.point + out + kVectorUp * 0.05f, kVectorDown, below, 0.1f,
                          Physics::GetLayerCollisionMask(gameObject().layer()), QueryTriggerInteraction::Ignore))
        return false;
    return below.collider == hit.collider && Walkable(below.normal, slopeLimit);
}

Vector3 CharacterController::SlidePass(Vector3 position, Vector3 motion, float wallAbove, CollisionFlags& flags,
                                       bool& hitAnything) {
    PhysicsWorld& world = *PhysicsWorld::Active();
    Sweeper sweep{world, *this, skinWidth};
    Vector3 planes[kSlideIterations];
    int planeCount = 0;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = Magnitude(motion);
        if (len < kTiny) break;
        SweepHit hit;
        bool blocked = false;
        const Vector3 reached = sweep.To(position, position + motion, hit, blocked);
        if (!blocked) {
            position = reached;
            break;
        }
        hitAnything = true;
        Vector3 n = hit.normal;
        if (n.y < -0.1f) {
            flags = flags | CollisionFlags::Above;
        } else if (!Walkable(n, slopeLimit) || hit.point.y > wallAbove) {
            // Too steep to climb, or touched higher than a step: it blocks like an upright wall.
            flags = flags | CollisionFlags::Sides;
            Vector3 flat(n.x, 0, n.z);
            if (SqrMagnitude(flat) > kTiny) n = Normalized(flat);
        }
        const float done = Magnitude(reached - position);
        position = reached;
        Vector3 rest = motion * std::max(0.0f, 1 - done / len);
        rest -= glm::dot(rest, n) * n;
        // In a corner, slide along the crease of the two planes, or stop.
        for (int p = 0; p < planeCount; ++p) {
            if (glm::dot(rest, planes[p]) >= -kTiny) continue;
            Vector3 crease = glm::cross(planes[p], n);
            rest = SqrMagnitude(crease) > 1e-8f ? Normalized(crease) * glm::dot(rest, Normalized(crease)) : Vector3(0);
        }
        planes[planeCount++] = n;
        motion = rest;
    }
    return position;
}

CollisionFlags CharacterController::Move(const Vector3& displacement) {
    PhysicsWorld* world = PhysicsWorld::Active();
    if (!world || !inWorld()) {
        Log::Error("CharacterController.Move called on inactive controller '" + name() + "'");
        return CollisionFlags::None;
    }
    const float dt = Time::deltaTime();
    Transform& t = transform();
    const Vector3 startPosition = t.position();
    if (Magnitude(displacement) < minMoveDistance) {
        velocity_ = Vector3(0);
        return flags_ = CollisionFlags::None;
    }
    const Vector3 offset = CenterOffset(t, center_);
    const Vector3 start = startPosition + offset;
    const float skin = std::max(1e-4f, skinWidth);
    Sweeper sweep{*world, *this, skin};

    // Out of anything the capsule was put into (it grew, or something moved onto it).
    Vector3 origin = start;
    bool recovered = false;
    for (int i = 0; i < 4; ++i) {
        const Vector3 push = world->Penetration(*this, origin);
        if (SqrMagnitude(push) < 1e-10f) break;
        origin += push + Normalized(push) * 1e-3f;
        recovered = true;
    }

    const Vector3 horizontal(displacement.x, 0, displacement.z);
    const float halfHeight = std::max(radius_ * std::max(std::abs(t.lossyScale().x), std::abs(t.lossyScale().z)),
                                      0.5f * height_ * std::abs(t.lossyScale().y));
    const float foot = origin.y - halfHeight;
    const float rise = std::max(0.0f, displacement.y);
    const float fall = std::max(0.0f, -displacement.y);

    struct Result {
        Vector3 center;
        CollisionFlags flags = CollisionFlags::None;
        bool hitAnything = false;
        bool groundWalkable = true;
        float stepped = 0;
    };
    // Up by the step (and any rise), across with slides, then down by the step (and any fall).
    auto attempt = [&](bool allowStep) {
        Result r;
        Vector3 pos = origin;
        const float step =
            allowStep && grounded_ && SqrMagnitude(horizontal) > kTiny ? std::max(0.0f, stepOffset) : 0.0f;
        SweepHit hit;
        bool blocked = false;
        if (step + rise > 0) {
            const Vector3 reached = sweep.To(pos, pos + kVectorUp * (step + rise), hit, blocked);
            const float climbed = reached.y - pos.y;
            if (blocked) {
                r.hitAnything = true;
                if (climbed < rise) r.flags = r.flags | CollisionFlags::Above;
            }
            r.stepped = std::max(0.0f, climbed - rise);
            pos = reached;
        }
        pos = SlidePass(pos, horizontal, foot + std::max(0.0f, stepOffset) + 1e-3f, r.flags, r.hitAnything);
        const float down = std::max(r.stepped + fall, 1e-5f);  // always probe, to see ground within the skin
        // Ground within the skin counts as touched, even when the whole way down was free.
        hit = SweepHit{};
        const Vector3 reached = sweep.To(pos, pos - kVectorUp * down, hit, blocked);
        if (hit.collider.WasSet() && hit.normal.y > 1e-3f) {
            r.flags = r.flags | CollisionFlags::Below;
            r.groundWalkable = Walkable(hit.normal, slopeLimit) || SurfaceWalkable(hit, reached);
            // A rounded bottom can settle on the edge of a step taller than stepOffset.
            if (r.stepped > 0 && hit.point.y > foot + std::max(0.0f, stepOffset) + 1e-3f) r.groundWalkable = false;
        }
        if (blocked) r.hitAnything = true;
        pos = reached;
        r.center = pos;
        return r;
    };

    Result result = attempt(true);
    // A step may not carry the capsule up onto ground too steep to stand on.
    if (result.stepped > 0 && !result.groundWalkable && result.center.y > origin.y + 1e-4f) result = attempt(false);

    if (!result.hitAnything && !recovered) t.position(startPosition + displacement);
    else t.position(result.center - offset);
    world->MoveBody(*this);

    flags_ = result.flags;
    grounded_ = Any(flags_ & CollisionFlags::Below);
    velocity_ = dt > 0 ? (t.position() - startPosition) / dt : Vector3(0);
    return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
    Move(Vector3(speed.x * dt, (fallSpeed_ + Physics::gravity().y * dt) * dt, speed.z * dt));
    return grounded_;
}

ENGINE_FIELDS(CharacterController) {
    f.Field("skinWidth", &T::skinWidth);
    f.Field("stepOffset", &T::stepOffset);
    f.Field("slopeLimit", &T::slopeLimit);
    f.Field("minMoveDistance", &T::minMoveDistance);
    f.Property("height", &T::height, &T::height).Unit("units").Min(0);
    f.Property("radius", &T::radius, &T::radius).Unit("units").Min(0);
    f.Property("center", &T::center, &T::center).Unit("units");
}

}  // namespace engine
