#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "game/core/PlayerState.h"

namespace game {

/// Keeps one player: a player brought in by a later scene removes itself on
/// creation. On start it frees the shared player state and fades the picture in.
class PlayerInstanceHandler : public engine::Behaviour {
    ENGINE_TYPE(PlayerInstanceHandler)
public:
    std::shared_ptr<PlayerState> state;  ///< The shared player state, freed on start.

    void Awake() override;
    void Start() override;

private:
    /// Set once this handler has passed its creation check (so it is the player that was there first).
    bool settled_ = false;
};

}  // namespace game
