#pragma once

#include "game/interaction/Interactable.h"

namespace game {

/// A link of a chain of interactables: using it brings the next link into the
/// scene first, so a sequence of uses needs no code.
class InteractableChain : public Interactable {
    ENGINE_TYPE(InteractableChain)
public:
    /// The link activated by a use of this one; may be empty (the last link).
    engine::Ref<InteractableChain> nextInChain;

    /// MoveUpChain, then the plain use (its list, then the auto-disable).
    void Interact() override;
    /// Activates the object of nextInChain; nothing when it is empty.
    void MoveUpChain();
};

}  // namespace game
