/*
 * Mirrors a shared meter on a slider: Start subscribes UpdateSlider to the meter's change event,
 * and OnDestroy unsubscribes it.
 */
#include "game/scripting/FunSlider.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace game {

void FunSlider::Start() {
    if (!funStat) {
        engine::Log::Error("FunSlider on '" + name() + "': funStat is not set");
        return;
    }
    subscribed_ = funStat;
    subscribed_->OnLevelChange.Add(this, &FunSlider::UpdateSlider);
    // The event runs only on an increase, so without this call the slider would keep its old value
    // until the first one.
    UpdateSlider();
}

void FunSlider::OnDestroy() {
    if (subscribed_) subscribed_->OnLevelChange.Remove(this, &FunSlider::UpdateSlider);
    subscribed_.reset();
}

void FunSlider::UpdateSlider() {
    engine::Slider* shown = slider.Get();
    if (!shown || !funStat) {
        engine::Log::Error("FunSlider on '" + name() + "': " + (shown ? "funStat" : "slider") + " is not set");
        return;
    }
    // A top of 0 would show infinity or NaN; it is a fault of the asset.
    if (funStat->maxLevel() <= 0) {
        engine::Log::Error("FunSlider on '" + name() + "': the meter's maxLevel is not above 0");
        return;
    }
    // Level 3 of 4 shows 0.75; a last increase to 4.5 gives 1.125, which relies on the slider's
    // clamping.
    shown->value(funStat->currentLevel() / static_cast<float>(funStat->maxLevel()));
}

ENGINE_FIELDS(FunSlider) {
    f.Field("slider", &T::slider);
    f.Field("funStat", &T::funStat);
}

}  // namespace game
