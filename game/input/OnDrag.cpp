#include "game/input/OnDrag.h"

namespace game {

void OnDrag::OnPointerDown(engine::PointerEventData&) {
    if (!OnDownBtn->empty()) OnDownBtn->Invoke();
}

void OnDrag::OnPointerUp(engine::PointerEventData&) {
    if (!OnUpBtn->empty()) OnUpBtn->Invoke();
}

}  // namespace game
