#include "game/scripting/DestroyTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void DestroyTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    // A second entry finds the objects already gone; that is no fault.
    for (const auto& target : toDestroy)
        if (engine::SceneObject* obj = target.Get()) engine::Destroy(obj);
}

ENGINE_FIELDS(DestroyTrigger) { f.Field("toDestroy", &T::toDestroy); }

}  // namespace game
