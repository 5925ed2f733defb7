/*
 * Runs a shake from two timers: currDuration bounds the whole shake, and currFreqTime spaces the
 * jumps within it. Shake only sets them up; Update does the moving.
 */
#include "game/player/CameraShake.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/player/ShakeCore.h"

namespace game {

void CameraShake::Start() { defaultPos = transform().localPosition(); }

void CameraShake::Shake(ShakeProfile prof) {
    currProfile = prof;
    currDuration = Timer(prof.duration);
    currFreqTime = shake::NextJumpTimer(currProfile);
}

void CameraShake::Update() {
    // The empty case is tested first, so no timer is read before the first shake.
    if (!currDuration || currDuration->CheckUpdateTimer()) {
        transform().localPosition(defaultPos);
        return;
    }
    if (currFreqTime.CheckUpdateTimer()) {
        // A fresh interval is drawn for each jump, which keeps the rhythm irregular.
        currFreqTime = shake::NextJumpTimer(currProfile);
        // The sign stays as drawn: a narrow spread keeps the camera on one side of its rest.
        transform().localPosition(defaultPos + shake::Offset(currProfile, false));
    }
}

ENGINE_FIELDS(CameraShake::ShakeProfile) { shake::DeclareProfileFields(f); }

ENGINE_FIELDS(CameraShake) {
    f.Field("currProfile", &T::currProfile);
    f.Field("currDuration", &T::currDuration);
    f.Field("currFreqTime", &T::currFreqTime);
    f.Field("defaultPos", &T::defaultPos);
}

}  // namespace game
