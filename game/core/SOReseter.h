#pragma once

#include <memory>
#include <vector>

#include "game/core/Resetable.h"
#include "game/core/SingletonBehaviour.h"

namespace game {

/// Puts a list of shared assets back to their defaults when its scene loads.
class SOReseter : public SingletonBehaviour<SOReseter> {
    ENGINE_TYPE(SOReseter)
public:
    std::vector<std::shared_ptr<Resetable>> resetables;  ///< Reset in list order; empty entries are skipped.

    /// Resets the list even as a duplicate about to go: every scene with a
    /// reset component resets its own list.
    void Awake() override;
};

}  // namespace game
