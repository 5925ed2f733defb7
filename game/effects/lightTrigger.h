#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace game {

/// A trigger volume that switches on the flashlight of whoever enters (the
/// first FlashLight on the entering object or its active descendants).
class lightTrigger : public engine::Behaviour {
    ENGINE_TYPE(lightTrigger)
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
