#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Static.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace game {

/// The look pad: an invisible graphic over the looking area. While pressed it
/// publishes how far its pointer moved over the last frame.
class FixedTouchField : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_TYPE(FixedTouchField)
public:
    /// The pressing pointer's movement over the last frame, pixels; zero while not pressed.
    inline static engine::StaticValue<engine::Vector2> TouchDist{engine::Vector2(0)};

    engine::Vector2 PointerOld{0};  ///< Where the pressing pointer was last frame, pixels.
    std::int32_t PointerId = 0;     ///< The pressing pointer (negative for a mouse button).
    bool Pressed = false;           ///< The pad is held.

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Update() override;
};

}  // namespace game
