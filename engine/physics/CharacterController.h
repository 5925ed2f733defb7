#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

struct SweepHit;

/// Which sides a Move touched, as bits.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

/// An upright capsule moved by Move(displacement) with collide-and-slide on
/// Bullet convex sweeps: it climbs steps up to stepOffset and slopes up to
/// slopeLimit, slides along walls and keeps skinWidth away from what it
/// touches. It enters triggers and blocks rigid bodies, but dynamics never push it.
class CharacterController : public Collider {
    ENGINE_TYPE(CharacterController)
public:
    /// Moves by the displacement (world units), stopping and sliding at colliders;
    /// with nothing in the way it moves by exactly the displacement.
    CollisionFlags Move(const Vector3& displacement);
    /// Move by speed x deltaTime, after gravity pulls it down to the ground; ignores speed.y.
    bool SimpleMove(const Vector3& speed);

    /// True when the last Move touched ground below.
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Actual movement of the last Move divided by the frame's delta time, units per second.
    const Vector3& velocity() const { return velocity_; }

    /// Capsule length with both caps, local units; changes apply at once. [>= 0]
    float height() const { return height_; }
    void height(float value);
    /// Local units; changes apply at once. [> 0]
    float radius() const { return radius_; }
    void radius(float value);
    /// Capsule centre relative to the object's origin, local units.
    const Vector3& center() const { return center_; }
    void center(const Vector3& value);
    /// Gap kept between the capsule and what it touches, world units. [> 0, small: 0.01-0.1]
    float skinWidth = 0.08f;
    /// Tallest step climbed without jumping, world units. [>= 0]
    float stepOffset = 0.3f;
    /// Steepest slope walked up, degrees from level. [0, 90]
    float slopeLimit = 45;
    /// Movements shorter than this are skipped, world units. [>= 0]
    float minMoveDistance = 0;

    ColliderShape Shape() const override;

private:
    bool SurfaceWalkable(const SweepHit& hit, const Vector3& capsuleCenter) const;
    /// Collide-and-slide across; contacts above wallAbove (world Y) count as walls.
    Vector3 SlidePass(Vector3 position, Vector3 motion, float wallAbove, CollisionFlags& flags, bool& hitAnything);
    float radius_ = 0.5f;
    float height_ = 2;
    Vector3 center_{0};
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0};
    float fallSpeed_ = 0;  // SimpleMove's falling speed
};

}  // namespace engine
