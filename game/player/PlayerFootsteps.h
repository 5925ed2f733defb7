#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/audio/FootSteps.h"
#include "game/core/PlayerState.h"
#include "game/player/PlayerMovement.h"

namespace game {

/// The player's footsteps: they run while the player walks free, and a due
/// step waits for the movement stick to be pushed.
class PlayerFootsteps : public FootSteps {
    ENGINE_TYPE(PlayerFootsteps)
public:
    engine::Ref<PlayerMovement> pMovement;  ///< The player whose movement state is read.
    std::shared_ptr<PlayerState> pState;    ///< Shared player state; a locked position is not walking.

    /// In the walking movement state with the position free.
    bool IsWalking() override;
    /// The movement stick is deflected.
    bool canFootstep() override;
};

}  // namespace game
