#pragma once

#include <optional>

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/core/Timer.h"

namespace game {

/// Jitters a prop around its rest position for a while, jumping to offsets
/// of random sign at random intervals, and reports the end of each shake.
/// Idle, it holds the prop at rest every frame.
class ObjectShake : public engine::Behaviour {
    ENGINE_TYPE(ObjectShake)
public:
    /// One kind of shake.
    struct ShakeProfile {
        float avgMagnitude = 0.05f;  ///< Mean offset along each axis, local units. [>= 0]
        float magnitudeRange =
            0.02f;  ///< Width of the uniform spread of the offset around avgMagnitude, local units. [>= 0]
        float avgFrequency = 20;   ///< Mean jumps per second. [> 0]
        float frequencyRange = 5;  ///< Width of the uniform spread of the frequency, per second. [0, 2 x avgFrequency)
        float duration = 0.5f;     ///< Seconds the shake lasts. [>= 0]
        engine::Vector3 shakeAxis{1};  ///< Per-axis weight of the offset; 0 keeps an axis still.
    };

    ShakeProfile currProfile;           ///< The profile in use; the one the argument-less Shake starts.
    std::optional<Timer> currDuration;  ///< The shake's length; empty until the first shake.
    Timer currFreqTime;                 ///< Time to the next jump.
    engine::Vector3 defaultPos{0};      ///< Rest local position, taken before the first frame.
    engine::ActionList OnShake;         ///< Runs once per shake, in the frame its duration runs out.

    /// Starts (or restarts) a shake with prof, without raising OnShake for the one cut short.
    void Shake(ShakeProfile prof);
    /// Shake with currProfile (for scripted events).
    void Shake() { Shake(currProfile); }
    /// The duration timer has not ended.
    bool IsShaking() const { return currDuration && !currDuration->TimerEnded(); }

    void Start() override;
    void Update() override;
};

}  // namespace game
