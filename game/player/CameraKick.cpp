/*
 * Gives the object a push along its parent's Z axis and tweens it back to the position recorded in
 * Start.
 */
#include "game/player/CameraKick.h"

#include "engine/core/Fields.h"
#include "engine/core/Messages.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_MESSAGES(CameraKick) { m.Op("Kick", &CameraKick::Kick); }

void CameraKick::Start() { defaultPos = transform().localPosition(); }

void CameraKick::Kick(float dist) {
    kickTween.Kill(false);
    // Measured from rest, not from the current position, so rapid kicks do not add up.
    transform().localPosition(defaultPos + engine::Vector3(0, 0, dist));
    kickTween = engine::DOLocalMove(transform(), defaultPos, moveBackDur);
}

ENGINE_FIELDS(CameraKick) {
    f.Field("moveBackDur", &T::moveBackDur).Unit("s").Min(0);
    f.Field("defaultPos", &T::defaultPos);
}

}  // namespace game
