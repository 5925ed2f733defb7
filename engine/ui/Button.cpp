/*
 * Raises onClick for a left-button click or a call from code, and drops both while the button is
 * not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

ENGINE_FIELDS(Button) { f.Field("onClick", &T::onClick); }

}  // namespace engine
