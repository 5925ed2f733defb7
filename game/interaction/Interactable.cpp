#include "game/interaction/Interactable.h"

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

}  // namespace game
