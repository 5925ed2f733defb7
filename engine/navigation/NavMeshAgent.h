#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavigationService;

/// How hard an agent works to steer round other agents.
enum class ObstacleAvoidanceType { None, Low, Medium, High };

/// Moves its object over the nav mesh toward a destination, one step each
/// frame at the navigation phase, steering round other agents (DetourCrowd).
/// The agent is put onto the mesh when enabled (at its position's nearest mesh
/// point within the settings' query extents) and taken off when disabled.
/// Paths are computed at once: SetDestination answers in the same call.
class NavMeshAgent : public Behaviour {
    ENGINE_TYPE(NavMeshAgent)
public:
    ~NavMeshAgent() override;

    /// Top speed, metres per second. [>= 0]
    float speed() const { return speed_; }
    void speed(float value);
    /// How fast it gains and sheds speed, metres per second squared. [>= 0]
    float acceleration() const { return acceleration_; }
    void acceleration(float value);
    /// How fast it turns its object toward its motion, degrees per second. [>= 0]
    float angularSpeed() const { return angularSpeed_; }
    void angularSpeed(float value) { angularSpeed_ = std::max(0.0f, value); }
    /// It stops once the rest of the path is at most this long, metres. [>= 0]
    float stoppingDistance() const { return stoppingDistance_; }
    void stoppingDistance(float value) { stoppingDistance_ = std::max(0.0f, value); }
    /// Radius other agents keep clear of, metres. [> 0]
    float radius() const { return radius_; }
    void radius(float value);
    /// Height, metres. [> 0]
    float height() const { return height_; }
    void height(float value);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void obstacleAvoidanceType(ObstacleAvoidanceType value);

    /// A stopped agent keeps its path but does not move (its velocity is zero at once).
    bool isStopped() const { return isStopped_; }
    void isStopped(bool value);
    /// Whether the simulation writes the object's position / turns the object.
    bool updatePosition = true;
    bool updateRotation = true;

    /// Plans a path to the mesh point nearest target and walks it. Returns
    /// whether a path (complete or partial) was found; on false the previous
    /// path, if any, is kept.
    bool SetDestination(const Vector3& target);
    /// The end of the current path (the requested point snapped onto the mesh);
    /// the agent's own position when it has no path.
    Vector3 destination() const;
    void destination(const Vector3& target) { SetDestination(target); }
    /// Drops the path; the agent slows to a stand.
    void ResetPath();
    /// Moves the agent onto the mesh point nearest position at once, dropping its path.
    bool Warp(const Vector3& position);

    /// Length of the rest of the path along its corners, metres; 0 with no path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    /// Always false: paths are computed at once.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return hasPath_ ? pathStatus_ : NavMeshPathStatus::PathInvalid; }
    /// Current velocity, metres per second (zero while stopped).
    Vector3 velocity() const { return velocity_; }
    /// Where the simulation has the agent (its object's position unless updatePosition is off).
    Vector3 nextPosition() const { return nextPosition_; }
    bool isOnNavMesh() const;
    /// The rest of the path as corner points from the agent's position.
    NavMeshPath path() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationService;
    NavigationService* Service() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::Medium;
    bool isStopped_ = false;

    // Simulation state, kept by the service.
    int crowdIndex_ = -1;  // slot in the crowd, -1 while off the mesh
    bool registered_ = false;
    int agentSlot_ = -1;  // place in the service's list of agents while registered
    bool needsPlacement_ = false;
    bool paramsDirty_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;  // within stopping distance: held still until a new destination
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    Vector3 destination_{0};
    Vector3 velocity_{0};
    Vector3 nextPosition_{0};
    std::uint64_t writtenVersion_ = 0;  // transform version after our last write
    mutable float remaining_ = 0;
    mutable bool remainingExact_ = true;
    // The last of the first corners remaining_ runs through, where the rest of the path is picked up.
    bool hasLastCorner_ = false;
    Vector3 lastCorner_{0};
    std::uint64_t lastCornerPoly_ = 0;
};

}  // namespace engine
