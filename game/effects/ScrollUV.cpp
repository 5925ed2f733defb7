#include "game/effects/ScrollUV.h"

namespace game {

ENGINE_MESSAGES(ScrollUV) { m.Op("ToggleScroll", &ScrollUV::ToggleScroll); }

void ScrollUV::Update() {
    if (!IsScrolling) return;
    currDisplacement += axis * scrollSpeed * engine::Time::deltaTime();
    if (mat) {
        mat->SetTextureOffset("_MainTex", currDisplacement);
    } else if (!reportedMissing_) {
        reportedMissing_ = true;
        engine::Log::Error("ScrollUV on '" + name() + "': mat is not set, so nothing scrolls");
    }
}

}  // namespace game
