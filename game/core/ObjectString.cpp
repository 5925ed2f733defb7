/*
 * Copies defaultValue back into the current value, leaving the default intact for later resets.
 */
#include "game/core/ObjectString.h"

#include "engine/core/Fields.h"

namespace game {

void ObjectString::ResetState() { _value = defaultValue; }

ENGINE_FIELDS(ObjectString) {
    f.Field("defaultValue", &T::defaultValue);
    f.Property("Value", &T::Value, &T::Value);
}

}  // namespace game
