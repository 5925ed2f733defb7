#pragma once

#include "engine/core/Engine.h"
#include "game/interaction/Item.h"

namespace game {

class ItemUI;

/// On the player: takes items from pickup volumes and hands them to the item display.
class PlayerItemHandler : public engine::Behaviour {
    ENGINE_TYPE(PlayerItemHandler)
public:
    engine::Ref<ItemUI> itemUI;    ///< The item display, found under the GameUIManager before the first frame.
    engine::Ref<Item> activeItem;  ///< The last item handed over.

    void Start() override;
    /// Remembers the item and starts its inspection.
    void TriggerPickup(Item* item);
};

}  // namespace game
