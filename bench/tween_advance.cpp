// The cost of one tween step over 10,000 live tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

RuntimeOptions QuietOptions() {
    RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = "/dev/null";
    return o;
}

// Float tweens through getter and setter, back and forth forever so none ends.
void BM_TweenAdvanceFloats(benchmark::State& state) {
    Runtime runtime(QuietOptions());
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    runtime.Tick(0.016f);  // every tween has started
    for (auto _ : state) {
        runtime.Tick(0.016f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenAdvanceFloats)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Position tweens bound to their transforms (target check and a world-pose write each).
void BM_TweenAdvanceTransforms(benchmark::State& state) {
    Runtime runtime(QuietOptions());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& obj = SceneObject::Create("t");
        DOMove(obj.transform(), Vector3(1, 2, 3), 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    runtime.Tick(0.016f);
    for (auto _ : state) runtime.Tick(0.016f);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenAdvanceTransforms)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An empty frame, for the runtime's own share of the numbers above.
void BM_TweenEmptyFrame(benchmark::State& state) {
    Runtime runtime(QuietOptions());
    Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetLoops(-1);
    for (auto _ : state) runtime.Tick(0.016f);
}
BENCHMARK(BM_TweenEmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
