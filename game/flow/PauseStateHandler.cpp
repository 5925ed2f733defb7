#include "game/flow/PauseStateHandler.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace game {

void PauseStateHandler::Start() {
    if (PauseMenuBehavior* menu = pauseMenu.Get()) {
        menu->OnToggle.Add(this, &PauseStateHandler::OnPauseToggled);
        // A menu that started first has already run its start-up close; follow
        // it now, so the player's state does not depend on which started first.
        if (menu->hasStarted()) OnPauseToggled(menu->IsPaused());
    } else
        engine::Log::Error("PauseStateHandler on '" + name() +
                           "': pauseMenu is not set; pausing leaves the player as is");
}

void PauseStateHandler::OnPauseToggled(bool isPaused) {
    if (!state) {
        engine::Log::Error("PauseStateHandler on '" + name() +
                           "': state is not set; the player's state is not changed");
        return;
    }
    // Entering UI frees the cursor; going back to World leaves it free.
    state->SetState(isPaused ? PlayerState::State::UI : PlayerState::State::World);
    state->LockedPosition(isPaused);
}

ENGINE_FIELDS(PauseStateHandler) {
    f.Field("pauseMenu", &T::pauseMenu);
    f.Field("state", &T::state);
}

}  // namespace game
