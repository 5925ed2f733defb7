#pragma once

#include "engine/core/Object.h"
#include "game/input/FloatingJoyStick.h"

namespace game {

/// The floating joystick the pause menu switches off (isEnable) while paused.
class MyJoyStick final : public FloatingJoyStick<MyJoyStick> {
    ENGINE_TYPE(MyJoyStick)
};

extern template class FloatingJoyStick<MyJoyStick>;

}  // namespace game
