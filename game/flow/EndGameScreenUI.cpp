/*
 * Runs the end screen: Start launches a routine that requests the win placement, fades in and then
 * waits closeTime, while EnterGame leaves for the title screen without waiting for that routine.
 */
#include "game/flow/EndGameScreenUI.h"

#include "engine/core/Fields.h"
#include "game/flow/ScreenLinks.h"
#include "game/services/ADSS.h"

namespace game {

ENGINE_MESSAGES(EndGameScreenUI) { m.Op("EnterGame", &EndGameScreenUI::EnterGame); }

void EndGameScreenUI::Start() { StartRoutine(StartUp()); }

engine::Routine EndGameScreenUI::StartUp() {
    if (ADSS* ads = ADSS::Instance()) ads->ShowAD_Win();
    // No root or no fader: no fade-in, and nothing to wait for.
    engine::Ref<LoadFader> fader(ScreenLinks::UIFader());
    if (fader) {
        fader->FadeIn();
        // The null test in the condition ends the wait if the fader is destroyed during the fade.
        co_await engine::WaitUntil([fader] { return !fader || !fader->IsFadedOut(); });
    }
    co_await engine::WaitSeconds(closeTime);
    engine::Log::Info("closing");
}

void EndGameScreenUI::EnterGame() {
    ScreenLinks::DestroyUIRoot();
    if (LevelManager* manager = ScreenLinks::Manager("EndGameScreenUI on '" + name() + "'", "LoadMainMenu"))
        manager->LoadMainMenu();
}

ENGINE_FIELDS(EndGameScreenUI) { f.Field("closeTime", &T::closeTime); }

}  // namespace game
