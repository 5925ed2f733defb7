/*
 * Lets steps run while the player is in the walking state with its position free, and tells
 * whether the stick is off centre.
 */
#include "game/player/PlayerFootsteps.h"

#include <string>

#include "engine/core/Fields.h"
#include "game/input/Joystick.h"

namespace game {

bool PlayerFootsteps::IsWalking() {
    PlayerMovement* movement = pMovement.Get();
    std::string missing;
    if (!movement) missing = "pMovement";
    // Both links are tested before reporting, so one message can name both, as in "pMovement,
    // pState".
    if (!pState) missing += missing.empty() ? "pState" : ", pState";
    reported_.CheckKeyed(!missing.empty(), *this, "missing", "missing " + missing + "; it plays no steps");
    if (!missing.empty()) return false;
    return movement->IsState(PlayerMovement::MoveState::walking) && !pState->LockedPosition();
}

bool PlayerFootsteps::canFootstep() { return glm::length(Joystick::deltapos.get()) > 0; }

ENGINE_FIELDS(PlayerFootsteps) {
    f.Field("pMovement", &T::pMovement);
    f.Field("pState", &T::pState);
}

}  // namespace game
