#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/AgentWalkBehavior.h"
#include "game/scripting/IterationTrigger.h"

namespace game {

/// A one-shot trigger volume that sends a walker to a waypoint, then takes
/// itself out of the scene by deactivating its object.
class AgentTrigger : public IterationTrigger {
    ENGINE_TYPE(AgentTrigger)
public:
    engine::Ref<AgentWalkBehavior> agent;          ///< The walker to send.
    engine::Ref<engine::Transform> agentWaypoint;  ///< Where to send it: this transform's position.
    bool triggered = false;                        ///< Whether it has fired; it fires once.

    void Activate(engine::Collider& coll) override;
};

}  // namespace game
