#include "game/core/ObjectTimer.h"

namespace game {

void ObjectTimer::ResetState() { timer.CurrentDuration(0); }

}  // namespace game
