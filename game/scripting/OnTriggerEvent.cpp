#include "game/scripting/OnTriggerEvent.h"

#include "engine/core/SceneObject.h"

namespace game {

void OnTriggerEvent::OnTriggerEnter(engine::Collider& other) {
    lastTrigger = other;
    OnTrigger.Invoke();
    if (Deactivate) gameObject().SetActive(false);
}

}  // namespace game
