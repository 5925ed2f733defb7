/*
 * Restarts the slow-chase timer on every entry, so a monster that leaves and comes back gets its
 * slow time again.
 */
#include "game/enemies/CrawlEnemyRestartTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/CrawlingMonsterBehavior.h"

namespace game {

void CrawlEnemyRestartTrigger::OnTriggerEnter(engine::Collider& other) {
    if (auto* monster = other.gameObject().GetComponent<CrawlingMonsterBehavior>()) monster->RestartKillTimer();
}

ENGINE_FIELDS(CrawlEnemyRestartTrigger) {}

}  // namespace game
