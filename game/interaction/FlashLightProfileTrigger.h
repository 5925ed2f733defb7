#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/effects/FlashLight.h"

namespace game {

/// A trigger volume that gives the flashlight of whoever enters first a new
/// profile. It is spent by the first entry, whether or not that carried a flashlight.
class FlashLightProfileTrigger : public engine::Behaviour {
    ENGINE_TYPE(FlashLightProfileTrigger)
public:
    /// The profile applied to the entering flashlight.
    FlashLight::LightProfile profile;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Collider* coll() const { return coll_.Get(); }
    bool spent() const { return spent_; }

private:
    engine::Ref<engine::Collider> coll_;
    // Several colliders can enter in one physics step, before the disabled collider leaves the world.
    bool spent_ = false;
};

}  // namespace game
