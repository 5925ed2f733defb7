#include "engine/navigation/NavigationService.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathQueue.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

namespace {

constexpr int kMaxPath = 256;  // the crowd's corridor limit; longer paths end partial
// A destination that moved less than this is followed by stretching the
// current corridor instead of a new search (chasers re-target every frame).
constexpr float kFollowDistance = 1.0f;
// Length of the end of a path walked without sampled avoidance, metres.
constexpr float kStraightApproach = 2.0f;

// The crowd as the game runs it. Detour steers by at most 6 neighbours and looks
// 4 corners ahead (its own fixed limits); these say how far it looks for them.
// Neighbours and walls within 12 radii (6 m for a monster, 2 s at chase speed)
// are steered round, so two monsters meeting at a corner give way before they
// touch; the path is straightened by sight up to 30 radii ahead, a corridor's
// length, so a chaser cuts corners the way a person would.
constexpr float kNeighbourRange = 12.0f;         // agent radii
constexpr float kPathOptimizationRange = 30.0f;  // agent radii

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Describe(const Vector3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

dtQueryFilter MaskFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

float PathLength(const Vector3& from, const float* corners, int n) {
    float length = 0;
    Vector3 prev = from;
    for (int i = 0; i < n; ++i) {
        Vector3 c = V(corners + 3 * i);
        length += Distance(prev, c);
        prev = c;
    }
    return length;
}

// The polygon point nearest a position in plain distance (Detour's own
// nearest-poly query ranks points over a polygon by height alone).
class NearestPoly : public dtPolyQuery {
public:
    NearestPoly(const dtNavMeshQuery& query, const Vector3& point) : query_(query), point_(point) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            query_.closestPointOnPoly(refs[i], &point_.x, closest, nullptr);
            const float d = dtVdistSqr(closest, &point_.x);
            if (d < bestDistanceSqr) {
                bestDistanceSqr = d;
                best = refs[i];
                dtVcopy(bestPos, closest);
            }
        }
    }
    dtPolyRef best = 0;
    float bestPos[3] = {0, 0, 0};
    float bestDistanceSqr = Mathf::Infinity;

private:
    const dtNavMeshQuery& query_;
    Vector3 point_;
};

dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    return NavigationService::CrowdAgentParams(agent.radius(), agent.height(), agent.speed(), agent.acceleration(),
                                               agent.obstacleAvoidanceType());
}

void ZeroMotion(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.disp, 0, 0, 0);
}

}  // namespace

// The whole straight path of a corridor, kept so that the length past the first
// corners is found again without the funnel while the far part of the corridor
// stays as it was: past a corner the string-pulled path depends only on the
// corner, the polygons after it and the target.
struct NavPathTail {
    std::vector<dtPolyRef> corridor;  // the corridor it was computed on
    std::vector<float> corners;       // its corners, 3 floats each, the end last
    std::vector<int> cornerIndex;     // for each corner, the corridor index of its polygon
    float target[3] = {0, 0, 0};
};

namespace {

// Adds the rest of the path past the first corners, from the straight path last
// computed; false when the corridor or its target has changed beyond them since.
bool AddTail(const NavPathTail& tail, const dtPathCorridor& corridor, const float* lastCorner, dtPolyRef lastPoly,
             float& length) {
    if (tail.corners.empty() || !dtVequal(tail.target, corridor.getTarget())) return false;
    const dtPolyRef* path = corridor.getPath();
    const int npath = corridor.getPathCount();
    const auto ncached = static_cast<int>(tail.corridor.size());
    const int ncorners = static_cast<int>(tail.cornerIndex.size());
    for (int k = 0; k + 1 < ncorners; ++k) {
        if (!dtVequal(&tail.corners[static_cast<std::size_t>(3 * k)], lastCorner)) continue;
        // The corner's polygon and everything after it must be as they were.
        const int from = tail.cornerIndex[static_cast<std::size_t>(k)];
        const int live = npath - (ncached - from);
        if (from < 0 || live < 0 || path[live] != lastPoly ||
            !std::equal(tail.corridor.begin() + from, tail.corridor.end(), path + live))
            return false;
        // Summed in path order, as the whole computation sums it.
        for (int i = k + 1; i < ncorners; ++i)
            length += Distance(V(&tail.corners[static_cast<std::size_t>(3 * (i - 1))]),
                               V(&tail.corners[static_cast<std::size_t>(3 * i)]));
        return true;
    }
    return false;
}

}  // namespace

