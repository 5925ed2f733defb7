#pragma once

#include "engine/core/Object.h"
#include "game/input/FloatingJoyStick.h"

namespace game {

/// A second floating joystick with its own published direction, switch and events.
class MyJoyStick2 final : public FloatingJoyStick<MyJoyStick2> {
    ENGINE_TYPE(MyJoyStick2)
};

extern template class FloatingJoyStick<MyJoyStick2>;

}  // namespace game
