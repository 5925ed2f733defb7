#pragma once

#include <cstdint>

#include "game/core/Resetable.h"

namespace game {

/// Who has the player's camera and whether the player may move, shared by the
/// movement, the camera, the menus and the monsters.
class PlayerState : public Resetable {
public:
    enum class State : std::int32_t {
        UI = 0,      ///< A menu has the pointer.
        World = 1,   ///< The look pad turns the camera.
        Locked = 2,  ///< A look-at target has the camera.
    };

    /// True freezes the player's movement.
    bool LockedPosition() const { return LockedPosition_; }
    void LockedPosition(bool value) { LockedPosition_ = value; }
    State cameraState() const { return cameraState_; }

    /// Entering UI frees the system pointer; other states leave it alone.
    void SetState(State newState);
    /// World, free to move.
    void ResetState() override;

private:
    bool LockedPosition_ = false;
    State cameraState_ = State::UI;  // the enumeration's zero until a reset or SetState
};

}  // namespace game
