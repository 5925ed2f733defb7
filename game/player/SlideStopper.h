#pragma once

#include <memory>

#include "game/core/ObjectFloat.h"
#include "game/core/Timer.h"
#include "game/scripting/IterationTrigger.h"

namespace game {

/// A volume on a slide that brakes the shared top slide speed down to a
/// target, holds it there for a while (or for good), then puts it back in one step.
class SlideStopper : public IterationTrigger {
    ENGINE_TYPE(SlideStopper)
public:
    float stoppingSpeed = 0;  ///< How fast the top speed is lowered, units/s per second. [>= 0]
    float target = 0;         ///< The top speed braked down to, units/s. [>= 0]
    /// The shared top slide speed (the player's maxSlideSpeed), units/s.
    std::shared_ptr<ObjectFloat> maxSpeed;
    /// How long the lowered speed holds once reached; its Duration in seconds. It is never restarted.
    Timer stoppedTime;
    /// The top speed before braking, units/s (working state).
    float oldSpeed = 0;
    /// Braking is under way (working state).
    bool stopping = false;
    /// Keep the lowered speed for good.
    bool infin = false;

    void Start() override;
    void Update() override;
    /// Starts braking.
    void Activate(engine::Collider& other) override;
};

}  // namespace game
