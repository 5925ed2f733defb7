/*
 * Applies toggleVal to one object once the base class lets an entry through; it is a fixed state,
 * not a flip, so repeats change nothing more.
 */
#include "game/scripting/ObjectEnableTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void ObjectEnableTrigger::Activate(engine::Collider& /*other*/) {
    engine::SceneObject* target = gObject.Get();
    if (!target) {
        engine::Log::Error("ObjectEnableTrigger on '" + name() + "': gObject is not set");
        return;
    }
    target->SetActive(toggleVal);
}

ENGINE_FIELDS(ObjectEnableTrigger) {
    f.Field("gObject", &T::gObject);
    f.Field("toggleVal", &T::toggleVal);
}

}  // namespace game
