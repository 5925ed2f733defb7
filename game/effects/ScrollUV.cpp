/*
 * Adds to an offset each frame while scrolling and writes the whole sum to the material, so a
 * paused scroll resumes from where it stopped.
 */
#include "game/effects/ScrollUV.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(ScrollUV) { m.Op("ToggleScroll", &ScrollUV::ToggleScroll); }

void ScrollUV::Update() {
    if (!IsScrolling) return;
    // Axis (1, 0) at scrollSpeed 0.5 adds (0.5, 0) per second, even while mat is unset.
    currDisplacement += axis * scrollSpeed * engine::Time::deltaTime();
    if (mat) {
        mat->SetTextureOffset("_MainTex", currDisplacement);
    } else {
        missing_.Say(*this, "mat is not set, so nothing scrolls");
    }
}

ENGINE_FIELDS(ScrollUV) {
    f.Field("mat", &T::mat);
    f.Field("axis", &T::axis);
    f.Field("scrollSpeed", &T::scrollSpeed);
    f.Field("IsScrolling", &T::IsScrolling);
    f.Field("currDisplacement", &T::currDisplacement);
}

}  // namespace game
