/*
 * Rewinds a shared timer by clearing only its elapsed time.
 */
#include "game/core/ObjectTimer.h"

#include "engine/core/Fields.h"

namespace game {

void ObjectTimer::ResetState() { timer.CurrentDuration(0); }

ENGINE_FIELDS(ObjectTimer) { f.Field("timer", &T::timer).Unit("s").Min(0); }

}  // namespace game
