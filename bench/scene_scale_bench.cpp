// How the scene graph's bulk operations grow with the number of objects:
// destroying many roots in one frame, unloading a big scene, tearing a runtime
// down and moving many children to another parent. Each should be linear.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "engine/core/Engine.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

// Each bulk operation at 10,000, 20,000 and 40,000 objects: the doublings are the figures.
void ObjectCounts(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
    bench_support::Quartiles(b);
}

// An object as scenes make them: a behaviour with a frame hook, so the dispatch lists are involved too.
class Prop : public Behaviour {
    ENGINE_TYPE(Prop)
public:
    void Update() override {}
};

std::vector<SceneObject*> MakeRoots(int n) {
    std::vector<SceneObject*> out;
    out.reserve(static_cast<std::size_t>(n));
    BuildScope scope;
    for (int i = 0; i < n; ++i) {
        auto& o = SceneObject::Create("Prop");
        o.AddComponent<Prop>();
        out.push_back(&o);
    }
    return out;
}

// Destroy on n roots in one frame, then that frame's end (where they go).
void BM_DestroyRootsInOneFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto roots = MakeRoots(n);
        runtime.Tick(0.02f);  // everything started
        state.ResumeTiming();
        for (SceneObject* o : roots) Destroy(o);
        runtime.Tick(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyRootsInOneFrame)->Apply(ObjectCounts);

// An additive scene of n objects (a tenth of them parents of the rest) unloaded in one frame.
void BM_UnloadScene(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    SceneManager::AddToBuild("Big", [n](Scene) {
        for (int i = 0; i < n / 10; ++i) {
            auto& parent = SceneObject::Create("Group");
            parent.AddComponent<Prop>();
            for (int k = 0; k < 9; ++k) SceneObject::Create("Prop", &parent.transform()).AddComponent<Prop>();
        }
    });
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::LoadScene("Big", LoadSceneMode::Additive);
        runtime.Tick(0.02f);
        state.ResumeTiming();
        auto op = SceneManager::UnloadSceneAsync("Big");
        runtime.Tick(0.02f);
        if (!op->isDone()) state.SkipWithError("the unload took more than a frame");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnloadScene)->Apply(ObjectCounts);

// The end of a runtime holding n root objects.
void BM_RuntimeTeardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Runtime> runtime(std::in_place, Quiet());
        MakeRoots(n);
        runtime->Tick(0.02f);
        state.ResumeTiming();
        runtime.reset();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RuntimeTeardown)->Apply(ObjectCounts);

// n children moved one by one from one parent to another, then the parent switched off and on.
void BM_ReparentAndDeactivate(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    auto& a = SceneObject::Create("A");
    auto& b = SceneObject::Create("B");
    std::vector<Transform*> children;
    for (int i = 0; i < n; ++i) {
        auto& c = SceneObject::Create("Child", &a.transform());
        c.AddComponent<Prop>();
        children.push_back(&c.transform());
    }
    runtime.Tick(0.02f);
    bool toB = true;
    for (auto _ : state) {
        Transform& to = toB ? b.transform() : a.transform();
        for (Transform* c : children) c->SetParent(&to, false);
        to.gameObject().SetActive(false);
        to.gameObject().SetActive(true);
        toB = !toB;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReparentAndDeactivate)->Apply(ObjectCounts);

}  // namespace
