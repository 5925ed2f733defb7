#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Static.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// The on-screen movement stick, on its knob. Dragging moves the knob within a
/// square around its rest position and publishes the deflection in whole
/// pixels; releasing puts both back.
class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
    ENGINE_TYPE(Joystick)
public:
    enum class AxisOption : std::int32_t {
        Both = 0,
        OnlyHorizontal = 1,
        OnlyVertical = 2,
    };

    std::int32_t MovementRange = 100;         ///< Largest knob offset per axis, pixels. [>= 0]
    AxisOption axesToUse = AxisOption::Both;  ///< Which axes the knob follows.

    /// The published deflection, x right and y up on screen, each a whole
    /// number of pixels in [-MovementRange, MovementRange]; zero after a release.
    inline static engine::StaticValue<engine::Vector2> deltapos{engine::Vector2(0)};

    engine::Vector3 m_StartPos{0};  ///< The knob's rest position (world, screen pixels), taken before the first frame.
    bool m_UseX = false;            ///< Follows the horizontal axis.
    bool m_UseY = false;            ///< Follows the vertical axis.

    void OnEnable() override;
    void Start() override;

    /// Nothing: the knob moves only once the pointer drags.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace game
