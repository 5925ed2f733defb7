#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/Counter.h"

namespace game {

/// A trigger volume that advances the level counter while it is armed; with
/// autoDeactivate it disarms itself, so it counts once until an AdderActivator re-arms it.
class TriggerAdder : public engine::Behaviour {
    ENGINE_TYPE(TriggerAdder)
public:
    bool IsActive = false;             ///< Armed: the next entry counts. Changes at run time.
    bool autoDeactivate = false;       ///< Disarm after counting.
    std::shared_ptr<Counter> counter;  ///< The counter advanced by Iterate.

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
