/*
 * Turns an entry into one counter step while armed.
 */
#include "game/scripting/TriggerAdder.h"

#include "engine/core/Fields.h"

namespace game {

void TriggerAdder::OnTriggerEnter(engine::Collider& /*other*/) {
    if (!IsActive) return;
    if (counter) counter->Iterate();
    else engine::Log::Error("TriggerAdder on '" + name() + "': counter is not set");
    // Disarms even when counter is unset, so with autoDeactivate the error is logged once per
    // arming.
    if (autoDeactivate) IsActive = false;
}

ENGINE_FIELDS(TriggerAdder) {
    f.Field("IsActive", &T::IsActive);
    f.Field("autoDeactivate", &T::autoDeactivate);
    f.Field("counter", &T::counter);
}

}  // namespace game
