/*
 * Carries out one use of an object: its scene-made action list runs first and the optional
 * switch-off follows, so the list starts before this code deactivates the object.
 */
#include "game/interaction/Interactable.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(Interactable) {
    m.Op("Interact", &Interactable::Interact).Op("CheckAutoDisable", &Interactable::CheckAutoDisable);
}

void Interactable::Interact() {
    OnInteract.Invoke();
    CheckAutoDisable();
}

void Interactable::CheckAutoDisable() {
    if (autoDisable) gameObject().SetActive(false);
}

ENGINE_FIELDS(Interactable) {
    f.Field("OnInteract", &T::OnInteract);
    f.Field("autoDisable", &T::autoDisable);
    f.Field("interactText", &T::interactText);
}

}  // namespace game
