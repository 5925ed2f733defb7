/*
 * Passes toggleVal to the PlayerMovement on the entering collider's own object; an object without
 * one is left alone.
 */
#include "game/player/CrawlAreaTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/player/PlayerMovement.h"

namespace game {

void CrawlAreaTrigger::OnTriggerEnter(engine::Collider& other) {
    if (PlayerMovement* player = other.gameObject().GetComponent<PlayerMovement>()) player->ToggleCrawlState(toggleVal);
}

ENGINE_FIELDS(CrawlAreaTrigger) { f.Field("toggleVal", &T::toggleVal); }

}  // namespace game
