#include "game/scripting/FunStat.h"

#include "engine/core/Fields.h"

namespace game {

void FunStat::IncreaseLevel(float val) {
    if (!(currentLevel_ < static_cast<float>(maxLevel_))) return;
    float factor = 1;
    if (activeMultiplier_) {
        // Held by value: the multiplier is dropped below, but this increase still uses it.
        std::shared_ptr<Multiplier> multi = activeMultiplier_;
        multi->Iterate();
        factor = multi->multiplier;
        if (multi->Ended()) activeMultiplier_.reset();
    }
    // Not capped: the last increase may carry the meter past its top.
    currentLevel_ += factor * val;
    OnLevelChange.Invoke();
}

void FunStat::ResetState() {
    currentLevel_ = 0;
    activeMultiplier_.reset();
}

ENGINE_FIELDS(FunStat) {
    f.Property("maxLevel", &T::maxLevel, &T::maxLevel).Min(1);
    f.Field("OnLevelChange", &T::OnLevelChange);
}

}  // namespace game
