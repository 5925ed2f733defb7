#include "game/effects/ScrollUV.h"

namespace game {

ENGINE_MESSAGES(ScrollUV) { m.Op("ToggleScroll", &ScrollUV::ToggleScroll); }

void ScrollUV::Update() {
    if (!IsScrolling) return;
    currDisplacement += axis * scrollSpeed * engine::Time::deltaTime();
    if (mat) {
        mat->SetTextureOffset("_MainTex", currDisplacement);
    } else {
        missing_.Say(*this, "mat is not set, so nothing scrolls");
    }
}

}  // namespace game
