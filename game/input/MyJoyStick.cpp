/*
 * Gives MyJoyStick an empty field block; its behaviour comes from FloatingJoyStick.
 */
#include "game/input/MyJoyStick.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_FIELDS(MyJoyStick) {}

}  // namespace game
