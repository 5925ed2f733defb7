/*
 * Announces a step, then counts it.
 */
#include "game/core/Counter.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Fields.h"

namespace game {

void Counter::Iterate() {
    if (OnIterate) {
        auto callback = OnIterate;  // a callback may replace OnIterate
        engine::Guarded(nullptr, "Counter.OnIterate", callback);
    }
    // Adds to whatever the callback left behind: if it sets Iteration to 5, the count ends at 6.
    ++_iteration;
}

ENGINE_FIELDS(Counter) {
    f.Field("DefaultValue", &T::DefaultValue);
    f.Property("Iteration", &T::Iteration, &T::Iteration);
}

}  // namespace game