void NavigationService::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }
void NavigationService::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

dtCrowdAgentParams NavigationService::CrowdAgentParams(float radius, float height, float speed, float acceleration,
                                                       ObstacleAvoidanceType avoidance) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    p.collisionQueryRange = radius * kNeighbourRange;
    p.pathOptimizationRange = radius * kPathOptimizationRange;
    // No separation steering: it keeps pushing neighbours apart within the whole
    // query range, so agents side by side never reach their goals. Overlap is
    // still resolved by the crowd's collision step.
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance != ObstacleAvoidanceType::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
    }
    p.queryFilterType = 0;
    return p;
}

void NavigationService::ConfigureCrowd(dtCrowd& crowd) {
    // Low, medium, high: more velocity samples cost more but weave better.
    const unsigned char divs[3] = {5, 5, 7}, rings[3] = {2, 2, 2}, depth[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
    dtQueryFilter* f = crowd.getEditableFilter(0);
    f->setIncludeFlags(0xffff);
    f->setExcludeFlags(0);
}

NavigationService::NavigationService(Runtime& runtime) : Service(runtime), filter_(std::make_unique<dtQueryFilter>()) {
    runtime.Subscribe(FramePhase::Navigation, *this);
    instance_ = this;
    filter_->setIncludeFlags(0xffff);
    filter_->setExcludeFlags(0);
    loadedToken_ = runtime.scenes().sceneLoaded.Add([this](Scene, LoadSceneMode) { dirty_ = true; });
    unloadedToken_ = runtime.scenes().sceneUnloaded.Add([this](Scene) { dirty_ = true; });
}

NavigationService::~NavigationService() {
    if (instance_ == this) instance_ = nullptr;
    runtime().scenes().sceneLoaded.Remove(loadedToken_);
    runtime().scenes().sceneUnloaded.Remove(unloadedToken_);
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) {
            a->registered_ = false;
            a->crowdIndex_ = -1;
        }
}

NavigationService* NavigationService::instance_ = nullptr;

NavigationService* NavigationService::Current() {
    // One runtime lives at a time, so its service can be kept at hand (queries are hot).
    if (instance_) return instance_;
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetService<NavigationService>() : nullptr;
}

void NavigationService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Navigation) Step(runtime().time().deltaTime);
}

void NavigationService::settings(const NavMeshSettings& value) {
    settings_ = value;
    settings_.maxAgents = std::max(1, settings_.maxAgents);
    settings_.maxSearchNodes = Clamp(settings_.maxSearchNodes, 1, 65535);
    dirty_ = true;
    sampleMemo_.valid = destinationMemo_.valid = false;
}

// ---------------------------------------------------------------------------
// The mesh

bool NavigationService::Build() {
    if (building_) {
        Log::Error("NavMesh: Build called while a build is running (from a geometry source?); ignored");
        return mesh_ != nullptr;
    }
    building_ = true;
    dirty_ = false;
    sampleMemo_.valid = destinationMemo_.valid = false;
    NavMeshGeometry geometry = NavMeshBuilder::Collect(runtime().scenes());
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    std::string error;
    mesh_ = NavMeshBuilder::Build(geometry, settings_, &lastBuild_, &error);
    ++buildCount_;
    if (!error.empty()) Log::Error("NavMesh: build failed: " + error);
    if (mesh_) {
        const dtMeshHeader* header = static_cast<const dtNavMesh&>(*mesh_).getTile(0)->header;
        meshMin_ = V(header->bmin);
        meshMax_ = V(header->bmax);
        query_.reset(dtAllocNavMeshQuery());
        if (!query_ || dtStatusFailed(query_->init(mesh_.get(), settings_.maxSearchNodes))) {
            Log::Error("NavMesh: could not make the mesh query");
            query_.reset();
            mesh_.reset();
        }
    }
    // Every agent goes onto the new mesh where it stood, keeping its destination.
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) {
            a->crowdIndex_ = -1;
            a->needsPlacement_ = true;
        }
    waiting_ = agents_;
    placedCount_ = 0;
    RebuildCrowd(std::max(settings_.maxAgents, agentCount()));
    building_ = false;
    PlaceWaiting();
    return mesh_ != nullptr;
}

