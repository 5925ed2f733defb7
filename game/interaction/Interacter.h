#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/input/JoyUI.h"
#include "game/interaction/InteractText.h"

namespace game {

class Interactable;

/// Sits on the player's view and casts straight ahead every frame: an
/// Interactable under the ray shows the interact button and types its prompt;
/// the interact button (or key E) then uses it.
class Interacter : public engine::Behaviour {
    ENGINE_TYPE(Interacter)
public:
    /// The touch button panel; may be empty, and then no button is shown or hidden.
    engine::Ref<JoyUI> joyUI;
    /// Layers the ray meets.
    engine::LayerMask interactMask = engine::Physics::DefaultRaycastLayers;
    /// Length of the ray, world units. [>= 0]
    float interactRadius = 0;
    /// The on-screen prompt, found under the GameUIManager before the first frame.
    engine::Ref<InteractText> interactText;
    /// True while an interactable is under the ray and its prompt shows.
    bool interacting = false;

    void Start() override;
    void Update() override;

    /// Clears the prompt if one shows, and leaves the pointing state.
    void ClearInteraction();

private:
    static bool UseRequestedThisFrame();
    void ShowButton(bool show);
    void PointAt(Interactable& target);
};

}  // namespace game
