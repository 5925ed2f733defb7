/*
 * Turns pointer drags into a knob offset and a published deflection. OnEnable settles which axes
 * take part and Start records the rest position; OnDrag measures each pointer position from that
 * rest point, so offsets never add up from one drag event to the next. The deflection is static,
 * so every stick writes the same value.
 */
#include "game/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"

namespace game {

namespace {
// Whole pixels toward zero, then held to the range. Clamping in float first keeps
// a far-off pointer from overflowing the integer.
float AxisOffset(float pointer, float rest, std::int32_t range) {
    const float r = static_cast<float>(range);
    // With a range of 100, a pointer 130.7 px right of rest truncates to 130 and is held to 100;
    // one 45.9 px left gives -45.
    const float d = std::trunc(pointer - rest);
    return std::max(-r, std::min(r, d));
}
}  // namespace

void Joystick::OnEnable() {
    // OnDrag reads only these flags, so a change to axesToUse takes effect at the next OnEnable.
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
}

void Joystick::Start() { m_StartPos = transform().position(); }

void Joystick::OnPointerDown(engine::PointerEventData&) {}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
    engine::Vector3 offset(0);
    // Written one axis at a time: an axis that is off keeps its published component, while the
    // knob's offset on it stays 0.
    engine::Vector2& published = deltapos.get();
    if (m_UseX) {
        offset.x = AxisOffset(eventData.position.x, m_StartPos.x, MovementRange);
        published.x = offset.x;
    }
    if (m_UseY) {
        offset.y = AxisOffset(eventData.position.y, m_StartPos.y, MovementRange);
        published.y = offset.y;
    }
    transform().position(m_StartPos + offset);
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
    transform().position(m_StartPos);
    deltapos = engine::Vector2(0);
}

ENGINE_FIELDS(Joystick) {
    f.Field("MovementRange", &T::MovementRange)
        .Unit("px")
        .Min(0)
        .Field("axesToUse", &T::axesToUse)
        .Names({"Both", "OnlyHorizontal", "OnlyVertical"});
}

}  // namespace game
