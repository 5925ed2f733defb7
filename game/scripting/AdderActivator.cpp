#include "game/scripting/AdderActivator.h"

namespace game {

void AdderActivator::OnTriggerEnter(engine::Collider& /*other*/) {
    if (TriggerAdder* target = adder.Get()) target->IsActive = true;
    else engine::Log::Error("AdderActivator on '" + name() + "': adder is not set");
}

}  // namespace game
