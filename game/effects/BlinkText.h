#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace game {

/// Toggles a label on and off blinkNumber times, blinkTime apart (game time).
class BlinkText : public engine::Behaviour {
    ENGINE_TYPE(BlinkText)
public:
    /// Out of line, so adding the component links its file and with it the operations it offers by name.
    ~BlinkText() override;

    /// How many times a run toggles the label; 0 or less toggles nothing. [>= 0]
    int blinkNumber = 0;
    /// Wait before each toggle, seconds. [>= 0]
    float blinkTime = 0;
    /// The label toggled.
    engine::Ref<engine::Text> blinkText;
    /// The running sequence, while a run lasts.
    engine::Sequence blinkSeq;

    /// Starts a full run; a run still going is finished first, its remaining toggles applied at once.
    void Blink();

private:
    void Toggle();
    int togglesLeft_ = 0;
};

}  // namespace game
