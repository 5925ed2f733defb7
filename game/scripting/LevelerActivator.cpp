#include "game/scripting/LevelerActivator.h"

#include "engine/core/Log.h"

namespace game {

void LevelerActivator::OnTriggerEnter(engine::Collider& /*other*/) {
    if (FunLeveler* target = leveler.Get()) target->SetActive(true);
    else engine::Log::Error("LevelerActivator on '" + name() + "': leveler is not set");
}

}  // namespace game
