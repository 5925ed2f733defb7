#include "game/audio/AgentFootSteps.h"

namespace game {

bool AgentFootSteps::IsWalking() {
    engine::NavMeshAgent* walker = agent.Get();
    ReportOnce(reportedMissing_, walker == nullptr, "agent is not set; it plays no steps", engine::LogType::Error);
    return walker && !walker->isStopped();
}

}  // namespace game
