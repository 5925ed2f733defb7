/*
 * Freezes the game while its panel is enabled and restores the earlier time scale on disable; the
 * panel's button ignores presses until a short delay has passed.
 */
#include "game/services/Quorl_PausePanelController.h"

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

namespace game {

void Quorl_PausePanelController::OnEnable() {
    // Read before the next line zeroes it; OnDisable puts this value back.
    PauseTimeScale = engine::Time::timeScale();
    engine::Time::timeScale(0);
    if (engine::Button* button = GetComponentInChildren<engine::Button>(true)) button->interactable(false);
    else engine::Log::Error("Quorl_PausePanelController on '" + name() + "': the panel has no button");
    StartRoutine(EnableButtonLater());
}

void Quorl_PausePanelController::OnDisable() { engine::Time::timeScale(PauseTimeScale); }

void Quorl_PausePanelController::Reset() { gameObject().name(PanelName); }

engine::Routine Quorl_PausePanelController::EnableButtonLater() {
    // A wait in scaled time would not end while the scale is 0.
    co_await engine::WaitRealSeconds(kButtonDelay);
    if (engine::Button* button = GetComponentInChildren<engine::Button>(true)) button->interactable(true);
}

ENGINE_FIELDS(Quorl_PausePanelController) { f.Field("PauseTimeScale", &T::PauseTimeScale).Min(0); }

}  // namespace game