void NavigationService::Clear() {
    dirty_ = false;
    sampleMemo_.valid = destinationMemo_.valid = false;
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    lastBuild_ = {};
    placedCount_ = 0;
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) {
            a->crowdIndex_ = -1;
            a->needsPlacement_ = false;
            a->hasPath_ = false;
            a->velocity_ = Vector3(0);
        }
}

void NavigationService::Sync() {
    if (building_) return;
    if (dirty_) Build();
    else if (placementDue_) PlaceWaiting();
}

bool NavigationService::hasMesh() {
    Sync();
    return mesh_ != nullptr;
}

// ---------------------------------------------------------------------------
// Queries

bool NavigationService::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    Sync();
    // A pack going for the player samples the same point many times a frame: the last answer stands until the mesh
    // changes.
    SampleMemo& m = sampleMemo_;
    if (m.valid && m.point == point && m.maxDistance == maxDistance && m.areaMask == areaMask) {
        hit = m.hit;
        return m.found;
    }
    m.found = SampleNow(point, hit, maxDistance, areaMask);
    m.valid = query_ != nullptr;
    m.point = point;
    m.maxDistance = maxDistance;
    m.areaMask = areaMask;
    m.hit = hit;
    return m.found;
}

bool NavigationService::SampleNow(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.position = point;
    if (!query_ || !(maxDistance >= 0) || !Finite(point)) return false;
    // The box is cut to the mesh's bounds: Detour walks every tile cell the box covers.
    Vector3 lo = glm::max(point - Vector3(maxDistance), meshMin_);
    Vector3 hi = glm::min(point + Vector3(maxDistance), meshMax_);
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    const Vector3 center = (lo + hi) * 0.5f;
    const Vector3 half = (hi - lo) * 0.5f + Vector3(1e-4f);
    const dtQueryFilter filter = MaskFilter(areaMask);
    NearestPoly nearestPoly(*query_, point);
    query_->queryPolygons(&center.x, &half.x, &filter, &nearestPoly);
    const dtPolyRef ref = nearestPoly.best;
    if (!ref) return false;
    const float* nearest = nearestPoly.bestPos;
    const Vector3 found = V(nearest);
    const float d = Distance(point, found);
    if (d > maxDistance) return false;
    hit.position = found;
    hit.distance = d;
    hit.hit = true;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    hit.mask = poly->flags;
    // Newell's normal of the polygon; Detour's winding makes it point down, so flip.
    Vector3 n{0};
    for (int i = 0; i < poly->vertCount; ++i) {
        const Vector3 a = V(&tile->verts[poly->verts[i] * 3]);
        const Vector3 b = V(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
        n += Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    hit.normal = Normalized(n.y < 0 ? -n : n);
    return true;
}

bool NavigationService::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    Sync();
    path.ClearCorners();
    if (!query_ || !Finite(from) || !Finite(to)) return false;
    const dtQueryFilter filter = MaskFilter(areaMask);
    const float* extents = &settings_.queryExtents.x;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(&from.x, extents, &filter, &startRef, start);
    query_->findNearestPoly(&to.x, extents, &filter, &endRef, end);
    if (!startRef || !endRef) return false;
    std::array<dtPolyRef, kMaxPath> polys;
    int n = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys.data(), &n, kMaxPath)) || n == 0)
        return false;
    const bool complete = polys[static_cast<std::size_t>(n - 1)] == endRef;
    if (!complete) query_->closestPointOnPoly(polys[static_cast<std::size_t>(n - 1)], end, end, nullptr);
    std::array<float, kMaxPath * 3> straight;
    int ns = 0;
    query_->findStraightPath(start, end, polys.data(), n, straight.data(), nullptr, nullptr, &ns, kMaxPath);
    for (int i = 0; i < ns; ++i) path.corners.push_back(V(&straight[static_cast<std::size_t>(3 * i)]));
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// ---------------------------------------------------------------------------
// The crowd

float NavigationService::MaxAgentRadius() const {
    float r = settings_.agentRadius;
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) r = std::max(r, a->radius_);
    return r;
}

void NavigationService::RebuildCrowd(int capacity) {
    crowd_.reset();
    tails_.clear();
    crowdCapacity_ = 0;
    placedCount_ = 0;
    if (!mesh_) return;
    crowdRadius_ = MaxAgentRadius();
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, crowdRadius_, mesh_.get())) {
        Log::Error("NavMesh: could not make the agent crowd");
        crowd_.reset();
        return;
    }
    crowdCapacity_ = capacity;
    ConfigureCrowd(*crowd_);
}

