/*
 * Passes picked-up items from the volumes to the display. Start looks the display up once, among
 * active objects only, so it must have run before the first pickup; without a display, each pickup
 * is logged instead of shown.
 */
#include "game/interaction/PlayerItemHandler.h"

#include "engine/core/Fields.h"
#include "game/core/GameUIManager.h"
#include "game/interaction/ItemUI.h"

namespace game {

ENGINE_MESSAGES(PlayerItemHandler) { m.Op("TriggerPickup", &PlayerItemHandler::TriggerPickup); }

void PlayerItemHandler::Start() {
    GameUIManager* ui = GameUIManager::Instance();
    itemUI = ui ? ui->GetComponentInChildren<ItemUI>(false) : nullptr;
    if (!itemUI)
        engine::Log::Error("PlayerItemHandler on '" + name() +
                           "': no active ItemUI under the GameUIManager; picked-up items are not shown");
}

void PlayerItemHandler::TriggerPickup(Item* item) {
    if (!item) {
        engine::Log::Error("PlayerItemHandler on '" + name() + "': TriggerPickup was given no item");
        return;
    }
    // Recorded before the display is checked, so activeItem names the latest hand-over even when
    // nothing can show it.
    activeItem = item;
    if (ItemUI* ui = itemUI.Get()) ui->ShowItem(item);
    else
        engine::Log::Error("PlayerItemHandler on '" + name() + "': no ItemUI; the item '" + item->name() +
                           "' is not shown");
}

ENGINE_FIELDS(PlayerItemHandler) {
    f.Field("itemUI", &T::itemUI);
    f.Field("activeItem", &T::activeItem);
}

}  // namespace game
