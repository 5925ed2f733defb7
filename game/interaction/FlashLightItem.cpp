/*
 * Runs the base pick-up first, then finds a FlashLight, marks it Activated and switches it on; if
 * there is none, the base pick-up has still happened.
 */
#include "game/interaction/FlashLightItem.h"

#include "engine/core/Fields.h"
#include "game/effects/FlashLight.h"

namespace game {

void FlashLightItem::PickedUp() {
    Item::PickedUp();
    FlashLight* light = engine::FindObjectOfType<FlashLight>();
    if (!light) {
        engine::Log::Error("FlashLightItem on '" + name() + "': no FlashLight in the scenes; the player gets no light");
        return;
    }
    light->Activated = true;
    light->SetToggle(true);
}

ENGINE_FIELDS(FlashLightItem) {}

}  // namespace game
