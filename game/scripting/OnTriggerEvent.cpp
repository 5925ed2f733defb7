/*
 * Stores the entering collider before running the actions, so an action can read lastTrigger, and
 * switches the object off only after they have run.
 */
#include "game/scripting/OnTriggerEvent.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void OnTriggerEvent::OnTriggerEnter(engine::Collider& other) {
    lastTrigger = other;
    OnTrigger.Invoke();
    if (Deactivate) gameObject().SetActive(false);
}

ENGINE_FIELDS(OnTriggerEvent) {
    f.Field("OnTrigger", &T::OnTrigger);
    f.Field("Deactivate", &T::Deactivate);
    f.Field("lastTrigger", &T::lastTrigger);
}

}  // namespace game
