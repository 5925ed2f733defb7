// The shared helpers that run every frame or on every pooled sound: a pool's
// hand-out and return cycle, the single-instance lookup, the name search.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/CreateMonoGO.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Poolable.h"
#include "game/core/SingletonBehaviour.h"

using namespace engine;

namespace {

class BenchPooled : public game::Poolable<BenchPooled> {
    ENGINE_TYPE(BenchPooled)
};

class BenchPool : public game::ObjectPooler<BenchPooled> {
    ENGINE_TYPE(BenchPool)
};

class BenchGlobal : public game::SingletonBehaviour<BenchGlobal> {
    ENGINE_TYPE(BenchGlobal)
};

struct QuietRuntime {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null";
        return o;
    }()};
};

// Hand out n copies, switch them all off, again: the steady state of a sound pool.
void BM_PoolCycle(benchmark::State& state) {
    QuietRuntime q;
    auto* pool = SceneObject::Create("pool").AddComponent<BenchPool>();
    pool->ObjectPrefab = std::make_shared<Prefab>("Sound", [](SceneObject& root) { root.AddComponent<BenchPooled>(); });
    const int n = static_cast<int>(state.range(0));
    std::vector<BenchPooled*> out(static_cast<std::size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = pool->GetObject();
        for (BenchPooled* p : out) p->gameObject().SetActive(false);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoolCycle)->Arg(8)->Arg(64);

void BM_SingletonInstance(benchmark::State& state) {
    QuietRuntime q;
    BenchGlobal::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(BenchGlobal::Instance());
}
BENCHMARK(BM_SingletonInstance);

// A name search through a user-interface tree of fan-out 4 and the given depth, for a name deep at the end.
void BM_FindChild(benchmark::State& state) {
    QuietRuntime q;
    auto& root = SceneObject::Create("ui");
    std::vector<Transform*> level{&root.transform()};
    for (int d = 0; d < state.range(0); ++d) {
        std::vector<Transform*> next;
        for (Transform* t : level)
            for (int i = 0; i < 4; ++i) next.push_back(&SceneObject::Create("n" + std::to_string(i), t).transform());
        level = next;
    }
    level.back()->gameObject().name("Panel_Hint");
    for (auto _ : state) benchmark::DoNotOptimize(game::CreateMonoGO::FindChild(&root.transform(), "Panel_Hint"));
    state.counters["objects"] = static_cast<double>(level.size());
}
BENCHMARK(BM_FindChild)->Arg(3)->Arg(5);

}  // namespace
