#include "game/effects/lightTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/effects/FlashLight.h"

namespace game {

void lightTrigger::OnTriggerEnter(engine::Collider& other) {
    // An entering object without a flashlight (a monster, a prop) changes nothing.
    if (FlashLight* light = other.gameObject().GetComponentInChildren<FlashLight>()) light->SetToggle(true);
}

ENGINE_FIELDS(lightTrigger) {}

}  // namespace game
