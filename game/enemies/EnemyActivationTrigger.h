#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/enemies/MonsterBehavior.h"

namespace game {

/// A trigger volume that switches a monster on or off on every entry of any
/// collider (the scene's physics layers decide which can enter). It never disarms.
class EnemyActivationTrigger : public engine::Behaviour {
    ENGINE_TYPE(EnemyActivationTrigger)
public:
    engine::Ref<MonsterBehavior> enemy;  ///< The monster to switch; may be empty (then it does nothing).
    bool toggleVal = false;              ///< True switches the monster on, false off.

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
