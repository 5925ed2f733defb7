#include "game/core/Multiplier.h"

namespace game {

void Multiplier::ResetState() { currIterations = 0; }
void Multiplier::Iterate() { ++currIterations; }
bool Multiplier::Ended() { return currIterations >= totalIterations; }

}  // namespace game
