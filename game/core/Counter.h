#pragma once

#include <cstdint>
#include <functional>

#include "game/core/Resetable.h"

namespace game {

/// A shared count of how often something happened (the level's step count
/// that triggers key on).
class Counter : public Resetable {
public:
    Counter() = default;
    /// Starts at its default, as a freshly made asset shows it.
    explicit Counter(std::int32_t defaultValue) : DefaultValue(defaultValue), _iteration(defaultValue) {}

    std::int32_t DefaultValue = 0;  ///< The count ResetState restores.
    /// Called by Iterate before the count goes up; may be empty.
    std::function<void()> OnIterate;

    std::int32_t Iteration() const { return _iteration; }
    void Iteration(std::int32_t value) { _iteration = value; }

    /// Calls OnIterate (which still sees the old count), then counts one up.
    void Iterate();
    void ResetState() override { _iteration = DefaultValue; }

private:
    std::int32_t _iteration = 0;
};

}  // namespace game
