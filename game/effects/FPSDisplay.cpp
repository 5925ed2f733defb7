#include "game/effects/FPSDisplay.h"

namespace game {

void FPSDisplay::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

}  // namespace game
