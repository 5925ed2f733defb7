/*
 * Gates entries for derived triggers: OnTriggerEnter asks ShouldActivate, which consults the
 * Iteration, and only then calls the subclass's Activate.
 */
#include "game/scripting/IterationTrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void IterationTrigger::FindIteration() {
    // A reference that is already set wins; the lookup fills only an empty one.
    if (!iteration) iteration = GetComponent<Iteration>();
}

void IterationTrigger::Start() { FindIteration(); }

bool IterationTrigger::ShouldActivate() {
    // Tested before the lookup, so a trigger that acts on every entry needs no Iteration.
    if (!OnIteration) return true;
    // A physics step can report an entry before this component's first frame.
    if (!hasStarted()) FindIteration();
    Iteration* step = iteration.Get();
    if (!step) {
        engine::Log::Error(std::string(TypeName()) + " on '" + name() +
                           "': no Iteration is set or on its object, so it never fires");
        return false;
    }
    return step->IsIteration();
}

void IterationTrigger::OnTriggerEnter(engine::Collider& other) {
    if (ShouldActivate()) Activate(other);
}

ENGINE_FIELDS(IterationTrigger) {
    f.Field("iteration", &T::iteration);
    f.Field("OnIteration", &T::OnIteration);
}

}  // namespace game
