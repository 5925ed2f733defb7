/*
 * Gives MyJoyStick2 an empty field block; its behaviour comes from FloatingJoyStick.
 */
#include "game/input/MyJoyStick2.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_FIELDS(MyJoyStick2) {}

}  // namespace game