void NavigationService::PlaceWaiting() {
    placementDue_ = false;
    if (building_) return;
    // Only the waiting ones, in the order they came: many agents woken together cost one pass, not one each.
    const std::vector<Ref<NavMeshAgent>> waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& ref : waiting) {
        NavMeshAgent* a = ref.Get();
        if (!a || !a->needsPlacement_) continue;
        a->needsPlacement_ = false;
        const Vector3 at = a->updatePosition ? a->transform().position() : a->nextPosition_;
        if (!Place(*a, at)) {
            a->hasPath_ = false;
            Log::Error("NavMeshAgent on '" + a->gameObject().name() + "': no nav mesh within reach of " + Describe(at) +
                       "; the agent stays off the mesh");
        }
    }
}

bool NavigationService::Place(NavMeshAgent& agent, const Vector3& position) {
    if (!crowd_ || !Finite(position)) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&position.x, &settings_.queryExtents.x, filter_.get(), &ref, nearest);
    if (!ref) return false;
    if (placedCount_ >= crowdCapacity_ || agent.radius_ > crowdRadius_) {
        // Growing remakes the crowd; everyone placed goes back in, in order.
        const int capacity = placedCount_ >= crowdCapacity_ ? crowdCapacity_ * 2 : crowdCapacity_;
        for (auto& r : agents_)
            if (NavMeshAgent* a = r.Get(); a && a->crowdIndex_ >= 0) {
                a->crowdIndex_ = -1;
                a->needsPlacement_ = true;
            }
        RebuildCrowd(capacity);
        if (!crowd_) return false;
        for (auto& r : agents_) {
            NavMeshAgent* a = r.Get();
            if (!a || !a->needsPlacement_ || a == &agent) continue;
            a->needsPlacement_ = false;
            if (!Place(*a, a->nextPosition_)) a->hasPath_ = false;
        }
    }
    const dtCrowdAgentParams params = ParamsOf(agent);
    const int idx = crowd_->addAgent(nearest, &params);
    if (idx < 0) return false;
    ++placedCount_;
    agent.crowdIndex_ = idx;
    agent.paramsDirty_ = false;
    agent.arrived_ = false;
    agent.velocity_ = Vector3(0);
    agent.nextPosition_ = V(nearest);
    if (agent.updatePosition) {
        agent.transform().position(agent.nextPosition_);
        agent.writtenVersion_ = agent.transform().version();
    }
    if (agent.hasPath_ && !PlanPath(agent, agent.destination_)) agent.hasPath_ = false;
    RefreshRemaining(agent);
    return true;
}

void NavigationService::RemoveFromCrowd(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) {
        crowd_->removeAgent(agent.crowdIndex_);
        --placedCount_;
    }
    agent.crowdIndex_ = -1;
}

void NavigationService::Register(NavMeshAgent& agent) {
    if (agent.registered_) return;
    agent.registered_ = true;
    agent.agentSlot_ = static_cast<int>(agents_.size());
    agents_.emplace_back(agent);
    agent.nextPosition_ = agent.transform().position();
    agent.needsPlacement_ = true;
    waiting_.emplace_back(agent);
    placementDue_ = true;
    // Agents woken by a scene load wait for the build that load triggers.
    if (!runtime().scenes().buildTarget) Sync();
}

void NavigationService::Unregister(NavMeshAgent& agent) {
    if (!agent.registered_) return;
    RemoveFromCrowd(agent);
    agent.registered_ = false;
    agent.needsPlacement_ = false;
    agent.hasPath_ = false;
    agent.arrived_ = false;
    agent.velocity_ = Vector3(0);
    // A leaving agent leaves a hole: no search, and the others keep their order (the crowd's).
    const auto slot = static_cast<std::size_t>(agent.agentSlot_);
    if (agent.agentSlot_ >= 0 && slot < agents_.size() && agents_[slot].id() == agent.GetInstanceID()) {
        agents_[slot] = Ref<NavMeshAgent>();
        ++agentHoles_;
    }
    agent.agentSlot_ = -1;
    if (agentHoles_ * 2 > agents_.size()) SqueezeAgents();
}

