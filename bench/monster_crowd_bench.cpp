// Many chasing monsters at once: the game's crawling monster with its agent,
// kinematic capsule body, animator and voice, in a level with a level manager
// and a player walking a circle, against a raw Detour crowd of the same agents
// on the same mesh going for the same targets. Each repetition builds the chase
// anew, lets it get under way, then times every frame of a fixed window; the
// counters give that window's median, 95th percentile and worst frame, and the
// game's median time per frame phase.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/CrawlingMonsterBehavior.h"
#include "game/flow/LevelManager.h"
#include "game/player/CameraTarget.h"
#include "game/player/PlayerMovement.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

constexpr float kDelta = 0.02f;
constexpr int kWarmUp = 50;       // frames before the window: everyone has started and is walking
constexpr int kWindow = 150;      // frames timed
constexpr float kHalf = 45;       // the floor spans -45..45 on x and z
constexpr float kWalk = 3;        // monster speed, metres per second
constexpr float kRefresh = 0.2f;  // path refresh timer, seconds
constexpr float kAgentRadius = 0.5f, kAgentHeight = 2, kAcceleration = 8;

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

void Quartiles(benchmark::internal::Benchmark* b) {
    bench_support::Quartiles(b);
    b->Iterations(kWindow)->Unit(benchmark::kMillisecond);
}

// The floor with a grid of pillars, so that paths turn corners.
void Level() {
    auto& root = SceneObject::Create("Level");
    root.AddComponent<NavMeshSource>();
    auto& floor = SceneObject::Create("Floor", &root.transform());
    floor.transform().position({0, -0.1f, 0});
    floor.AddComponent<BoxCollider>()->size({2 * kHalf, 0.2f, 2 * kHalf});
    for (int i = -3; i <= 3; ++i)
        for (int k = -3; k <= 3; ++k) {
            if (i == 0 && k == 0) continue;
            auto& pillar = SceneObject::Create("Pillar", &root.transform());
            pillar.transform().position({12.0f * i, 1.5f, 12.0f * k});
            pillar.AddComponent<BoxCollider>()->size({2, 3, 2});
        }
}

// Start points on a grid over the floor, clear of the player's circle.
std::vector<Vector3> StartPoints(int n) {
    std::vector<Vector3> out;
    const int side = static_cast<int>(std::ceil(std::sqrt(n * 1.15f)));
    const float step = (2 * kHalf - 4) / static_cast<float>(side);
    for (int i = 0; i < side && static_cast<int>(out.size()) < n; ++i)
        for (int k = 0; k < side && static_cast<int>(out.size()) < n; ++k) {
            const Vector3 p{-kHalf + 2 + step * (i + 0.5f), 0, -kHalf + 2 + step * (k + 0.5f)};
            if (glm::length(Vector2(p.x, p.z)) < 16) continue;
            out.push_back(p);
        }
    return out;
}

// The player goes round a circle of 12 m in the middle, walking at 4 m/s (the
// monsters' refreshes stretch their paths) or running at 8 m/s (each refresh
// searches anew).
Vector3 PlayerAt(int frame, float speed = 4) {
    const float angle = static_cast<float>(frame) * kDelta * (speed / 12.0f);
    return {12 * std::cos(angle), 0, 12 * std::sin(angle)};
}

// Times each frame of the window and reports its spread.
class FrameClock {
public:
    void Begin() { start_ = std::chrono::steady_clock::now(); }
    void End() {
        frames_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    }
    void Report(benchmark::State& state) {
        if (frames_.empty()) return;
        std::sort(frames_.begin(), frames_.end());
        const auto at = [&](double q) { return frames_[static_cast<std::size_t>(q * (frames_.size() - 1))]; };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p95_ms"] = at(0.95);
        state.counters["max_ms"] = frames_.back();
        state.counters["p95_over_p50"] = at(0.95) / at(0.5);
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> frames_;
};

// Makes the chase on a built level: level manager, player and n monsters.
struct Chase {
    SceneObject* player = nullptr;
    std::vector<game::CrawlingMonsterBehavior*> monsters;
};

Chase MakeChase(int n, bool withLevelManager) {
    Chase chase;
    if (withLevelManager) SceneObject::Create("LevelManager").AddComponent<game::LevelManager>();
    {
        BuildScope scope;
        chase.player = &SceneObject::Create("Player");
        chase.player->transform().position(PlayerAt(0));
        chase.player->AddComponent<game::PlayerMovement>()->enabled(false);
    }
    auto music = std::make_shared<game::MusicSoundHandler>();
    auto scare = std::make_shared<game::ObjectFloat>();
    auto chaseMusic = AudioClip::CreateWithoutSamples("chase", 30);
    auto scream = AudioClip::CreateWithoutSamples("scream", 2);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("walking", false);
    controller->AddState("idle", std::make_shared<AnimationClip>("idle", 1.0f, true));
    for (const Vector3& at : StartPoints(n)) {
        BuildScope scope;
        auto& obj = SceneObject::Create("Crawler");
        obj.transform().position(at);
        auto* agent = obj.AddComponent<NavMeshAgent>();
        agent->radius(kAgentRadius);
        agent->height(kAgentHeight);
        agent->acceleration(kAcceleration);
        auto* animator = obj.AddComponent<Animator>();
        animator->runtimeAnimatorController(controller);
        auto* source = obj.AddComponent<AudioSource>();
        source->playOnAwake(false);
        source->spatialBlend(1);
        auto* voice = obj.AddComponent<game::ScreamBehavior>();
        voice->profile.clip = scream;
        voice->screamDuration = game::Timer(1);
        auto* body = obj.AddComponent<Rigidbody>();
        body->isKinematic(true);
        body->useGravity(false);
        auto* capsule = obj.AddComponent<CapsuleCollider>();
        capsule->center({0, 1, 0});
        auto& look = SceneObject::Create("LookTarget", &obj.transform());
        look.transform().localPosition({0, 1.5f, 0});
        auto* lookTarget = look.AddComponent<game::CameraTarget>();

        auto& m = *obj.AddComponent<game::CrawlingMonsterBehavior>();
        m.agent = agent;
        m.screamBehavior = voice;
        m.animator = animator;
        m.walkingBool = "walking";
        m.musicHandler = music;
        m.scareMeter = scare;
        m.chaseMusic = chaseMusic;
        m.rollInDur = 1;
        m.walkSpeed = kWalk;
        m.minVolumeDistance = 20;
        m.pathRefreshTime = game::Timer(kRefresh);
        m.lookTarget = lookTarget;
        m.killDist = 0;  // never strikes: the chase goes on through the window
        m.maxDistance = 1000;
        m.catchUpSpeed = kWalk;
        m.slowingDistance = 0;
        chase.monsters.push_back(&m);
    }
    return chase;
}

void RunChase(benchmark::State& state, float playerSpeed) {
    Runtime runtime(Quiet());
    Level();
    NavMesh::Build();
    Chase chase = MakeChase(static_cast<int>(state.range(0)), true);
    int frame = 0;
    auto tick = [&] {
        chase.player->transform().position(PlayerAt(++frame, playerSpeed));
        runtime.Tick(kDelta);
    };
    for (int i = 0; i < kWarmUp; ++i) tick();
    runtime.profiler().Enable(true);  // one clock read per phase: where the frame's time goes
    FrameClock clock;
    for (auto _ : state) {
        clock.Begin();
        tick();
        clock.End();
    }
    clock.Report(state);
    // Median per phase (navigation holds the crowd), so a run shows which part grows faster than the monsters.
    for (const auto& row : runtime.profiler().PhaseRows())
        if (row.medianMs >= 0.005) state.counters["ms_" + row.name] = row.medianMs;
    int walking = 0;
    for (auto* m : chase.monsters) walking += m->animator->GetBool("walking") ? 1 : 0;
    state.counters["walking"] = walking;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(chase.monsters.size()));
}

