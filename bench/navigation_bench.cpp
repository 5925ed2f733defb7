// Nav mesh costs: the build of a demo-size level, point sampling against raw
// Detour, and one frame of agents chasing a moving target.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GeometrySource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationService.h"

using namespace engine;

namespace {

// A box given by two local corners that hands its triangles straight to the nav mesh build, so the
// level needs no colliders.
class BenchBox : public Behaviour, public GeometrySource {
    ENGINE_TYPE(BenchBox)
public:
    Vector3 min{0}, max{1};
    // Appends 24 vertices and 36 indices. The lists may already hold other geometry, so nothing is
    // cleared and indices count from the current size.
    void AppendWorldTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const override {
        // The bits of i choose max over min: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
        // therefore (max.x, min.y, max.z).
        auto c = [&](int i) {
            return transform().TransformPoint({i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z});
        };
        // Each face wound so its normal points outward.
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            // Taken before the face's four corners are pushed, so it is the index of the first of
            // them. Corners are not shared between faces.
            const int base = static_cast<int>(v.size());
            for (int k : f) v.push_back(c(k));
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    bool ContributesGeometry() const override { return true; }
};

// The child's own transform is left alone, so min and max read as coordinates in the parent's
// space.
void Box(Transform& parent, Vector3 min, Vector3 max) {
    auto* b = SceneObject::Create("Box", &parent).AddComponent<BenchBox>();
    b->min = min;
    b->max = max;
}

// A demo-size level: 48 x 48 m, a 4 x 4 grid of 12 m rooms with doorways,
// crates, a raised platform with a ramp.
void DemoLevel() {
    auto& root = SceneObject::Create("Level");
    root.AddComponent<NavMeshSource>();
    Transform& t = root.transform();
    // The floor's top lies at y = 0, where the walls and crates begin.
    Box(t, {0, -0.2f, 0}, {48, 0, 48});
    for (int i = 1; i < 4; ++i) {
        const float w = 12.0f * i;
        for (int j = 0; j < 4; ++j) {
            // For i = 1 and j = 0 the wall along x = 12 covers z from 0 to 4.8 and from 7.2 to 12.
            // Walls stand only at 12, 24 and 36, so the outer edge stays open.
            const float a = 12.0f * j, b = a + 12.0f;
            // Walls along x = w and z = w, each with a 2.4 m doorway in the middle.
            Box(t, {w - 0.15f, 0, a}, {w + 0.15f, 3, a + 4.8f});
            Box(t, {w - 0.15f, 0, a + 7.2f}, {w + 0.15f, 3, b});
            Box(t, {a, 0, w - 0.15f}, {a + 4.8f, 3, w + 0.15f});
            Box(t, {a + 7.2f, 0, w - 0.15f}, {b, 3, w + 0.15f});
        }
    }
    for (int k = 0; k < 16; ++k) {
        // One crate per room: k % 4 picks the column and the integer division k / 4 the row. Crate
        // 6 starts at x = 27, z = 15.
        const float x = 12.0f * (k % 4) + 3.0f, z = 12.0f * (k / 4) + 3.0f;
        Box(t, {x, 0, z}, {x + 1.2f, 1.0f, z + 1.2f});
    }
    // The last crate, at 39 on both axes, lies wholly inside this platform and has the same top
    // height.
    Box(t, {38, 0, 38}, {46, 1.0f, 46});
    auto* ramp = SceneObject::Create("Ramp", &t).AddComponent<BenchBox>();
    ramp->min = {34, -0.1f, 40};
    ramp->max = {38.2f, 0.1f, 44};
    ramp->transform().RotateAround({34, 0, 42}, kVectorForward, -13.0f);
}

// Each benchmark here makes one before it builds the level, and keeps it to the end of the
// function so the scene and its services outlast the timed loop.
struct QuietRuntime {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null";
        return o;
    }()};
};

