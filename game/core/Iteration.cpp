/*
 * Compares a fixed step with the shared counter's current count.
 */
#include "game/core/Iteration.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace game {

bool Iteration::IsIteration() const {
    if (!counter) {
        engine::Log::Error("Set Counter!");
        return false;
    }
    // A test for equality, not a threshold: with step 3 it is true at 3 and false again at 4.
    return iteraton == counter->Iteration();
}

ENGINE_FIELDS(Iteration) {
    f.Field("counter", &T::counter);
    f.Field("iteraton", &T::iteraton).Unit("units");
}

}  // namespace game
