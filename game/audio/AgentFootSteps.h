#pragma once

#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/audio/FootSteps.h"

namespace game {

/// Footsteps of a navigation agent: they run while the agent is not stopped.
/// With autoPlayFootsteps off, steps come only from animation events (Step).
class AgentFootSteps : public FootSteps {
    ENGINE_TYPE(AgentFootSteps)
public:
    engine::Ref<engine::NavMeshAgent> agent;  ///< The walker whose stopped flag is read.
    bool autoPlayFootsteps = true;            ///< Step on the timer; off leaves the steps to animation events.

    /// The agent is not stopped.
    bool IsWalking() override;
    /// autoPlayFootsteps.
    bool canFootstep() override { return autoPlayFootsteps; }
};

}  // namespace game
