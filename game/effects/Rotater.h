#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Spins its object in its own local space while IsRotating.
class Rotater : public engine::Behaviour {
    ENGINE_TYPE(Rotater)
public:
    /// Euler axes of the turn (x, y, z factors).
    engine::Vector3 axis{0, 0, 0};
    /// Degrees per second along axis.
    float speed = 0;
    bool IsRotating = false;

    void ToggleRotation(bool val) { IsRotating = val; }
    void Update() override;
};

}  // namespace game
