#include "game/core/ObjectFloat.h"

namespace game {

void ObjectFloat::SetValue(float newValue) {
    _value = newValue;
    OnValueChanged.Invoke();
}

}  // namespace game
