/*
 * Runs a chain of delayed calls: Start resolves the panel and label and schedules ShowTip, which
 * restarts the countdown coroutine and schedules itself again. Countdown unlocks the button, whose
 * click leads to OnConfirm. Confirming leaves the schedule alone, so the next tip comes whether or
 * not this one was confirmed.
 */
#include "game/services/TipTimer.h"

#include "engine/core/Fields.h"
#include "game/services/Quorl_CanvasController.h"

namespace game {

ENGINE_MESSAGES(TipTimer) { m.Op("ShowTip", &TipTimer::ShowTip); }

void TipTimer::Start() {
    if (transform().childCount() > 0) TipPanel = &transform().GetChild(0)->gameObject();
    else engine::Log::Error("TipTimer on '" + name() + "': it has no child to use as its tip panel");
    if (engine::Button* button = Confirm_btn.Get()) {
        Confirm_Text = button->GetComponentInChildren<engine::Text>(true);
        button->onClick.Add(*this, [this] { OnConfirm(); });
    } else {
        engine::Log::Error("TipTimer on '" + name() + "': Confirm_btn is not set; the tip cannot be confirmed");
    }
    if (engine::SceneObject* panel = TipPanel.Get()) panel->SetActive(false);
    Invoke("ShowTip", kFirstDelay);
}

void TipTimer::ShowTip() {
    if (engine::SceneObject* panel = TipPanel.Get()) panel->SetActive(true);
    if (engine::Button* button = Confirm_btn.Get()) button->interactable(false);
    // A countdown still running from an earlier tip would write to the same label and unlock the
    // button too early.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
    // One chain of tips, however often the tip is asked for.
    CancelInvoke("ShowTip");
    Invoke("ShowTip", kRepeatDelay);
}

void TipTimer::OnConfirm() {
    // With no framework canvas listening the tip simply closes.
    Quorl_CanvasController::ShowPausePanel().Invoke("继续游戏");
    if (engine::SceneObject* panel = TipPanel.Get()) panel->SetActive(false);
}

engine::Routine TipTimer::Countdown() {
    // Shows 3, 2 and 1 for a second each, so the button unlocks after about three seconds.
    for (int i = kCountdown; i >= 1; --i) {
        if (engine::Text* label = Confirm_Text.Get()) label->text(std::to_string(i));
        co_await engine::WaitSeconds(1);
    }
    if (engine::Text* label = Confirm_Text.Get()) label->text("确认");
    if (engine::Button* button = Confirm_btn.Get()) button->interactable(true);
}

ENGINE_FIELDS(TipTimer) {
    f.Field("TipPanel", &T::TipPanel);
    f.Field("Confirm_btn", &T::Confirm_btn);
    f.Field("Confirm_Text", &T::Confirm_Text);
}

}  // namespace game
