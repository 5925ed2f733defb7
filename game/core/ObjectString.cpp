#include "game/core/ObjectString.h"

namespace game {

void ObjectString::ResetState() { _value = defaultValue; }

}  // namespace game
