#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/core/ObjectFloat.h"
#include "game/core/ObjectTimer.h"
#include "game/core/PlayerState.h"

namespace game {

/// Moves the player's capsule. Each frame it picks, first match wins, sliding
/// (over a surface tagged "slide"), crawling (inside a crawl area) or walking,
/// and sums three velocities, one per way of moving, into one displacement.
/// Walking follows the movement stick; crawling goes forward while the stick is
/// pushed forward, scaled by a pull of the space button.
class PlayerMovement : public engine::Behaviour {
    ENGINE_TYPE(PlayerMovement)
public:
    enum class MoveState : std::int32_t {
        walking = 0,
        sliding = 1,
        crawling = 2,
    };

    // Read by the camera, the crawl meter, sounds and footsteps.
    const engine::Vector3& slideVelocity() const { return slideVelocity_; }
    const engine::Vector3& crawlVelocity() const { return crawlVelocity_; }
    /// Position along the pull curve. [0, 1]
    float crawlCurveValue() const { return crawlCurveValue_; }
    /// From a press of the space button until its release.
    bool isPulling() const { return isPulling_; }
    MoveState currentState() const { return currentState_; }

    float gravity = 10;      ///< Falling speed while not grounded (a speed, not an acceleration), units/s. [>= 0]
    float maxMoveSpeed = 4;  ///< Top walking speed, units/s. [>= 0]
    float moveSpeed = 0.5f;  ///< Walking acceleration per pixel of stick deflection, units/s² per pixel. [>= 0]
    float stopSpeed = 20;    ///< Walking deceleration with the stick released, units/s². [>= 0]
    float stoppedMagnitude = 0.1f;  ///< Slide speed below which sliding snaps to a stop, units/s. [>= 0]
    float slideCheckDist = 0.5f;    ///< Length of the slide probe beyond half the capsule's height, units. [>= 0]
    /// Shared top slide speed (its Value, units/s); reset to its default when the player starts.
    std::shared_ptr<ObjectFloat> maxSlideSpeed;
    float slideSpeed = 20;  ///< Slide acceleration down a vertical face; × sine of the slope, units/s². [>= 0]
    /// Deceleration of the slide velocity off a slide, and fade rate of the walking
    /// and crawl velocities when their mode is not the current one, units/s². [>= 0]
    float slideStopSpeed = 5;
    engine::LayerMask slideMask = engine::Physics::DefaultRaycastLayers;  ///< Layers the slide probe hits.
    float crawlSpeed = 1.5f;                                              ///< Forward crawl speed, units/s. [>= 0]
    float crawlStopSpeed = 5;  ///< Crawl deceleration with the stick centred, units/s². [>= 0]
    float pullMultiplier = 2;  ///< Peak factor of a pull, times the pull curve. [>= 0]
    /// Shared cooldown restarted by every pull and advanced here until it ends.
    std::shared_ptr<ObjectTimer> crawlCooldown;
    /// Shape of a pull, sampled at crawlCurveValue in [0, 1].
    engine::AnimationCurve crawlCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    float curveDuration = 1;  ///< Seconds a pull's curve position takes from 0 to 1. [>= 0]
    /// Shared player state; LockedPosition freezes all movement.
    std::shared_ptr<PlayerState> state;
    /// The capsule on this object, taken on start.
    engine::Ref<engine::CharacterController> controller;

    const engine::Vector3& walkVelocity() const { return walkVelocity_; }
    /// The walking cap of this frame, units/s.
    float currMaxMoveSpeed() const { return currMaxMoveSpeed_; }
    /// This frame's slide probe found a surface tagged "slide".
    bool isOverSlide() const { return isOverSlide_; }
    /// The running pull tween (dead when none runs).
    engine::TweenHandle crawlTween() const { return crawlTween_; }
    /// Inside a crawl area; set by ToggleCrawlState or directly by the crawl-area trigger.
    bool inCrawlArea = false;

    bool IsState(MoveState s) const { return currentState_ == s; }
    void ToggleCrawlState(bool val) { inCrawlArea = val; }
    /// A press of the space button: restarts the cooldown and starts a pull.
    void DownBtn();
    /// A release of the space button: the pull stops where it is.
    void UpBtn();

    void Start() override;
    void Update() override;

private:
    bool SlideCheck(engine::RaycastHit& hit) const;
    engine::Vector3 SlideAcceleration(const engine::RaycastHit& hit) const;
    engine::Vector3 SlideTaper();
    engine::Vector3 WalkAcceleration(const engine::Vector2& input, float dt);
    void CrawlVelocity(const engine::Vector2& input, float dt);
    /// Whether the frame can run; names what is missing in the log once.
    bool Ready();

    engine::Vector3 slideVelocity_{0};
    engine::Vector3 crawlVelocity_{0};
    float crawlCurveValue_ = 0;
    bool isPulling_ = false;
    MoveState currentState_ = MoveState::walking;
    engine::Vector3 walkVelocity_{0};
    float currMaxMoveSpeed_ = 0;
    bool isOverSlide_ = false;
    engine::TweenHandle crawlTween_;
    engine::LogOnce missing_;
};

}  // namespace game
