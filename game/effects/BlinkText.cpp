#include "game/effects/BlinkText.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(BlinkText) { m.Op("Blink", &BlinkText::Blink); }

void BlinkText::Toggle() {
    if (togglesLeft_ <= 0) return;
    --togglesLeft_;
    if (engine::Text* label = blinkText.Get()) label->enabled(!label->enabled());
}

void BlinkText::Blink() {
    if (blinkSeq.IsActive()) {
        // Completing runs no step callbacks, so the toggles still owed are applied
        // here: the old run ends in the state a whole run would have left.
        blinkSeq.Complete();
        if (togglesLeft_ % 2 != 0) Toggle();
    }
    blinkSeq = engine::Sequence();
    togglesLeft_ = 0;
    if (!blinkText.Get()) {
        engine::Log::Error("BlinkText on '" + name() + "': blinkText is not set, so nothing blinks");
        return;
    }
    if (blinkNumber <= 0) return;  // a loop count of 0 or less would mean once or forever to the tween library
    togglesLeft_ = blinkNumber;
    blinkSeq = engine::Tween::MakeSequence();
    blinkSeq.AppendInterval(blinkTime);
    blinkSeq.SetLoops(blinkNumber, engine::LoopType::Restart);
    blinkSeq.OnStepComplete([this] { Toggle(); });
    blinkSeq.SetTarget(*this);
}

BlinkText::~BlinkText() = default;

ENGINE_FIELDS(BlinkText) {
    f.Field("blinkNumber", &T::blinkNumber);
    f.Field("blinkTime", &T::blinkTime);
    f.Field("blinkText", &T::blinkText);
}

}  // namespace game
