/*
 * Turns stick, button and ground into one capsule move per frame. Update first picks the mode,
 * then lets that mode drive its own velocity while the other two die down, and finally caps the
 * walk and slide velocities and moves by the sum of all three, so a change of mode blends instead
 * of jumping. The button handlers run outside Update and share the pull state with it: they set
 * the flag and run the tween whose value scales the crawl.
 */
#include "game/player/PlayerMovement.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/input/JoyUI.h"
#include "game/input/Joystick.h"
#include "game/input/OnDrag.h"

namespace game {

ENGINE_MESSAGES(PlayerMovement) {
    m.Op("ToggleCrawlState", &PlayerMovement::ToggleCrawlState)
        .Op("DownBtn", &PlayerMovement::DownBtn)
        .Op("UpBtn", &PlayerMovement::UpBtn);
}

namespace {
// Straight toward zero by at most d, never past it.
engine::Vector3 Fade(const engine::Vector3& v, float d) { return engine::MoveTowards(v, engine::Vector3(0), d); }

// Keeps the direction: (3, 0, 4) has length 5, so a cap of 4 scales it by 0.8 to (2.4, 0, 3.2). A
// zero vector is not above a cap of 0 or more, so it never reaches the division.
engine::Vector3 CapLength(const engine::Vector3& v, float cap) {
    const float length = engine::Magnitude(v);
    return length > cap ? v * (cap / length) : v;
}
}  // namespace

void PlayerMovement::Start() {
    controller = gameObject().GetComponent<engine::CharacterController>();
    // The value is shared and may have been changed elsewhere, so a new player starts from its
    // default.
    if (maxSlideSpeed) maxSlideSpeed->ResetState();
    currMaxMoveSpeed_ = maxMoveSpeed;
    // The last player to start is the only listener; the handlers are bound to
    // this component, so a destroyed player is dropped, never called.
    OnDrag::OnDownBtn->Clear();
    OnDrag::OnUpBtn->Clear();
    OnDrag::OnDownBtn->Add(this, &PlayerMovement::DownBtn);
    OnDrag::OnUpBtn->Add(this, &PlayerMovement::UpBtn);
}

// Update dereferences these four without testing them again, so a new required link belongs in
// this list. All are tested before the message is built, so it names every one that is missing.
bool PlayerMovement::Ready() {
    std::string missing;
    auto need = [&](bool present, const char* what) {
        if (present) return;
        missing += missing.empty() ? what : std::string(", ") + what;
    };
    need(state != nullptr, "state");
    need(maxSlideSpeed != nullptr, "maxSlideSpeed");
    need(crawlCooldown != nullptr, "crawlCooldown");
    need(controller.IsAlive(), "controller (a CharacterController on its object)");
    if (missing.empty()) {
        missing_.Clear();
        return true;
    }
    missing_.SayKeyed(*this, "missing", "missing " + missing + "; it does not move");
    return false;
}

void PlayerMovement::Update() {
    if (!Ready()) return;
    if (state->LockedPosition()) return;  // frozen: state, velocities and cooldown hold

    const float dt = engine::Time::deltaTime();
    const engine::Vector2 input = Joystick::deltapos.get();
    currMaxMoveSpeed_ = maxMoveSpeed;

    engine::RaycastHit hit;
    // The hit is used only when this returns true; otherwise it may hold nothing useful.
    isOverSlide_ = SlideCheck(hit);

    engine::Vector3 walkSum(0), slideSum(0);
    JoyUI* panel = JoyUI::Instance();
    // The slide comes first, so a slide inside a crawl area still slides.
    if (isOverSlide_) {
        walkVelocity_ = Fade(walkVelocity_, slideStopSpeed * dt);
        crawlVelocity_ = Fade(crawlVelocity_, slideStopSpeed * dt);
        currentState_ = MoveState::sliding;
        if (panel) panel->SpaceGO(false);
        slideSum += SlideAcceleration(hit);
    } else if (inCrawlArea) {
        walkVelocity_ = Fade(walkVelocity_, slideStopSpeed * dt);
        slideSum += SlideTaper();
        currentState_ = MoveState::crawling;
        if (panel) panel->SpaceGO(true);
        CrawlVelocity(input, dt);
    } else {
        crawlVelocity_ = Fade(crawlVelocity_, slideStopSpeed * dt);
        slideSum += SlideTaper();
        // PlayerFootsteps reads this state through IsState, so steps are tied to this branch.
        currentState_ = MoveState::walking;
        if (panel) panel->SpaceGO(false);
        walkSum += WalkAcceleration(input, dt);
    }

    Timer& cooldown = crawlCooldown->timer;
    // Advanced in all three modes, and no longer once the duration is reached.
    if (cooldown.CurrentDuration() < cooldown.Duration()) cooldown.UpdateTimer(dt);

    // The sums are accelerations, so dt turns them into a change of speed here, and the later dt
    // turns speed into distance. The crawl velocity is set directly and has no cap.
    slideVelocity_ = CapLength(slideVelocity_ + slideSum * dt, maxSlideSpeed->Value());
    walkVelocity_ = CapLength(walkVelocity_ + walkSum * dt, currMaxMoveSpeed_);

    engine::Vector3 total = walkVelocity_ + slideVelocity_ + crawlVelocity_;
    // Airborne the player drops at a constant speed; no fall speed builds up.
    if (!controller->isGrounded()) total.y = -gravity;
    controller->Move(total * dt);
}

bool PlayerMovement::SlideCheck(engine::RaycastHit& hit) const {
    // A capsule 2 units high with slideCheckDist 0.5 gives a ray of 1.5. Only the surface the ray
    // reports is checked for the tag.
    const float length = slideCheckDist + 0.5f * controller->height();
    if (!engine::Physics::Raycast(transform().position(), engine::kVectorDown, hit, length, slideMask)) return false;
    engine::Collider* collider = hit.collider.Get();
    return collider && collider->CompareTag("slide");
}

engine::Vector3 PlayerMovement::SlideAcceleration(const engine::RaycastHit& hit) const {
    // Steepest descent along the surface, of length sin(slope).
    const engine::Vector3& n = hit.normal;
    // On a 30 degree slope the normal (0.5, 0.87, 0) gives about (0.43, -0.25, 0), of length 0.5;
    // with slideSpeed 20 that is 10 units/s² downhill. Level ground gives zero.
    return glm::cross(n, glm::cross(n, engine::kVectorUp)) * slideSpeed;
}

engine::Vector3 PlayerMovement::SlideTaper() {
    const float speed = engine::Magnitude(slideVelocity_);
    // A resting slide has no direction to normalise, so it leaves before that step.
    if (!(speed > 0)) return engine::Vector3(0);
    const engine::Vector3 deceleration = -engine::Normalized(slideVelocity_) * slideStopSpeed;
    // A fixed deceleration would not land exactly on zero, so the last bit is cut off. With the
    // defaults and 0.02 s frames, 0.15 drops to 0.05, and the next call zeroes it.
    if (speed < stoppedMagnitude) {
        slideVelocity_ = engine::Vector3(0);
        return engine::Vector3(0);
    }
    return deceleration;
}

engine::Vector3 PlayerMovement::WalkAcceleration(const engine::Vector2& input, float dt) {
    if (input.x == 0 && input.y == 0) {
        // Fades the member directly and returns no push, because Fade stops at zero where an
        // opposing acceleration could overshoot.
        walkVelocity_ = Fade(walkVelocity_, stopSpeed * dt);
        return engine::Vector3(0);
    }
    // Not normalised: the push grows with the deflection; the cap bounds the speed.
    return transform().rotation() * engine::Vector3(input.x, 0, input.y) * moveSpeed;
}

void PlayerMovement::CrawlVelocity(const engine::Vector2& input, float dt) {
    if (input.y > 0) {
        engine::Log::Info("currInput.y > 0f");
        // With the default curve, halfway through a pull the factor is 2 × 1 and the speed 3
        // units/s. At both ends the curve is 0, so the crawl stands still there until release
        // brings the factor back to 1.
        const float m = isPulling_ ? pullMultiplier * crawlCurve.Evaluate(crawlCurveValue_) : 1.0f;
        crawlVelocity_ = transform().forward() * crawlSpeed * m;
    } else if (input.y == 0) {
        crawlVelocity_ = Fade(crawlVelocity_, crawlStopSpeed * dt);
    }
    // Pulled back: the crawl keeps its last velocity.
}

void PlayerMovement::DownBtn() {
    if (crawlCooldown) {
        Timer& cooldown = crawlCooldown->timer;
        // The cooldown decides only whether this line is logged; the pull starts either way.
        if (cooldown.CurrentDuration() >= cooldown.Duration()) engine::Log::Info("Crawl pull: the cooldown had ended");
        cooldown.CurrentDuration(0);
    } else {
        engine::Log::Error("PlayerMovement on '" + name() + "': missing crawlCooldown; the pull has no cooldown");
    }
    // Must precede the tween, which reads its start value through the getter; otherwise a pull
    // would go on from where the last one stopped.
    crawlCurveValue_ = 0;
    isPulling_ = true;
    // A second press before a release (two fingers) must not leave the first pull writing the value.
    crawlTween_.Kill(false);
    crawlTween_ = engine::Tween::To([this] { return crawlCurveValue_; }, [this](float v) { crawlCurveValue_ = v; },
                                    1.0f, curveDuration)
                      .SetTarget(*this);
}

void PlayerMovement::UpBtn() {
    crawlTween_.Kill(false);
    isPulling_ = false;
}

ENGINE_FIELDS(PlayerMovement) {
    f.Field("gravity", &T::gravity).Unit("units").Min(0);
    f.Field("maxMoveSpeed", &T::maxMoveSpeed).Unit("units").Min(0);
    f.Field("moveSpeed", &T::moveSpeed).Unit("units").Min(0);
    f.Field("stopSpeed", &T::stopSpeed).Unit("units").Min(0);
    f.Field("stoppedMagnitude", &T::stoppedMagnitude).Unit("units").Min(0);
    f.Field("slideCheckDist", &T::slideCheckDist).Unit("units").Min(0);
    f.Field("maxSlideSpeed", &T::maxSlideSpeed);
    f.Field("slideSpeed", &T::slideSpeed).Unit("units").Min(0);
    f.Field("slideStopSpeed", &T::slideStopSpeed);
    f.Field("slideMask", &T::slideMask);
    f.Field("crawlSpeed", &T::crawlSpeed).Unit("units").Min(0);
    f.Field("crawlStopSpeed", &T::crawlStopSpeed).Unit("units").Min(0);
    f.Field("pullMultiplier", &T::pullMultiplier).Min(0);
    f.Field("crawlCooldown", &T::crawlCooldown);
    f.Field("crawlCurve", &T::crawlCurve);
    f.Field("curveDuration", &T::curveDuration).Unit("s").Min(0);
    f.Field("state", &T::state);
    f.Field("controller", &T::controller);
    f.Field("inCrawlArea", &T::inCrawlArea);
}

}  // namespace game
