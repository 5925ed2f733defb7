#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Tints of a selectable's target graphic by state; the renderer multiplies the graphic's colour by the tint.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;  ///< Scales every tint. [1, 5]
};

/// Base of the interactive widgets. Pressing one (with the left button or a
/// finger) makes it the event system's selected object while it is
/// interactable. Being a press handler, it takes presses that would otherwise
/// reach handlers further up the hierarchy.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    ENGINE_TYPE(Selectable)
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    /// Reacts to the player. A non-interactable widget still takes presses, and ignores them.
    bool interactable() const { return interactable_; }
    void interactable(bool value) { interactable_ = value; }
    /// The graphic that shows the state; the object's own graphic unless set.
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void targetGraphic(Graphic* value) { targetGraphic_ = value; }
    const ColorBlock& colors() const { return colors_; }
    void colors(const ColorBlock& value) { colors_ = value; }

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    /// Whether the event system has this widget's object selected.
    bool IsSelected() const;
    SelectionState currentSelectionState() const;
    /// The tint for the current state.
    Color currentTint() const;
    /// Makes this widget's object the selected one.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;

protected:
    bool isPointerDown() const { return isPointerDown_; }
    bool isPointerInside() const { return isPointerInside_; }

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    bool isPointerDown_ = false;
    bool isPointerInside_ = false;
};

}  // namespace engine
