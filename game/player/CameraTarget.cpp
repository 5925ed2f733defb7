#include "game/player/CameraTarget.h"

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/player/CameraControls.h"

namespace game {

ENGINE_MESSAGES(CameraTarget) { m.Op("ToggleActive", &CameraTarget::ToggleActive); }

void CameraTarget::ToggleActive(bool toggleVal) {
    active = toggleVal;
    _active = toggleVal;
    if (!pState) {
        engine::Log::Error("CameraTarget on '" + name() + "': missing pState; the player state is not changed");
        return;
    }
    pState->SetState(toggleVal ? PlayerState::State::Locked : PlayerState::State::World);
    if (lockPosition) pState->LockedPosition(toggleVal);
}

bool CameraTarget::FindPivot() {
    if (mainCam) return true;
    if (auto* controls = engine::FindObjectOfType<CameraControls>()) mainCam = controls->camPivot;
    return mainCam.IsAlive();
}

void CameraTarget::Start() { FindPivot(); }

void CameraTarget::LateUpdate() {
    if (!pState) {
        missing_.SayKeyed(*this, "missing", "missing pState; it does nothing");
        return;
    }
    if (active) {
        if (!_active) {
            pState->SetState(PlayerState::State::Locked);
            if (lockPosition) pState->LockedPosition(true);
            engine::Log::Info("Setting state");
            _active = true;
        }
        // A player that arrived after this target started (or replaced the old one) is picked up here.
        if (!FindPivot()) {
            // A killed player is taken away while the killer still holds the view; only a target that never
            // found a camera is a fault of the scene.
            if (!hadPivot_) missing_.SayKeyed(*this, "missing", "no camera pivot (no CameraControls in the scenes)");
            return;
        }
        missing_.Clear();
        hadPivot_ = true;
        engine::Transform& pivot = *mainCam;
        const engine::Vector3 toTarget = transform().position() - pivot.position();
        if (engine::Magnitude(toTarget) <= 0) return;  // no direction to face from inside the target
        const engine::Quaternion look = engine::LookRotation(toTarget, engine::kVectorUp);
        pivot.rotation(engine::Slerp(pivot.rotation(), look, lookAtSmoothing * engine::Time::deltaTime()));
    } else if (_active) {
        engine::Log::Info("Setting state");
        pState->SetState(PlayerState::State::World);
        if (lockPosition) pState->LockedPosition(false);
        _active = false;
    }
}

ENGINE_FIELDS(CameraTarget) {
    f.Field("active", &T::active);
    f.Field("lookAtSmoothing", &T::lookAtSmoothing).Unit("1/s").Min(0);
    f.Field("lockPosition", &T::lockPosition);
    f.Field("mainCam", &T::mainCam);
    f.Field("pState", &T::pState);
    f.Field("_active", &T::_active);
}

}  // namespace game
