#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace game {

/// A trigger volume in the last level: after delayLoad seconds the screen
/// fades out and the end screen loads. Fires once per load of its scene.
class EndGameTrigger : public engine::Behaviour {
    ENGINE_TYPE(EndGameTrigger)
public:
    /// Wait between entering and the fade-out, seconds of game time. [>= 0]
    float delayLoad = 0;

    /// Whether the trigger has fired.
    bool triggered() const { return triggered_; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine EndGame();
    std::string Describe() const { return "EndGameTrigger on '" + name() + "'"; }

    bool triggered_ = false;
};

}  // namespace game