void NavigationService::SqueezeAgents() {
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
    for (std::size_t i = 0; i < agents_.size(); ++i) agents_[i].Get()->agentSlot_ = static_cast<int>(i);
    agentHoles_ = 0;
}

bool NavigationService::PlanPath(NavMeshAgent& agent, const Vector3& target) {
    if (!crowd_ || agent.crowdIndex_ < 0 || !Finite(target)) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    // Agents sent to the same point in one frame share one search for its polygon.
    NearestMemo& m = destinationMemo_;
    if (!m.valid || m.point != target) {
        m.ref = 0;
        query_->findNearestPoly(&target.x, &settings_.queryExtents.x, filter_.get(), &m.ref, m.nearest);
        m.point = target;
        m.valid = true;
    }
    dtPolyRef endRef = m.ref;
    float end[3];
    dtVcopy(end, m.nearest);
    if (!endRef) return false;

    bool planned = false;
    bool complete = true;
    if (agent.hasPath_ && agent.pathStatus_ == NavMeshPathStatus::PathComplete &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist(end, ag->targetPos) < kFollowDistance) {
        // Stretch the corridor's end over the mesh surface; if it is blocked on the way, search anew.
        if (ag->corridor.moveTargetPosition(end, query_.get(), filter_.get()) && ag->corridor.getLastPoly() == endRef &&
            dtVdist(ag->corridor.getTarget(), end) < 1e-3f)
            planned = true;
    }
    if (!planned) {
        std::array<dtPolyRef, kMaxPath> polys;
        int n = 0;
        const dtStatus status = query_->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, filter_.get(),
                                                 polys.data(), &n, kMaxPath);
        if (dtStatusFailed(status) || n == 0) return false;
        const dtPolyRef last = polys[static_cast<std::size_t>(n - 1)];
        complete = last == endRef;
        if (!complete) {
            query_->closestPointOnPoly(last, end, end, nullptr);
            endRef = last;
        }
        ag->corridor.setCorridor(end, polys.data(), n);
        ag->boundary.reset();
        ag->topologyOptTime = 0;
    }
    // The request is finished here, so the crowd's own asynchronous planner stays idle.
    ag->targetRef = endRef;
    dtVcopy(ag->targetPos, end);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplanTime = 0;
    ag->partial = !complete;
    agent.hasPath_ = true;
    agent.pathStatus_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    agent.destination_ = V(end);
    agent.arrived_ = false;
    RefreshRemaining(agent);
    return true;
}

bool NavigationService::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    Sync();
    if (agent.crowdIndex_ < 0) {
        Log::Error("NavMeshAgent on '" + agent.gameObject().name() +
                   "': SetDestination needs an enabled agent placed on a nav mesh");
        return false;
    }
    return PlanPath(agent, target);
}

void NavigationService::ResetPath(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.hasPath_ = false;
    agent.arrived_ = false;
    agent.pathStatus_ = NavMeshPathStatus::PathInvalid;
    agent.remaining_ = 0;
    agent.remainingExact_ = true;
    agent.hasLastCorner_ = false;
}

bool NavigationService::Warp(NavMeshAgent& agent, const Vector3& position) {
    Sync();
    if (!agent.registered_) {
        Log::Error("NavMeshAgent on '" + agent.gameObject().name() + "': Warp needs an enabled agent");
        return false;
    }
    if (agent.crowdIndex_ < 0) {
        agent.hasPath_ = false;
        return Place(agent, position);
    }
    if (!Finite(position)) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&position.x, &settings_.queryExtents.x, filter_.get(), &ref, nearest);
    if (!ref) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    ag->corridor.reset(ref, nearest);
    dtVcopy(ag->npos, nearest);
    ZeroMotion(*ag);
    ag->boundary.reset();
    ag->ncorners = 0;
    ag->nneis = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ag->topologyOptTime = 0;
    ResetPath(agent);
    agent.velocity_ = Vector3(0);
    agent.nextPosition_ = V(nearest);
    if (agent.updatePosition) {
        agent.transform().position(agent.nextPosition_);
        agent.writtenVersion_ = agent.transform().version();
    }
    return true;
}

