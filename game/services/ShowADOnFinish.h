#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Asks the host for the finish ad each time it is enabled.
class ShowADOnFinish : public engine::Behaviour {
    ENGINE_TYPE(ShowADOnFinish)
public:
    void OnEnable() override;
};

}  // namespace game
