/*
 * Supplies the walking test that the FootSteps update asks for before its step timer runs; a
 * missing agent counts as standing still.
 */
#include "game/audio/AgentFootSteps.h"

#include "engine/core/Fields.h"

namespace game {

bool AgentFootSteps::IsWalking() {
    engine::NavMeshAgent* walker = agent.Get();
    reported_.Check(walker == nullptr, *this, "agent is not set; it plays no steps");
    return walker && !walker->isStopped();
}

ENGINE_FIELDS(AgentFootSteps) {
    f.Field("agent", &T::agent);
    f.Field("autoPlayFootsteps", &T::autoPlayFootsteps);
}

}  // namespace game