void NavigationService::ApplyParams(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0 || !crowd_) return;
    agent.paramsDirty_ = false;
    if (agent.radius_ > crowdRadius_) {
        // A wider agent than the crowd was made for: remake it (keeps everyone's path).
        const Vector3 at = agent.nextPosition_;
        RemoveFromCrowd(agent);
        if (!Place(agent, at)) agent.hasPath_ = false;
        return;
    }
    const dtCrowdAgentParams params = ParamsOf(agent);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavigationService::Halt(NavMeshAgent& agent) {
    agent.velocity_ = Vector3(0);
    if (agent.crowdIndex_ >= 0 && crowd_) ZeroMotion(*crowd_->getEditableAgent(agent.crowdIndex_));
}

void NavigationService::RefreshRemaining(NavMeshAgent& agent) {
    agent.remaining_ = 0;
    agent.remainingExact_ = true;
    agent.hasLastCorner_ = false;
    if (!agent.hasPath_ || agent.crowdIndex_ < 0 || !crowd_) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    float corners[DT_CROWDAGENT_MAX_CORNERS * 3];
    unsigned char flags[DT_CROWDAGENT_MAX_CORNERS];
    dtPolyRef refs[DT_CROWDAGENT_MAX_CORNERS];
    const int n =
        ag->corridor.findCorners(corners, flags, refs, DT_CROWDAGENT_MAX_CORNERS, query_.get(), filter_.get());
    SetFirstCorners(agent, corners, flags, refs, n);
}

void NavigationService::RefreshRemainingAsSteered(NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    // No corners to steer for (at the end, or not steering): measure.
    if (!agent.hasPath_ || ag->ncorners == 0) {
        RefreshRemaining(agent);
        return;
    }
    SetFirstCorners(agent, ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, ag->ncorners);
}

void NavigationService::SetFirstCorners(NavMeshAgent& agent, const float* corners, const unsigned char* flags,
                                        const dtPolyRef* refs, int n) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    agent.remaining_ = PathLength(V(ag->npos), corners, n);
    // Past the last corner seen the path goes on: the sum so far is a lower bound.
    agent.remainingExact_ = n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    agent.hasLastCorner_ = n > 0;
    if (n > 0) {
        agent.lastCorner_ = V(&corners[3 * (n - 1)]);
        agent.lastCornerPoly_ = refs[n - 1];
    }
}

float NavigationService::ExactRemaining(const NavMeshAgent& agent) {
    if (agent.remainingExact_) return agent.remaining_;
    if (!agent.hasPath_ || agent.crowdIndex_ < 0 || !crowd_) return 0;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    // The rest past the first corners, from the last whole path while it still holds.
    const auto slot = static_cast<std::size_t>(agent.crowdIndex_);
    float length = agent.remaining_;
    if (agent.hasLastCorner_ && slot < tails_.size() &&
        AddTail(tails_[slot], ag->corridor, &agent.lastCorner_.x, static_cast<dtPolyRef>(agent.lastCornerPoly_),
                length)) {
        agent.remaining_ = length;
        agent.remainingExact_ = true;
        return length;
    }
    std::array<float, kMaxPath * 3> corners;
    std::array<unsigned char, kMaxPath> flags;
    std::array<dtPolyRef, kMaxPath> refs;
    const int n =
        ag->corridor.findCorners(corners.data(), flags.data(), refs.data(), kMaxPath, query_.get(), filter_.get());
    agent.remaining_ = PathLength(V(ag->npos), corners.data(), n);
    agent.remainingExact_ = true;
    // Kept for the frames to come: the far part of the path rarely changes while it is walked.
    if (tails_.size() <= slot) tails_.resize(slot + 1);
    NavPathTail& tail = tails_[slot];
    const dtPolyRef* path = ag->corridor.getPath();
    const int npath = ag->corridor.getPathCount();
    tail.corridor.assign(path, path + npath);
    tail.corners.assign(corners.begin(), corners.begin() + 3 * n);
    tail.cornerIndex.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0, at = 0; i < n; ++i) {
        // Corners come in corridor order, so the search goes on from the last one found.
        int found = -1;
        for (int j = at; j < npath; ++j)
            if (path[j] == refs[static_cast<std::size_t>(i)]) {
                found = j;
                break;
            }
        tail.cornerIndex[static_cast<std::size_t>(i)] = found;
        if (found >= 0) at = found;
    }
    dtVcopy(tail.target, ag->corridor.getTarget());
    return agent.remaining_;
}

