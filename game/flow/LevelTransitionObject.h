#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Carries its object from level to level until the run ends (the death
/// screen or the end screen is requested), then destroys it.
class LevelTransitionObject : public engine::Behaviour {
    ENGINE_TYPE(LevelTransitionObject)
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnResetHandler();
};

}  // namespace game