void BM_MonsterChase(benchmark::State& state) { RunChase(state, 4); }
BENCHMARK(BM_MonsterChase)->Arg(1000)->Arg(2000)->Apply(Quartiles);

// The same with the player running: every refresh plans a new path for every monster on one frame.
void BM_MonsterChase_PlayerRunning(benchmark::State& state) { RunChase(state, 8); }
BENCHMARK(BM_MonsterChase_PlayerRunning)->Arg(1000)->Apply(Quartiles);

// The floor: Detour's crowd alone with the same agents, crowd settings, mesh and
// refresh cadence. It does less than the game: no transforms, bodies, animators
// or voices, and it plans paths in the crowd's own budgeted queue, so a new
// target is followed over several frames instead of at once.
void BM_MonsterChase_RawCrowd(benchmark::State& state) {
    Runtime runtime(Quiet());
    Level();
    auto& service = runtime.GetService<NavigationService>();
    service.Build();
    const dtNavMesh* mesh = service.mesh();
    dtNavMeshQuery* query = service.query();
    const auto points = StartPoints(static_cast<int>(state.range(0)));
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(static_cast<int>(points.size()), kAgentRadius, const_cast<dtNavMesh*>(mesh));
    NavigationService::ConfigureCrowd(*crowd);
    const dtCrowdAgentParams params = NavigationService::CrowdAgentParams(kAgentRadius, kAgentHeight, kWalk,
                                                                          kAcceleration, ObstacleAvoidanceType::Medium);
    const Vector3 extents = service.settings().queryExtents;
    const dtQueryFilter* filter = crowd->getFilter(0);
    std::vector<int> agents;
    for (const Vector3& p : points) {
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&p.x, &extents.x, filter, &ref, nearest);
        if (ref) agents.push_back(crowd->addAgent(nearest, &params));
    }
    // The monsters re-target every refresh timer plus one frame, all on the same frame.
    const int period = static_cast<int>(std::lround(kRefresh / kDelta)) + 1;
    int frame = 0;
    auto tick = [&] {
        const Vector3 target = PlayerAt(++frame);
        if (frame % period == 1) {
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(&target.x, &extents.x, filter, &ref, nearest);
            if (ref)
                for (int a : agents) crowd->requestMoveTarget(a, ref, nearest);
        }
        crowd->update(kDelta, nullptr);
    };
    for (int i = 0; i < kWarmUp; ++i) tick();
    FrameClock clock;
    for (auto _ : state) {
        clock.Begin();
        tick();
        clock.End();
    }
    clock.Report(state);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(agents.size()));
}
BENCHMARK(BM_MonsterChase_RawCrowd)->Arg(1000)->Arg(2000)->Apply(Quartiles);

// Set-up of n monsters in a scene without a level manager: made, woken, then
// the two frames in which they start and go for the player.
void BM_MonsterSetUp(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Runtime> runtime(std::in_place, Quiet());
        Level();
        NavMesh::Build();
        state.ResumeTiming();
        Chase chase = MakeChase(n, false);
        runtime->Tick(kDelta);
        runtime->Tick(kDelta);
        state.PauseTiming();
        if (!chase.monsters.back()->isActive) state.SkipWithError("the monsters did not start");
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonsterSetUp)->Arg(1000)->Apply(Quartiles)->Iterations(1);

}  // namespace