NavMeshPath NavigationService::AgentPath(const NavMeshAgent& agent) {
    NavMeshPath path;
    if (!agent.hasPath_ || agent.crowdIndex_ < 0 || !crowd_) return path;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    std::array<float, kMaxPath * 3> corners;
    std::array<unsigned char, kMaxPath> flags;
    std::array<dtPolyRef, kMaxPath> refs;
    const int n =
        ag->corridor.findCorners(corners.data(), flags.data(), refs.data(), kMaxPath, query_.get(), filter_.get());
    path.corners.push_back(V(ag->npos));
    for (int i = 0; i < n; ++i) path.corners.push_back(V(&corners[static_cast<std::size_t>(3 * i)]));
    path.status = agent.pathStatus_;
    return path;
}

// ---------------------------------------------------------------------------
// The frame's step

void NavigationService::Step(float dt) {
    Sync();
    if (!crowd_ || !(dt > 0)) return;

    // Outside changes first: moved objects, new parameters, who must hold still.
    frozen_.clear();
    for (auto& ref : agents_) {
        NavMeshAgent* a = ref.Get();
        if (!a || a->crowdIndex_ < 0) continue;
        if (a->paramsDirty_) ApplyParams(*a);
        if (a->crowdIndex_ < 0) continue;
        if (a->updatePosition && a->transform().version() != a->writtenVersion_) {
            // Someone moved the object: the agent follows it onto the mesh and keeps its destination.
            const bool hadPath = a->hasPath_;
            const Vector3 destination = a->destination_;
            const bool stopped = a->isStopped_;
            if (Warp(*a, a->transform().position()) && hadPath) PlanPath(*a, destination);
            a->isStopped_ = stopped;
            a->writtenVersion_ = a->transform().version();
        }
        // Sampled avoidance shies from walls, so a goal by a wall would be crept up on
        // for seconds: the last stretch is walked straight (others still avoid this agent).
        {
            dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
            const bool avoid = a->avoidance_ != ObstacleAvoidanceType::None &&
                               !(a->hasPath_ && a->remainingExact_ && a->remaining_ < kStraightApproach);
            if (avoid) ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            else ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
        if (a->isStopped_ || a->arrived_) {
            const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
            frozen_.push_back({a->crowdIndex_, {ag->npos[0], ag->npos[1], ag->npos[2]}});
        }
    }

    {
        ENGINE_PROFILE_ZONE("crowd update");
        crowd_->update(dt, nullptr);
    }

    // Held agents go back where they stood (neighbours may have pushed them).
    for (const Frozen& f : frozen_) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(f.index);
        if (dtVdistSqr(ag->npos, f.position.data()) > 0) {
            ag->corridor.movePosition(f.position.data(), query_.get(), filter_.get());
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
        ZeroMotion(*ag);
    }

    for (auto& ref : agents_) {
        NavMeshAgent* a = ref.Get();
        if (a && a->crowdIndex_ >= 0) WriteBack(*a, dt);
    }
}

void NavigationService::WriteBack(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    const bool held = agent.isStopped_ || agent.arrived_;
    agent.nextPosition_ = V(ag->npos);
    agent.velocity_ = held ? Vector3(0) : V(ag->vel);
    Transform& t = agent.transform();
    const Vector3 flat{agent.velocity_.x, 0, agent.velocity_.z};
    const bool turns = agent.updateRotation && agent.angularSpeed_ > 0 && SqrMagnitude(flat) > 1e-4f;
    const Quaternion facing = turns
                                  ? RotateTowards(t.rotation(), LookRotation(flat, kVectorUp), agent.angularSpeed_ * dt)
                                  : kQuaternionIdentity;
    // One write for both, so the object and its children change once.
    if (agent.updatePosition && turns) t.SetPositionAndRotation(agent.nextPosition_, facing);
    else if (agent.updatePosition) t.position(agent.nextPosition_);
    else if (turns) t.rotation(facing);
    agent.writtenVersion_ = t.version();
    if (held) return;
    // The crowd has just found the corners it steers for: the rest of the path runs from here through them.
    RefreshRemainingAsSteered(agent);
    if (!agent.hasPath_) return;
    // Arrival: the rest of the path is within the stopping distance.
    if (agent.remaining_ <= agent.stoppingDistance_ &&
        (agent.remainingExact_ || ExactRemaining(agent) <= agent.stoppingDistance_)) {
        agent.arrived_ = true;
        Halt(agent);
    }
}

}  // namespace engine
