#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/scripting/FunLeveler.h"

namespace game {

/// A trigger volume that re-arms a FunLeveler, so the pair counts one pass per lap.
class LevelerActivator : public engine::Behaviour {
    ENGINE_TYPE(LevelerActivator)
public:
    engine::Ref<FunLeveler> leveler;  ///< The leveler armed on entry.

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
