#pragma once

#include "engine/core/Event.h"
#include "game/core/Resetable.h"

namespace game {

/// A shared float setting or value. Only SetValue tells the subscribers; the
/// plain setter and ResetState change it silently.
class ObjectFloat : public Resetable {
public:
    ObjectFloat() = default;
    /// Starts at its default, as a freshly made asset shows it.
    explicit ObjectFloat(float defaultValue) : _value(defaultValue), defaultValue(defaultValue) {}

    /// Raised by SetValue, after the value is stored.
    engine::Event<> OnValueChanged;

private:
    float _value = 0;

public:
    float defaultValue = 0;  ///< The value ResetState restores; meaning and unit are the user's.

    float Value() const { return _value; }
    void Value(float value) { _value = value; }
    float DefaultValue() const { return defaultValue; }

    /// Stores the value, then notifies the subscribers.
    void SetValue(float newValue);
    void ResetState() override { _value = defaultValue; }
};

}  // namespace game
