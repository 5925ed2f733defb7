// The cost of the frame's dispatch against the plainest possible loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
    ENGINE_TYPE(Ticker)
public:
    int count = 0;
    void Update() override { ++count; }
};

struct QuietRuntime {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null";
        return o;
    }()};
};

std::vector<Ticker*> MakeTickers(int n) {
    std::vector<Ticker*> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(SceneObject::Create("t").AddComponent<Ticker>());
    return out;
}

// The frame's Update pass over n behaviours (enabled checks and fault isolation included).
void BM_UpdateDispatch(benchmark::State& state) {
    QuietRuntime q;
    auto tickers = MakeTickers(static_cast<int>(state.range(0)));
    q.runtime.Tick(0.02f);  // everything starts
    for (auto _ : state) {
        q.runtime.UpdatePass();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(tickers.front()->count);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000)->Arg(100000);

// A whole frame whose only work is Update on n behaviours: the pass plus the frame's fixed costs.
void BM_WholeFrame(benchmark::State& state) {
    QuietRuntime q;
    auto tickers = MakeTickers(static_cast<int>(state.range(0)));
    q.runtime.Tick(0.02f);
    for (auto _ : state) q.runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(tickers.data());
}
BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(1000)->Arg(100000);

// The same objects called through a plain vector of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    QuietRuntime q;
    auto tickers = MakeTickers(static_cast<int>(state.range(0)));
    std::vector<Behaviour*> plain(tickers.begin(), tickers.end());
    for (auto _ : state) {
        for (Behaviour* b : plain) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);

class Waiter : public Behaviour {
    ENGINE_TYPE(Waiter)
public:
    int resumed = 0;
    Routine Loop() {
        while (true) {
            co_await NextFrame{};
            ++resumed;
        }
    }
};

// A frame in which 10,000 routines wait for the next frame and resume.
void BM_ResumeRoutines(benchmark::State& state) {
    QuietRuntime q;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = SceneObject::Create("w").AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
        waiters.push_back(w);
    }
    for (auto _ : state) q.runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(waiters.front()->resumed);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

}  // namespace
