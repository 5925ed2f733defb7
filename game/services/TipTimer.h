#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// A self-contained healthy-gaming tip: its panel (the first child) comes up
/// a minute into play and then at intervals, and its confirm button counts
/// down before it can be pressed. Confirming hides the tip and asks the
/// framework canvas for its pause info panel. Everything runs on game time.
class TipTimer : public engine::Behaviour {
    ENGINE_TYPE(TipTimer)
public:
    /// Seconds of game time before the first tip.
    static constexpr float kFirstDelay = 60;
    /// Seconds of game time from one tip to the next.
    static constexpr float kRepeatDelay = 48;
    /// Seconds the confirm button counts down.
    static constexpr int kCountdown = 3;

    engine::Ref<engine::SceneObject> TipPanel;  ///< The tip; this object's first child, found before the first frame.
    engine::Ref<engine::Button> Confirm_btn;    ///< The confirm button.
    engine::Ref<engine::Text> Confirm_Text;     ///< The label under Confirm_btn, found before the first frame.

    void Start() override;
    /// Shows the tip with the countdown on its button, and the next one kRepeatDelay seconds later.
    void ShowTip();

private:
    void OnConfirm();
    engine::Routine Countdown();
    engine::RoutineHandle countdown_;
};

}  // namespace game
