/*
 * Hands the item to the first entering object that has a PlayerItemHandler, on itself or on an
 * active child. An entry without one only logs and leaves the volume in place, so a later entry
 * can still succeed.
 */
#include "game/interaction/ItemPickup.h"

#include "engine/core/Fields.h"
#include "game/interaction/PlayerItemHandler.h"

namespace game {

void ItemPickup::OnTriggerEnter(engine::Collider& other) {
    if (handedOver_) return;
    Item* given = item.Get();
    if (!given) {
        engine::Log::Error("ItemPickup on '" + name() + "': no item is set; nothing is handed over");
        return;
    }
    // The item shows its inspection materials at once, even when nobody takes it.
    given->SetLayer(given->uiLayer);
    engine::SceneObject& entering = other.gameObject();
    PlayerItemHandler* handler = entering.GetComponent<PlayerItemHandler>();
    if (!handler) handler = entering.GetComponentInChildren<PlayerItemHandler>(false);
    if (!handler) {
        engine::Log::Error("couldn't find item handler!");
        return;
    }
    // Set before the hand-over, so another entry arriving before the object is gone returns at the
    // top.
    handedOver_ = true;
    handler->TriggerPickup(given);
    OnPickup.Invoke();
    engine::Destroy(gameObject());
}

ENGINE_FIELDS(ItemPickup) {
    f.Field("item", &T::item);
    f.Field("OnPickup", &T::OnPickup);
}

}  // namespace game
