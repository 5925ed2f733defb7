#pragma once

#include "game/core/Iteration.h"
#include "game/scripting/OnTriggerEvent.h"

namespace game {

/// An OnTriggerEvent that fires only while the level counter stands at one step.
class OnTriggerIterationEvent : public OnTriggerEvent {
    ENGINE_TYPE(OnTriggerIterationEvent)
public:
    engine::Ref<Iteration> iteration;  ///< The counter step this event waits for.

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
