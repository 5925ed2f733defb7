/*
 * Raises a shared meter on entry while armed; SetActive is also registered by name, so a message
 * can arm it.
 */
#include "game/scripting/FunLeveler.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"

namespace game {

ENGINE_MESSAGES(FunLeveler) { m.Op("SetActive", &FunLeveler::SetActive); }

void FunLeveler::OnTriggerEnter(engine::Collider& /*other*/) {
    if (!IsActive_) return;
    if (stat) stat->IncreaseLevel(levelAmount);
    else engine::Log::Error("FunLeveler on '" + name() + "': stat is not set");
    // Runs even when stat is missing, so with autoDeactivate that error appears once per arming.
    if (autoDeactivate) IsActive_ = false;
}

ENGINE_FIELDS(FunLeveler) {
    f.Field("stat", &T::stat);
    f.Field("autoDeactivate", &T::autoDeactivate);
    f.Field("levelAmount", &T::levelAmount).Min(0);
}

}  // namespace game
