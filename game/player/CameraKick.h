#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace game {

/// Jolts its object straight ahead by a distance and glides it back to rest.
class CameraKick : public engine::Behaviour {
    ENGINE_TYPE(CameraKick)
public:
    float moveBackDur = 0.5f;       ///< Seconds of the glide back to rest. [>= 0]
    engine::TweenHandle kickTween;  ///< The running glide (dead when none runs).
    engine::Vector3 defaultPos{0};  ///< Rest local position, taken before the first frame.

    /// Stops a running glide, puts the object dist ahead of rest (its parent's +Z) and glides it back.
    void Kick(float dist);

    void Start() override;
};

}  // namespace game
