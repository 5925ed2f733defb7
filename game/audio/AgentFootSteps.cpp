#include "game/audio/AgentFootSteps.h"

namespace game {

bool AgentFootSteps::IsWalking() {
    engine::NavMeshAgent* walker = agent.Get();
    reported_.Check(walker == nullptr, *this, "agent is not set; it plays no steps");
    return walker && !walker->isStopped();
}

}  // namespace game
