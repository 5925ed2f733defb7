/*
 * Holds one agent's tuning values and path state, while NavigationService does the planning and
 * moving. Enabling registers the agent there; disabling or destroying it takes it off again.
 * Setters for values the crowd copies clamp them and set paramsDirty_ only on a real change.
 * SetDestination and Warp need a registered agent and otherwise log an error and return false.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavigationService.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    // Still registered here means nothing has taken the agent off the service yet, so it is done
    // while the object still exists.
    if (!registered_) return;
    if (Runtime* rt = Runtime::Current())
        if (auto* s = rt->FindService<NavigationService>()) s->Unregister(*this);
}

NavigationService* NavMeshAgent::Service() const {
    // Lookups only: an agent being torn down must not bring the service back.
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<NavigationService>() : nullptr;
}

void NavMeshAgent::OnEnable() {
    if (NavigationService* s = NavigationService::Current()) s->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationService* s = Service()) s->Unregister(*this);
}

void NavMeshAgent::speed(float value) {
    // Clamped before the comparison, so -3 on an agent already at 0 counts as no change. With 0 as
    // the first argument, std::max also turns NaN into 0.
    const float wanted = std::max(0.0f, value);
    if (speed_ == wanted) return;  // the crowd's copy is already right
    speed_ = wanted;
    paramsDirty_ = true;
}

void NavMeshAgent::acceleration(float value) {
    const float wanted = std::max(0.0f, value);
    if (acceleration_ == wanted) return;  // the crowd's copy is already right
    acceleration_ = wanted;
    paramsDirty_ = true;
}

void NavMeshAgent::radius(float value) {
    // The floor keeps the radius above zero: radius(0) stores 0.01.
    const float wanted = std::max(0.01f, value);
    if (radius_ == wanted) return;  // the crowd's copy is already right
    radius_ = wanted;
    paramsDirty_ = true;
}

void NavMeshAgent::height(float value) {
    const float wanted = std::max(0.01f, value);
    if (height_ == wanted) return;  // the crowd's copy is already right
    height_ = wanted;
    paramsDirty_ = true;
}

void NavMeshAgent::obstacleAvoidanceType(ObstacleAvoidanceType value) {
    if (avoidance_ == value) return;
    avoidance_ = value;
    paramsDirty_ = true;
}

void NavMeshAgent::isStopped(bool value) {
    isStopped_ = value;
    // Setting true halts through the service each time, even when already stopped; setting false
    // changes only the flag and leaves the path alone.
    if (value)
        if (NavigationService* s = Service()) s->Halt(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationService* s = registered_ ? Service() : nullptr;
    if (!s) {
        Log::Error("NavMeshAgent on '" + gameObject().name() +
                   "': SetDestination needs an enabled agent placed on a nav mesh");
        return false;
    }
    return s->SetDestination(*this, target);
}

Vector3 NavMeshAgent::destination() const { return hasPath_ ? destination_ : nextPosition_; }

void NavMeshAgent::ResetPath() {
    if (NavigationService* s = Service()) s->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationService* s = registered_ ? Service() : nullptr;
    if (!s) {
        Log::Error("NavMeshAgent on '" + gameObject().name() + "': Warp needs an enabled agent");
        return false;
    }
    return s->Warp(*this, position);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    // A figure not marked exact is worked out by the service on demand, so only callers that ask
    // pay for it. With no service the last stored figure is returned.
    if (remainingExact_) return remaining_;
    NavigationService* s = Service();
    return s ? s->ExactRemaining(*this) : remaining_;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationService* s = registered_ ? Service() : nullptr;
    if (!s) return false;
    // The service owns crowdIndex_, so it is read only after Sync has run.
    s->Sync();
    return crowdIndex_ >= 0;
}

NavMeshPath NavMeshAgent::path() const {
    NavigationService* s = Service();
    return s ? s->AgentPath(*this) : NavMeshPath{};
}

ENGINE_FIELDS(NavMeshAgent) {
    f.Field("updatePosition", &T::updatePosition);
    f.Field("updateRotation", &T::updateRotation);
    // Properties go through the setters, so a value set by field gets the same clamping and dirty
    // marking as one set from code.
    f.Property("speed", &T::speed, &T::speed).Unit("m/s").Min(0);
    f.Property("acceleration", &T::acceleration, &T::acceleration).Unit("m/s2").Min(0);
    f.Property("angularSpeed", &T::angularSpeed, &T::angularSpeed).Unit("degrees/s").Min(0);
    f.Property("stoppingDistance", &T::stoppingDistance, &T::stoppingDistance).Unit("m").Min(0);
    f.Property("radius", &T::radius, &T::radius).Unit("m").Min(0);
    f.Property("height", &T::height, &T::height).Unit("m").Min(0);
    f.Property("obstacleAvoidanceType", &T::obstacleAvoidanceType, &T::obstacleAvoidanceType)
        .Names({"None", "Low", "Medium", "High"});
}

}  // namespace engine
