#pragma once

#include "engine/core/SharedAsset.h"

namespace game {

/// Base of the game's shared data assets: each one can put itself back to its
/// starting value, which a reset component does when a scene loads.
class Resetable : public engine::SharedAsset {
public:
    ~Resetable() override;
    virtual void ResetState() = 0;
};

}  // namespace game
