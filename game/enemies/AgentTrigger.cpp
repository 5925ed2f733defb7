/*
 * Sends the walker at most once: the first Activate uses up the trigger, whether or not both
 * references are set.
 */
#include "game/enemies/AgentTrigger.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void AgentTrigger::Activate(engine::Collider&) {
    if (triggered) return;
    triggered = true;
    AgentWalkBehavior* walker = agent.Get();
    engine::Transform* waypoint = agentWaypoint.Get();
    if (walker && waypoint) {
        // The position is read now, so moving the waypoint later does not redirect the walker.
        walker->SetWaypoint(waypoint->position());
    } else {
        // With both references empty, only agent is named.
        engine::Log::Error(std::string(TypeName()) + " on '" + name() + "': no " +
                           (walker ? "agentWaypoint" : "agent") + " is set, so no walker is sent");
    }
    gameObject().SetActive(false);
}

ENGINE_FIELDS(AgentTrigger) {
    f.Field("agent", &T::agent);
    f.Field("agentWaypoint", &T::agentWaypoint);
    f.Field("triggered", &T::triggered);
}

}  // namespace game
