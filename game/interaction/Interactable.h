#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace game {

/// An object the player can use by looking at it and pressing the interact
/// button. What a use does is scene data: the OnInteract list.
class Interactable : public engine::Behaviour {
    ENGINE_TYPE(Interactable)
public:
    /// Run on each use, in order.
    engine::ActionList OnInteract;
    /// Deactivate this object after each use (a one-use object).
    bool autoDisable = false;
    /// The prompt typed out while the object is looked at. Scene data; code reads it through InteractText().
    std::string interactText;

    const std::string& InteractText() const { return interactText; }

    /// Runs OnInteract, then CheckAutoDisable.
    virtual void Interact();
    /// Deactivates this object when autoDisable is set.
    void CheckAutoDisable();
};

}  // namespace game
