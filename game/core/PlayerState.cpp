/*
 * Keeps the camera state and the movement lock as two independent values; SetState leaves the lock
 * alone.
 */
#include "game/core/PlayerState.h"

#include "engine/core/Fields.h"
#include "engine/core/Platform.h"

namespace game {

void PlayerState::SetState(State newState) {
    if (newState == State::UI) {
        engine::Cursor::visible(true);
        engine::Cursor::lockState(engine::CursorLockMode::None);
    }
    cameraState_ = newState;
}

void PlayerState::ResetState() {
    // Written directly to the field; the cursor's visibility and lock mode stay as they were.
    cameraState_ = State::World;
    LockedPosition_ = false;
}

ENGINE_FIELDS(PlayerState) { f.Property("LockedPosition", &T::LockedPosition, &T::LockedPosition); }

}  // namespace game
