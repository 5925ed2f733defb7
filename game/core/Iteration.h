#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/core/Counter.h"

namespace game {

/// Names one step of a counter, so a scene object can ask whether the level
/// has reached it.
class Iteration : public engine::Behaviour {
    ENGINE_TYPE(Iteration)
public:
    std::shared_ptr<Counter> counter;  ///< The counter whose step this names.
    std::int32_t iteraton = 0;         ///< The step, in the counter's units.

    /// Whether the counter stands at this step; without a counter, logs an error and answers false.
    bool IsIteration() const;
};

}  // namespace game
