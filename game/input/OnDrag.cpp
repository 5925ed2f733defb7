/*
 * Passes a press and a release on to two static events, which all relays share, and skips an event
 * that is empty.
 */
#include "game/input/OnDrag.h"

#include "engine/core/Fields.h"

namespace game {

void OnDrag::OnPointerDown(engine::PointerEventData&) {
    if (!OnDownBtn->empty()) OnDownBtn->Invoke();
}

void OnDrag::OnPointerUp(engine::PointerEventData&) {
    if (!OnUpBtn->empty()) OnUpBtn->Invoke();
}

ENGINE_FIELDS(OnDrag) {}

}  // namespace game
