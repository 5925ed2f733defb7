#pragma once

#include <recastnavigation/DetourNavMesh.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSettings.h"

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgentParams;

namespace engine {

struct NavPathTail;

/// Owns the nav mesh of the loaded scenes, its queries and the crowd that
/// moves the agents. The mesh is rebuilt lazily: a scene load or unload marks
/// it stale, and the next query or navigation step builds it, so several
/// scenes loaded in one frame cost one build.
class NavigationService : public Service {
public:
    explicit NavigationService(Runtime& runtime);
    ~NavigationService() override;
    void OnPhase(FramePhase phase) override;

    /// The service of the current runtime, made on first use; nullptr with no runtime.
    static NavigationService* Current();

    const NavMeshSettings& settings() const { return settings_; }
    void settings(const NavMeshSettings& value);
    void MarkDirty() { dirty_ = true; }
    /// Builds now and puts every agent back onto the new mesh.
    bool Build();
    void Clear();
    /// Builds if stale and places agents waiting for the mesh; cheap when nothing is due.
    void Sync();
    bool hasMesh();
    int buildCount() const { return buildCount_; }
    const NavMeshBuildStats& lastBuild() const { return lastBuild_; }
    /// The raw Detour mesh and query (nullptr when there is no mesh); for tools and benchmarks.
    const dtNavMesh* mesh() const { return mesh_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }

    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);

    /// One navigation step of dt game seconds for every agent (the frame calls it).
    void Step(float dt);
    int agentCount() const { return static_cast<int>(agents_.size() - agentHoles_); }

    // Agent operations (NavMeshAgent forwards to these).
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    float ExactRemaining(const NavMeshAgent& agent);
    NavMeshPath AgentPath(const NavMeshAgent& agent);
    void ApplyParams(NavMeshAgent& agent);
    void Halt(NavMeshAgent& agent);

    /// The crowd settings every agent of the game runs with; public so that a
    /// raw Detour crowd can be set up the same way (benchmarks compare against one).
    static dtCrowdAgentParams CrowdAgentParams(float radius, float height, float speed, float acceleration,
                                               ObstacleAvoidanceType avoidance);
    /// Obstacle-avoidance qualities and the query filter of a new crowd.
    static void ConfigureCrowd(dtCrowd& crowd);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    bool SampleNow(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    void RebuildCrowd(int capacity);
    void PlaceWaiting();
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void RemoveFromCrowd(NavMeshAgent& agent);
    void SqueezeAgents();
    bool PlanPath(NavMeshAgent& agent, const Vector3& target);
    /// Measures the first corners of the agent's path afresh.
    void RefreshRemaining(NavMeshAgent& agent);
    /// Takes the first corners from the crowd's step (the ones it steers for) instead.
    void RefreshRemainingAsSteered(NavMeshAgent& agent);
    void SetFirstCorners(NavMeshAgent& agent, const float* corners, const unsigned char* flags, const dtPolyRef* refs,
                         int n);
    void WriteBack(NavMeshAgent& agent, float dt);
    float MaxAgentRadius() const;

    static NavigationService* instance_;
    NavMeshSettings settings_;
    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    Vector3 meshMin_{0}, meshMax_{0};
    int crowdCapacity_ = 0;
    int placedCount_ = 0;
    float crowdRadius_ = 0;
    bool dirty_ = true;
    bool placementDue_ = false;
    bool building_ = false;
    int buildCount_ = 0;
    NavMeshBuildStats lastBuild_;
    struct Frozen {
        int index;
        std::array<float, 3> position;
    };
    std::vector<Frozen> frozen_;  // scratch of Step, kept to spare an allocation a frame
    // The last answers of the two nearest-point searches, valid until the mesh changes.
    struct SampleMemo {
        bool valid = false;
        bool found = false;
        Vector3 point{0};
        float maxDistance = 0;
        int areaMask = 0;
        NavMeshHit hit;
    } sampleMemo_;
    struct NearestMemo {
        bool valid = false;
        Vector3 point{0};
        dtPolyRef ref = 0;
        float nearest[3] = {0, 0, 0};
    } destinationMemo_;
    std::vector<NavPathTail> tails_;          // by crowd slot: each agent's whole straight path, as last computed
    std::vector<Ref<NavMeshAgent>> agents_;   // registration order: the crowd's order, so runs repeat
    std::size_t agentHoles_ = 0;              // empty entries left in agents_ by agents that left
    std::vector<Ref<NavMeshAgent>> waiting_;  // registered or moved to a new mesh, not yet placed, in that order
    Event<Scene, LoadSceneMode>::Token loadedToken_;
    Event<Scene>::Token unloadedToken_;
};

}  // namespace engine
