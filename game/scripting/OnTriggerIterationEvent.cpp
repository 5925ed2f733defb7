/*
 * Gates the inherited trigger response: while IsIteration is false an entry records no collider,
 * runs no action and leaves the object active for a later entry.
 */
#include "game/scripting/OnTriggerIterationEvent.h"

#include "engine/core/Fields.h"

namespace game {

void OnTriggerIterationEvent::OnTriggerEnter(engine::Collider& other) {
    Iteration* step = iteration.Get();
    if (!step) {
        engine::Log::Error("OnTriggerIterationEvent on '" + name() + "': iteration is not set, so it never fires");
        return;
    }
    if (step->IsIteration()) OnTriggerEvent::OnTriggerEnter(other);
}

ENGINE_FIELDS(OnTriggerIterationEvent) { f.Field("iteration", &T::iteration); }

}  // namespace game
