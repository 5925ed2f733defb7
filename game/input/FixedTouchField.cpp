#include "game/input/FixedTouchField.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace game {

void FixedTouchField::OnPointerDown(engine::PointerEventData& eventData) {
    Pressed = true;
    PointerId = eventData.pointerId;
    PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(engine::PointerEventData&) { Pressed = false; }

void FixedTouchField::Update() {
    if (!Pressed) {
        TouchDist = engine::Vector2(0);
        return;
    }
    // The touch is found by its finger id, not by its place in the list: that place
    // shifts as soon as another finger (the stick's thumb) lifts. A pointer that no
    // touch carries (a mouse button) follows the mouse.
    const auto& touches = engine::Input::touches();
    const auto touch = PointerId < 0 ? touches.end()
                                     : std::find_if(touches.begin(), touches.end(),
                                                    [&](const engine::Touch& t) { return t.fingerId == PointerId; });
    engine::Vector2 position;
    if (touch != touches.end()) {
        position = touch->position;
    } else {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        position = engine::Vector2(mouse.x, mouse.y);
    }
    TouchDist = position - PointerOld;
    PointerOld = position;
}

// Only run-time state: the pad has nothing a designer sets.
ENGINE_FIELDS(FixedTouchField) {}

}  // namespace game
