/*
 * Derives a widget's visual state on demand from two pointer flags, the event system's current
 * selection and whether the widget can be used. The pointer handlers only record flags;
 * currentSelectionState() ranks them with the other conditions, and currentTint() turns the result
 * into a colour. No state is stored, so a change of selection or interactability shows at the next
 * query.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

bool Selectable::IsSelected() const {
    EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the precedence: a widget that is pressed, selected and hovered
    // reports Pressed. The flags are kept while it is not interactable, so a held press shows
    // again if interactable is switched back on.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    Color c;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
    }
    return c * colors_.colorMultiplier;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Releasing another button must not end a press still held with the left one.
    if (eventData.button != InputButton::Left) return;
    isPointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }

void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }

void Selectable::Awake() {
    if (!targetGraphic_.WasSet()) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Without this reset, a widget disabled in mid-press would still report Pressed when enabled
    // again.
    isPointerDown_ = false;
    isPointerInside_ = false;
}

ENGINE_FIELDS(ColorBlock) {
    f.Field("normalColor", &T::normalColor)
        .Field("highlightedColor", &T::highlightedColor)
        .Field("pressedColor", &T::pressedColor)
        .Field("selectedColor", &T::selectedColor)
        .Field("disabledColor", &T::disabledColor)
        .Field("colorMultiplier", &T::colorMultiplier)
        .Range(1, 5);
}

ENGINE_FIELDS(Selectable) {
    f.Property("interactable", &T::interactable, &T::interactable)
        .Property("targetGraphic", &T::targetGraphic, &T::targetGraphic)
        .Property("colors", &T::colors, &T::colors);
}

}  // namespace engine
