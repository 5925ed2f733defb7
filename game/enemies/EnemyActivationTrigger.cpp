#include "game/enemies/EnemyActivationTrigger.h"

namespace game {

void EnemyActivationTrigger::OnTriggerEnter(engine::Collider&) {
    MonsterBehavior* monster = enemy.Get();
    if (!monster) return;
    if (toggleVal) monster->SetMonsterActive();
    else monster->SetMonsterInActive();
}

}  // namespace game
