// One host call through the Java bridge, with its look-ups cached and made afresh,
// against a plain virtual call to a C++ host; and an answer's way from a Java
// thread to its delivery on the game thread.
#include <benchmark/benchmark.h>

#if CRAWLSPACE_JAVA_HOST
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/host/Host.h"
#include "engine/host/JavaHost.h"

using namespace engine;

namespace {

class NullHost : public HostActivity {
public:
    int calls = 0;
    void Invoke(const std::string&, const std::vector<std::string>&) override { ++calls; }
    std::string name() const override { return "null"; }
};

class AnswerSink : public Behaviour {
    ENGINE_TYPE(AnswerSink)
public:
    int count = 0;
    void Take(std::string) { ++count; }
};

ENGINE_MESSAGES(AnswerSink) { m.HostOp("Take", &AnswerSink::Take); }

bool JavaReady() {
    static const bool ready = [] {
        JavaVmOptions options;
        options.classPath = {CRAWLSPACE_BENCH_CLASS_PATH};
        std::string error;
        bool ok =
            JavaVm::Start(options, &error) && JavaVm::MakeCurrentActivity("com/crawlspace/bench/BenchHost", &error);
        if (!ok) std::fprintf(stderr, "host bench: %s\n", error.c_str());
        return ok;
    }();
    return ready;
}

const std::string kPlacement = "ShowAD_Pause";
const std::vector<std::string> kNoArgs;

void BM_HostCall_VirtualCall(benchmark::State& state) {
    auto backend = std::make_unique<NullHost>();
    HostActivity* host = backend.get();
    benchmark::DoNotOptimize(host);  // a real virtual call, not one the compiler resolved
    for (auto _ : state) {
        host->Invoke(kPlacement, kNoArgs);
        benchmark::ClobberMemory();
    }
}

void JavaCall(benchmark::State& state, bool cached) {
    if (!JavaReady()) return state.SkipWithError("no Java VM");
    JavaHost host;
    host.cacheLookups(cached);
    host.Invoke(kPlacement, kNoArgs);
    for (auto _ : state) host.Invoke(kPlacement, kNoArgs);
}
void BM_HostCall_JavaCached(benchmark::State& state) { JavaCall(state, true); }
void BM_HostCall_JavaUncached(benchmark::State& state) { JavaCall(state, false); }

// A Java thread sends a burst of answers while the game ticks; time per answer until
// the last is delivered (its conversion, the queue, the thread hop, the delivery).
void BM_HostAnswer_JavaThreadToDelivery(benchmark::State& state) {
    if (!JavaReady()) return state.SkipWithError("no Java VM");
    RuntimeOptions options;
    options.logToStderr = false;
    Runtime runtime(options);
    auto host = std::make_shared<JavaHost>();
    Host::Use(host);
    auto* sink = SceneObject::Create("sink").AddComponent<AnswerSink>();
    const int burst = static_cast<int>(state.range(0));
    const std::vector<std::string> args{"sink", "Take", std::to_string(burst)};
    for (auto _ : state) {
        sink->count = 0;
        host->Invoke("AnswerFromThread", args);
        while (sink->count < burst) runtime.Tick(0.02f);
    }
    state.counters["per_answer"] = benchmark::Counter(static_cast<double>(state.iterations()) * burst,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_HostCall_VirtualCall)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HostCall_JavaCached)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HostCall_JavaUncached)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HostAnswer_JavaThreadToDelivery)
    ->Arg(1)
    ->Arg(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
#endif
