#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/scripting/TriggerAdder.h"

namespace game {

/// A trigger volume that re-arms a TriggerAdder. Placed along a loop with its
/// adder, the pair counts one pass per lap.
class AdderActivator : public engine::Behaviour {
    ENGINE_TYPE(AdderActivator)
public:
    engine::Ref<TriggerAdder> adder;  ///< The adder armed on entry.

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
