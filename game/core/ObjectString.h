#pragma once

#include <string>

#include "game/core/Resetable.h"

namespace game {

/// A shared string value. Nobody is notified of changes.
class ObjectString : public Resetable {
public:
    ObjectString() = default;
    explicit ObjectString(std::string defaultValue) : _value(defaultValue), defaultValue(std::move(defaultValue)) {}

private:
    std::string _value;

public:
    std::string defaultValue;  ///< The value ResetState restores.

    const std::string& Value() const { return _value; }
    void Value(std::string value) { _value = std::move(value); }
    void SetValue(std::string newValue) { _value = std::move(newValue); }
    void ResetState() override;
};

}  // namespace game
