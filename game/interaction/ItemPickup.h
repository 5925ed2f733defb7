#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Item.h"

namespace game {

/// A trigger volume that hands its item to the player who walks in, then removes itself.
class ItemPickup : public engine::Behaviour {
    ENGINE_TYPE(ItemPickup)
public:
    engine::Ref<Item> item;       ///< The item this volume hands over.
    engine::ActionList OnPickup;  ///< Runs after a successful pickup.

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool handedOver_ = false;  // the volume is on its way out; later entries this frame are ignored
};

}  // namespace game
