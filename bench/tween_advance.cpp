// The cost of one tween step over 10,000 live tweens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenService.h"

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

// The tween step alone (no frame around it) over the same 10,000 float tweens.
void BM_TweenStepFloats(benchmark::State& state) {
    Runtime runtime(QuietOptions());
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    runtime.Tick(0.016f);  // every tween has started; the step below reuses this frame's delta
    TweenService& service = *TweenService::Current();
    for (auto _ : state) {
        service.OnPhase(FramePhase::Tweens);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenStepFloats)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor of the step above: the same arithmetic (position, cycle, back-and-forth,
// out-quad easing, interpolation) and the same store per tween, written by hand. It
// does less: the value is stored directly, not through the tween's setter callback,
// and there are no liveness, target, pause or callback checks.
void BM_TweenStepFloats_HandLoop(benchmark::State& state) {
    struct Plain {
        double position = 0;
        double duration = 0;
        float start = 0, end = 1;
        float* value = nullptr;
    };
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    std::vector<Plain> tweens(n);
    for (std::size_t i = 0; i < n; ++i) {
        tweens[i].duration = 0.5 + 0.0001 * static_cast<double>(i);
        tweens[i].value = &values[i];
    }
    const float dt = 0.016f;
    for (auto _ : state) {
        for (Plain& p : tweens) {
            p.position += dt;
            const double inv = 1.0 / p.duration;
            const auto cycle = static_cast<std::int64_t>(p.position * inv);
            const double t = std::clamp((p.position - static_cast<double>(cycle) * p.duration) * inv, 0.0, 1.0);
            float x = static_cast<float>(t);
            if (cycle & 1) x = 1.0f - x;
            const float eased = x * (2.0f - x);  // out-quad
            *p.value = p.start + (p.end - p.start) * eased;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenStepFloats_HandLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The fair floor of the tween step: what a hand-written loop over the same tweens
// must do as well. The value goes through the same kind of setter the tweens were
// given (a std::function, as game code passes them), the cycle is found with the
// same float tolerance, an endless tween is told apart from one that is ending, and
// the exact ends are kept (a curve lands on 0 and 1, the value on its start and end).
// It still does less: no liveness, target, pause, delay or callback checks, and one
// easing curve known in advance instead of the tween's own.
void BM_TweenStepFloats_HandLoopWithSetter(benchmark::State& state) {
    struct Plain {
        double position = 0;
        double duration = 0;
        double inverseDuration = 0;
        int loops = -1;
        float start = 0, end = 1;
        std::function<void(float)> setter;
    };
    constexpr double kEps = 1e-5;
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    std::vector<Plain> tweens(n);
    for (std::size_t i = 0; i < n; ++i) {
        tweens[i].duration = 0.5 + 0.0001 * static_cast<double>(i);
        tweens[i].inverseDuration = 1.0 / tweens[i].duration;
        float* v = &values[i];
        tweens[i].setter = [v](float x) { *v = x; };
    }
    const float dt = 0.016f;
    for (auto _ : state) {
        for (Plain& p : tweens) {
            const double pos = p.position + dt;
            if (p.loops >= 0 && pos >= p.duration * p.loops - kEps) continue;  // ending: not this loop's case
            p.position = pos;
            const auto cycle = std::max<std::int64_t>(0, static_cast<std::int64_t>((pos + kEps) * p.inverseDuration));
            const double t = std::clamp((pos - static_cast<double>(cycle) * p.duration) * p.inverseDuration, 0.0, 1.0);
            float x = static_cast<float>(t);
            if (cycle & 1) x = 1.0f - x;
            const float eased = !(x > 0.0f) ? 0.0f : x >= 1.0f ? 1.0f : 1.0f - (1.0f - x) * (1.0f - x);  // out-quad
            p.setter(eased == 1.0f ? p.end : eased == 0.0f ? p.start : p.start + (p.end - p.start) * eased);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenStepFloats_HandLoopWithSetter)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
