#include "game/interaction/InteractableChain.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(InteractableChain) { m.Op("MoveUpChain", &InteractableChain::MoveUpChain); }

void InteractableChain::Interact() {
    // The successor must be live before this link's list runs and before this link may switch itself off.
    MoveUpChain();
    Interactable::Interact();
}

void InteractableChain::MoveUpChain() {
    if (InteractableChain* next = nextInChain.Get()) next->gameObject().SetActive(true);
}

ENGINE_FIELDS(InteractableChain) { f.Field("nextInChain", &T::nextInChain); }

}  // namespace game
