#include "game/input/FixedTouchField.h"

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
    // The pointer id is read as an index into the frame's touch list; when it is
    // not one, the pad follows the mouse.
    const auto& touches = engine::Input::touches();
    engine::Vector2 position;
    if (PointerId >= 0 && PointerId < static_cast<std::int32_t>(touches.size())) {
        position = touches[static_cast<std::size_t>(PointerId)].position;
    } else {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        position = engine::Vector2(mouse.x, mouse.y);
    }
    TouchDist = position - PointerOld;
    PointerOld = position;
}

}  // namespace game
