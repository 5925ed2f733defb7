#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Keeps a smoothed real frame time (a tenth of each new frame's difference).
class FPSDisplay : public engine::Behaviour {
    ENGINE_TYPE(FPSDisplay)
public:
    /// Smoothed frame time, real seconds.
    float deltaTime = 0;

    void Update() override;
};

}  // namespace game
