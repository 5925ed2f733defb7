/*
 * Counts uses against a limit without enforcing it; Iterate goes on past the total.
 */
#include "game/core/Multiplier.h"

#include "engine/core/Fields.h"

namespace game {

void Multiplier::ResetState() { currIterations = 0; }
void Multiplier::Iterate() { ++currIterations; }
// From a count of 0, a total of 2 ends at the second use, and a total of 0 has ended already.
bool Multiplier::Ended() { return currIterations >= totalIterations; }

ENGINE_FIELDS(Multiplier) {
    f.Field("multiplier", &T::multiplier);
    f.Field("totalIterations", &T::totalIterations).Min(0);
    f.Field("currIterations", &T::currIterations);
}

}  // namespace game
