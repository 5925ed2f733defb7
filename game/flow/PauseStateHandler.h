#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/PlayerState.h"
#include "game/flow/PauseMenuBehavior.h"

namespace game {

/// Follows the pause menu into the player's state: paused is the interface
/// camera state with the position locked, playing is free look and free to move.
class PauseStateHandler : public engine::Behaviour {
    ENGINE_TYPE(PauseStateHandler)
public:
    engine::Ref<PauseMenuBehavior> pauseMenu;
    std::shared_ptr<PlayerState> state;

    /// Subscribes to the menu's toggles; when the menu has started already, takes its current state at once.
    void Start() override;

    /// The menu opened (true) or closed (false).
    void OnPauseToggled(bool isPaused);
};

}  // namespace game
