#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace game {

/// Base of the on-screen controls the touch router drives. A finger that lands
/// on a control is bound to it until lifted; the router then forwards that
/// finger's movement and lifting to the control, and to no other.
class JoyStickButton : public engine::Behaviour {
    ENGINE_TYPE(JoyStickButton)
public:
    bool active = false;       ///< A finger is bound to this control.
    bool swallowTouch = true;  ///< A control that takes a finger hides the controls below it from that finger.

    void setActive(bool state) { active = state; }
    bool isActive() const { return active; }

    /// Finger positions are screen pixels, origin bottom left. The base logs which control got the call.
    virtual void OnTouchBegan(engine::Vector2 position);
    virtual void OnTouchMove(engine::Vector2 position);
    virtual void OnTouchEnd(engine::Vector2 position);
};

}  // namespace game
