/*
 * Stores a shared float and notifies its subscribers.
 */
#include "game/core/ObjectFloat.h"

#include "engine/core/Fields.h"

namespace game {

void ObjectFloat::SetValue(float newValue) {
    _value = newValue;
    // Raised on every call, even when the new value equals the old one.
    OnValueChanged.Invoke();
}

ENGINE_FIELDS(ObjectFloat) {
    f.Field("OnValueChanged", &T::OnValueChanged);
    f.Field("defaultValue", &T::defaultValue);
    f.Property("Value", &T::Value, &T::Value);
}

}  // namespace game
