/*
 * Arms the linked leveler on entry and leaves the meter alone; that rises only when something
 * enters the leveler itself.
 */
#include "game/scripting/LevelerActivator.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace game {

void LevelerActivator::OnTriggerEnter(engine::Collider& /*other*/) {
    if (FunLeveler* target = leveler.Get()) target->SetActive(true);
    else engine::Log::Error("LevelerActivator on '" + name() + "': leveler is not set");
}

ENGINE_FIELDS(LevelerActivator) { f.Field("leveler", &T::leveler); }

}  // namespace game
