#pragma once

#include "game/core/Resetable.h"
#include "game/core/Timer.h"

namespace game {

/// A countdown shared between components (a cooldown that one advances and
/// another displays).
class ObjectTimer : public Resetable {
public:
    ObjectTimer() = default;
    explicit ObjectTimer(float duration) : timer(duration) {}

    Timer timer;  ///< Its Duration is the asset's setting, seconds. [>= 0]

    /// Elapsed time back to 0; the duration stays.
    void ResetState() override;
};

}  // namespace game
