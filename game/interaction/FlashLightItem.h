#pragma once

#include "game/interaction/Item.h"

namespace game {

/// The flashlight's pick-up: closing its inspection gives the player the light, switched on.
class FlashLightItem : public Item {
    ENGINE_TYPE(FlashLightItem)
public:
    /// OnPickUp, then the scene's first FlashLight is activated and switched on.
    void PickedUp() override;
};

}  // namespace game
