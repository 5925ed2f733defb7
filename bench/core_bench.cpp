// The cost of the frame's dispatch against the plainest possible loop.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"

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

// The routine step alone (no frame around it): 10,000 routines waiting for the next frame resume.
void BM_RoutineStep(benchmark::State& state) {
    QuietRuntime q;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = SceneObject::Create("w").AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
        waiters.push_back(w);
    }
    q.runtime.Tick(0.02f);
    for (auto _ : state) {
        ++q.runtime.time().frameCount;  // a new frame, as far as the waits can tell
        q.runtime.routines().ResumeFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(waiters.front()->resumed);
}
BENCHMARK(BM_RoutineStep)->Arg(10000);

// A coroutine with nothing but the routine's wait record in its promise.
struct BareRoutine {
    struct promise_type {
        RoutineWait wait;
        BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};

struct BareNextFrame {
    int frame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<BareRoutine::promise_type> h) const noexcept {
        h.promise().wait.Set(WaitKind::NextFrame, frame);
    }
    void await_resume() const noexcept {}
};

// The same body as Waiter::Loop: it counts on its own waiter, as a routine counts on its owner.
BareRoutine BareLoop(const int& frame, Waiter& waiter) {
    while (true) {
        co_await BareNextFrame{frame};
        ++waiter.resumed;
    }
}

// The floor of the step above: the same waits, written the same way, resumed
// straight from a vector of handles, each routine counting on a waiter made as
// the step's are. It does less: no owner check, no fault isolation, no stop
// requests, no children and no error handling.
void BM_RoutineStep_BareResumes(benchmark::State& state) {
    QuietRuntime q;
    int frame = 1;
    std::vector<BareRoutine> routines;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = SceneObject::Create("w").AddComponent<Waiter>();
        waiters.push_back(w);
        routines.push_back(BareLoop(frame, *w));
        routines.back().handle.resume();  // up to its first wait
    }
    for (auto _ : state) {
        ++frame;
        for (BareRoutine& r : routines) {
            auto& promise = r.handle.promise();
            if (promise.wait.kind == WaitKind::NextFrame && promise.wait.frame < frame) {
                promise.wait.Set(WaitKind::None, 0);
                r.handle.resume();
            }
        }
    }
    for (BareRoutine& r : routines) r.handle.destroy();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(waiters.front()->resumed);
}
BENCHMARK(BM_RoutineStep_BareResumes)->Arg(10000);

}  // namespace
