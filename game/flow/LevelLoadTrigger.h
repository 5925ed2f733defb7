#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/effects/FlashLight.h"

namespace game {

/// A trigger volume at the end of a level that starts the next level, once;
/// optionally cutting the entering player's flashlight power around the load.
class LevelLoadTrigger : public engine::Behaviour {
    ENGINE_TYPE(LevelLoadTrigger)
public:
    /// Play the flashlight transition (power off with a flicker, load, power back) around the load.
    bool turnOffFlashLight = false;

    void OnTriggerEnter(engine::Collider& other) override;

    /// Whether the trigger has fired.
    bool triggered() const { return triggered_; }

    /// Power off, load the next level, wait for it, power on again. Runs on the flashlight,
    /// which travels on with the player, so it outlives the level (and this trigger) it started in.
    static engine::Routine FlashLightTransition(engine::Ref<FlashLight> light);

private:
    void LoadNext(const char* logLine);

    bool triggered_ = false;
};

}  // namespace game
