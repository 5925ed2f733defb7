#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/core/Timer.h"

namespace game {

/// Jitters the camera around its rest position for a while: at random
/// intervals around a frequency it jumps to a random offset, and when the
/// time is up it snaps back. Idle, it holds the camera at rest every frame.
class CameraShake : public engine::Behaviour {
    ENGINE_TYPE(CameraShake)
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

    ShakeProfile currProfile;           ///< The profile in use.
    std::optional<Timer> currDuration;  ///< The shake's length; empty until the first shake.
    Timer currFreqTime;                 ///< Time to the next jump.
    engine::Vector3 defaultPos{0};      ///< Rest local position, taken before the first frame.

    /// Starts (or restarts) a shake; the first jump comes when the first interval has run out.
    void Shake(ShakeProfile prof);
    /// The duration timer has not ended.
    bool IsShaking() const { return currDuration && !currDuration->TimerEnded(); }

    void Start() override;
    void Update() override;
};

}  // namespace game
