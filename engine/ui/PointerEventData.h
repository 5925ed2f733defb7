#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

/// One interface element under a screen point.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  ///< Of the canvas that sorts the element.
    int depth = 0;         ///< Drawing order within its canvas; higher is drawn later, on top.
    int index = 0;         ///< Place in the result list, 0 for the topmost.
    Vector2 screenPosition{0};
    bool isValid() const { return gameObject.IsAlive(); }
};

/// What a pointer (a finger, or a mouse button) is doing. The event system
/// keeps one per pointer and hands it to every handler it calls.
class PointerEventData {
public:
    /// The finger id of a touch; -1, -2, -3 for the left, right and middle mouse buttons.
    int pointerId = 0;
    Vector2 position{0};       ///< Screen pixels, origin bottom left.
    Vector2 delta{0};          ///< Pixels moved since the last event of this pointer.
    Vector2 pressPosition{0};  ///< Where the current press began.
    InputButton button = InputButton::Left;

    Ref<SceneObject> pointerEnter;     ///< The topmost element under the pointer.
    Ref<SceneObject> pointerPress;     ///< The object that took the press (its press handler, else its click handler).
    Ref<SceneObject> rawPointerPress;  ///< The element hit by the press, handler or not.
    Ref<SceneObject> pointerClick;     ///< The click handler found at the press; a release over the same one clicks.
    Ref<SceneObject> pointerDrag;      ///< The drag handler found at the press.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The objects the pointer is over: the one under it and its ancestors.
    std::vector<Ref<SceneObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    /// A press handler may clear it to get drag events from the first movement on.
    bool useDragThreshold = true;
    /// Presses of the same object in a row, each within the double-click time of the one before.
    int clickCount = 0;
    float clickTime = 0;  ///< Unscaled time of the last press, seconds.

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
