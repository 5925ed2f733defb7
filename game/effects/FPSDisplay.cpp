/*
 * Smooths real frame time: from 0, steady 0.02 s frames give 0.002, then 0.0038.
 */
#include "game/effects/FPSDisplay.h"

#include "engine/core/Fields.h"

namespace game {

void FPSDisplay::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

ENGINE_FIELDS(FPSDisplay) { f.Field("deltaTime", &T::deltaTime); }

}  // namespace game
