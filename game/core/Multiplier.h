#pragma once

#include <cstdint>

#include "game/core/Resetable.h"

namespace game {

/// A factor good for a limited number of uses.
class Multiplier : public Resetable {
public:
    float multiplier = 1;              ///< The factor while it lasts; unitless.
    std::int32_t totalIterations = 0;  ///< Uses before it has ended. [>= 0]
    std::int32_t currIterations = 0;   ///< Uses so far.

    void ResetState() override;
    /// Counts one use.
    virtual void Iterate();
    /// Whether the uses have reached totalIterations.
    virtual bool Ended();
};

}  // namespace game
