#include "game/core/Iteration.h"

#include "engine/core/Log.h"

namespace game {

bool Iteration::IsIteration() const {
    if (!counter) {
        engine::Log::Error("Set Counter!");
        return false;
    }
    return iteraton == counter->Iteration();
}

}  // namespace game
