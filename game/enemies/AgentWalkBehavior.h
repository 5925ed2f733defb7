#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game {

/// A scripted walker: it stands until it is given a waypoint, then walks its
/// queue of waypoints one after another and stops at the last. The head of the
/// queue is always where it is going, so points added on the way are visited
/// afterwards, in the order they were added.
///
/// A missing agent is a set-up fault: logged once as an error naming the walker.
class AgentWalkBehavior : public engine::Behaviour {
    ENGINE_TYPE(AgentWalkBehavior)
public:
    engine::Ref<engine::NavMeshAgent> agent;  ///< Moves the walker over the walkable mesh.
    float walkSpeed = 0;        ///< Agent speed, metres per second; applied before the first frame. [>= 0]
    float stopDistance = 0.2f;  ///< Remaining path length under which a waypoint counts as reached, metres. [>= 0]
    std::deque<engine::Vector3> waypoints;  ///< Queued destinations, first in first out; the head is the current one.

    /// walkSpeed and the agent's speed. [>= 0]
    void SetSpeed(float speed);
    /// Queues the mesh point nearest waypoint within 100 m (every area), logging
    /// "True" or "False" for whether there is one, and walks to the head of the
    /// queue. A waypoint with no mesh in reach is not queued.
    void SetWaypoint(engine::Vector3 waypoint);
    /// SetWaypoint for each point in order, then UpdateDestination once more.
    void SetWaypoints(const std::vector<engine::Vector3>& newWaypoints);
    /// Sends the agent to the head of the queue, logging "True" or "False" for
    /// whether it took the destination, and lets it move.
    void UpdateDestination();

    void Start() override;
    void Update() override;

private:
    engine::NavMeshAgent* Agent();
    void ReportMissing(const std::string& what);
    engine::LogOnce reported_;  // set-up faults already logged
};

}  // namespace game