void BM_NavMeshBuild_DemoLevel(benchmark::State& state) {
    QuietRuntime q;
    DemoLevel();
    auto& service = q.runtime.GetService<NavigationService>();
    // Works on a copy and hands it back before the first build, so only the cell size differs
    // between runs.
    NavMeshSettings settings = service.settings();
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;  // the argument is in centimetres
    service.settings(settings);
    for (auto _ : state) benchmark::DoNotOptimize(service.Build());
    // Read after the loop, so both counters describe the last build. Every iteration builds from
    // the same level.
    state.counters["polygons"] = service.lastBuild().polygons;
    state.counters["triangles"] = service.lastBuild().inputTriangles;
}
BENCHMARK(BM_NavMeshBuild_DemoLevel)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// The fixed seed gives both sampling benchmarks the same 1024 points, spread over the 48 x 48
// floor at heights from 0 up to 2.
std::vector<Vector3> QueryPoints() {
    std::vector<Vector3> points;
    std::uint32_t s = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
        s = s * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and
        // stays below 1.
        return static_cast<float>(s >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < 1024; ++i) points.push_back({next() * 48, next() * 2, next() * 48});
    return points;
}

void BM_NavMeshSamplePosition(benchmark::State& state) {
    QuietRuntime q;
    DemoLevel();
    NavMesh::Build();
    const auto points = QueryPoints();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        NavMeshHit hit;
        // The mask wraps the index because there are 1024 points: 1024 & 1023 is 0 again. A hit
        // adds 1 and a miss 0.
        hits += NavMesh::SamplePosition(points[i++ & 1023], hit, 2.0f, NavMesh::AllAreas);
        benchmark::DoNotOptimize(hit);
    }
    // Shows what share of the timed queries found the mesh, since hits and misses may differ in
    // cost.
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavMeshSamplePosition);

// The floor: Detour's own nearest-polygon query on the same mesh and points.
void BM_NavMeshSamplePosition_RawDetour(benchmark::State& state) {
    QuietRuntime q;
    DemoLevel();
    auto& service = q.runtime.GetService<NavigationService>();
    service.Build();
    dtNavMeshQuery* query = service.query();
    dtQueryFilter filter;
    // Half sizes, so the search box reaches 2 m each way from the point. Its corners lie farther
    // out than the 2 m distance given to SamplePosition.
    const float extents[3] = {2, 2, 2};
    const auto points = QueryPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        dtPolyRef ref = 0;
        float nearest[3];
        // Detour takes a pointer to three consecutive floats, so this relies on x, y and z lying
        // next to each other in Vector3.
        query->findNearestPoly(&points[i++ & 1023].x, extents, &filter, &ref, nearest);
        benchmark::DoNotOptimize(ref);
        benchmark::DoNotOptimize(nearest);
    }
}
BENCHMARK(BM_NavMeshSamplePosition_RawDetour);

// One frame: every agent re-targets the quarry circling the level, then the crowd steps.
void BM_NavMeshAgentsChase(benchmark::State& state) {
    QuietRuntime q;
    DemoLevel();
    auto& service = q.runtime.GetService<NavigationService>();
    service.Build();
    const int n = static_cast<int>(state.range(0));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        auto& o = SceneObject::Create("Agent");
        // Spread over the rooms on a jittered grid.
        const float x = 1.5f + std::fmod(i * 7.31f, 45.0f), z = 1.5f + std::fmod(i * 3.77f + (i / 40) * 1.1f, 45.0f);
        // Both coordinates stay between 1.5 and 46.5, inside the floor's edge. Agent 10 gets x =
        // 1.5 + (73.1 mod 45) = 29.6 and z = 39.2.
        o.transform().position({x, 0, z});
        agents.push_back(o.AddComponent<NavMeshAgent>());
    }
    float t = 0;
    auto frame = [&] {
        t += 0.02f;
        // A circle of radius 14 about the level's centre at 0.15 radians per second, so the quarry
        // moves at 2.1 m/s and stays between 10 and 38 on both axes.
        const Vector3 quarry{24 + 14 * std::cos(t * 0.15f), 0, 24 + 14 * std::sin(t * 0.15f)};
        for (auto* a : agents) a->SetDestination(quarry);
        // Steps navigation alone instead of ticking the runtime, which keeps other frame work out
        // of the figure. Targets are set first so that this step sees them.
        service.Step(0.02f);
    };
    // One simulated second. The timed frames carry on from the same t, so the quarry does not jump
    // when measuring starts.
    for (int i = 0; i < 50; ++i) frame();  // under way
    for (auto _ : state) frame();
    state.counters["agents"] = n;
}
BENCHMARK(BM_NavMeshAgentsChase)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
