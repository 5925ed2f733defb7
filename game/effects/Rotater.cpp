/*
 * Turns the object by one frame's share in each Update: axis (0, 1, 0) at speed 90 gives 90
 * degrees per second at any frame rate.
 */
#include "game/effects/Rotater.h"

#include "engine/core/Fields.h"

namespace game {

ENGINE_MESSAGES(Rotater) { m.Op("ToggleRotation", &Rotater::ToggleRotation); }

void Rotater::Update() {
    if (IsRotating) transform().Rotate(axis * speed * engine::Time::deltaTime(), engine::Space::Self);
}

ENGINE_FIELDS(Rotater) {
    f.Field("axis", &T::axis);
    f.Field("speed", &T::speed);
    f.Field("IsRotating", &T::IsRotating);
}

}  // namespace game
