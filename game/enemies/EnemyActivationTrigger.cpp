/*
 * Passes each collider entry on to the monster's on or off switch, chosen by toggleVal; an empty
 * reference is skipped without a log.
 */
#include "game/enemies/EnemyActivationTrigger.h"

#include "engine/core/Fields.h"

namespace game {

void EnemyActivationTrigger::OnTriggerEnter(engine::Collider&) {
    MonsterBehavior* monster = enemy.Get();
    if (!monster) return;
    if (toggleVal) monster->SetMonsterActive();
    else monster->SetMonsterInActive();
}

ENGINE_FIELDS(EnemyActivationTrigger) {
    f.Field("enemy", &T::enemy);
    f.Field("toggleVal", &T::toggleVal);
}

}  // namespace game
