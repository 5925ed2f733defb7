#include "game/scripting/TriggerAdder.h"

namespace game {

void TriggerAdder::OnTriggerEnter(engine::Collider& /*other*/) {
    if (!IsActive) return;
    if (counter) counter->Iterate();
    else engine::Log::Error("TriggerAdder on '" + name() + "': counter is not set");
    if (autoDeactivate) IsActive = false;
}

}  // namespace game
