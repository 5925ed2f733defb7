#include "game/effects/Rotater.h"

namespace game {

ENGINE_MESSAGES(Rotater) { m.Op("ToggleRotation", &Rotater::ToggleRotation); }

void Rotater::Update() {
    if (IsRotating) transform().Rotate(axis * speed * engine::Time::deltaTime(), engine::Space::Self);
}

}  // namespace game
