#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/PlayerState.h"

namespace game {

/// A point of interest that can take the camera over: while active the pivot
/// turns smoothly toward it, the look input is ignored and (optionally) the
/// player is frozen; on release free look resumes from where the camera ended up.
class CameraTarget : public engine::Behaviour {
    ENGINE_TYPE(CameraTarget)
public:
    bool active = false;                     ///< The target wants the camera.
    float lookAtSmoothing = 5;               ///< Turning rate: fraction of the way per second. [>= 0]
    bool lockPosition = true;                ///< Also freeze the player while active.
    engine::Ref<engine::Transform> mainCam;  ///< The camera pivot, found before the first frame.
    std::shared_ptr<PlayerState> pState;     ///< Shared player state.
    bool _active = false;                    ///< Whether the take-over has been applied.

    /// Takes the camera over (true) or hands it back (false) at once.
    void ToggleActive(bool toggleVal);

    void Start() override;
    void LateUpdate() override;

private:
    bool FindPivot();
    engine::LogOnce missing_;
    bool hadPivot_ = false;  // a pivot that is gone now left with its player: the run moved on, no fault
};

}  // namespace game
