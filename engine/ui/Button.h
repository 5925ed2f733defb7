#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A push button: a click on it (press and release over it) raises onClick.
class Button : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Button)
public:
    /// Raised by a left-button or finger click while the button is interactable.
    Event<> onClick;

    /// Clicks the button from code: raises onClick when it is interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
