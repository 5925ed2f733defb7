#include "game/enemies/AgentWalkBehavior.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/navigation/NavMesh.h"

namespace game {

ENGINE_MESSAGES(AgentWalkBehavior) {
    m.Op("SetSpeed", &AgentWalkBehavior::SetSpeed).Op("UpdateDestination", &AgentWalkBehavior::UpdateDestination);
}

namespace {

// How far from a waypoint the walkable mesh is searched, metres.
constexpr float kWaypointReach = 100;

const char* Word(bool value) { return value ? "True" : "False"; }

}  // namespace

void AgentWalkBehavior::Start() {
    SetSpeed(walkSpeed);
    // Waypoints handed over before this first frame (a trigger entered early) are kept and walked.
    if (waypoints.empty()) {
        if (engine::NavMeshAgent* a = Agent()) a->isStopped(true);
    } else {
        UpdateDestination();
    }
}

void AgentWalkBehavior::Update() {
    if (waypoints.empty()) return;
    engine::NavMeshAgent* a = Agent();
    if (!a || a->remainingDistance() >= stopDistance) return;
    waypoints.pop_front();
    if (waypoints.empty()) a->isStopped(true);
    else UpdateDestination();
}

void AgentWalkBehavior::SetSpeed(float speed) {
    walkSpeed = speed;
    if (engine::NavMeshAgent* a = Agent()) a->speed(speed);
}

void AgentWalkBehavior::SetWaypoint(engine::Vector3 waypoint) {
    engine::NavMeshHit hit;
    const bool found = engine::NavMesh::SamplePosition(waypoint, hit, kWaypointReach, engine::NavMesh::AllAreas);
    engine::Log::Info(Word(found));
    // Off the mesh the walker could never reach it; queueing it would only stall the queue.
    if (!found) return;
    waypoints.push_back(hit.position);
    UpdateDestination();
}

void AgentWalkBehavior::SetWaypoints(const std::vector<engine::Vector3>& newWaypoints) {
    for (const engine::Vector3& point : newWaypoints) SetWaypoint(point);
    // Points that were all off the mesh leave nothing to walk to; that is not the caller's fault.
    if (waypoints.empty() && !newWaypoints.empty()) return;
    UpdateDestination();
}

void AgentWalkBehavior::UpdateDestination() {
    if (waypoints.empty()) {
        engine::Log::Error(std::string(TypeName()) + " on '" + name() +
                           "': no waypoint is queued, so there is no destination to walk to");
        return;
    }
    engine::NavMeshAgent* a = Agent();
    if (!a) return;
    engine::Log::Info(Word(a->SetDestination(waypoints.front())));
    a->isStopped(false);
}

engine::NavMeshAgent* AgentWalkBehavior::Agent() {
    engine::NavMeshAgent* a = agent.Get();
    if (!a) ReportMissing("agent");
    return a;
}

void AgentWalkBehavior::ReportMissing(const std::string& what) {
    reported_.SayKeyed(*this, what, "no " + what + " is set, so it does not walk");
}

ENGINE_FIELDS(AgentWalkBehavior) {
    f.Field("agent", &T::agent);
    f.Field("walkSpeed", &T::walkSpeed).Unit("m/s").Min(0);
    f.Field("stopDistance", &T::stopDistance).Unit("m").Min(0);
}

}  // namespace game
