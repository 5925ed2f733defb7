/*
 * Collects reset callbacks and replays them in registration order.
 */
#include "engine/core/Static.h"

#include <vector>

namespace engine {

namespace {
// Built on first call, so static initialisers in other files can register.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool OnRuntimeReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ResetStatics() {
    for (auto& reset : Resets()) reset();
}

}  // namespace engine
