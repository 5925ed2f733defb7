/*
 * Arms the linked adder by setting its flag to true, so repeated entries do not add up.
 */
#include "game/scripting/AdderActivator.h"

#include "engine/core/Fields.h"

namespace game {

void AdderActivator::OnTriggerEnter(engine::Collider& /*other*/) {
    if (TriggerAdder* target = adder.Get()) target->IsActive = true;
    else engine::Log::Error("AdderActivator on '" + name() + "': adder is not set");
}

ENGINE_FIELDS(AdderActivator) { f.Field("adder", &T::adder); }

}  // namespace game
