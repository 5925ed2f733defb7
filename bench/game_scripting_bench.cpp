// Scripted levels: the cost of trigger entries checking the level counter, and
// of a frame in which a walker crosses a corridor lined with counter triggers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/core/Counter.h"
#include "game/core/Iteration.h"
#include "game/scripting/AdderActivator.h"
#include "game/scripting/ObjectEnableTrigger.h"
#include "game/scripting/TriggerAdder.h"

using namespace engine;

namespace {

// Times level scripting in two ways: by calling trigger handlers directly, and by letting a walker
// set them off inside whole frames. Each benchmark makes its own runtime and one Counter that its
// scripted objects share. The options come from a lambda because the Runtime takes them when the
// member is constructed.
struct QuietRuntime {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = "/dev/null";
        return o;
    }()};
};

// 64 enable triggers on steps 0..3, entered by one collider: a quarter match.
void BM_Scripting_IterationTriggerEntries(benchmark::State& state) {
    QuietRuntime q;
    auto counter = std::make_shared<game::Counter>(0);
    auto& target = SceneObject::Create("Door");
    std::vector<game::ObjectEnableTrigger*> triggers;
    for (int i = 0; i < 64; ++i) {
        BuildScope scope;
        auto& obj = SceneObject::Create("Trigger");
        auto* step = obj.AddComponent<game::Iteration>();
        step->counter = counter;
        // Steps repeat 0, 1, 2, 3, so each is held by 16 of the 64 triggers. The counter starts at
        // 0 and this benchmark never advances it, so the same 16 match on every pass.
        step->iteraton = i % 4;
        auto* t = obj.AddComponent<game::ObjectEnableTrigger>();
        t->gObject = target;
        triggers.push_back(t);
    }
    auto& visitor = *SceneObject::Create("Visitor").AddComponent<BoxCollider>();
    q.runtime.Tick(0.02f);
    for (auto _ : state) {
        // The handler is called by hand with the visitor as its argument, so no overlap test is
        // part of the cost.
        for (auto* t : triggers) t->OnTriggerEnter(visitor);
        benchmark::DoNotOptimize(target.activeSelf());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(triggers.size()));
}
BENCHMARK(BM_Scripting_IterationTriggerEntries);

// A walker going up and down a corridor with 16 activator/adder pairs: one frame.
void BM_Scripting_CorridorFrame(benchmark::State& state) {
    QuietRuntime q;
    auto counter = std::make_shared<game::Counter>(0);
    for (int i = 0; i < 16; ++i) {
        BuildScope scope;
        auto& adderObj = SceneObject::Create("Adder");
        // Pair i has its activator at z 6i and its adder at 6i + 3: 0 and 3 for the first pair, 90
        // and 93 for the last. Walking up, the activator is met before its adder; walking down,
        // after it.
        adderObj.transform().position({0, 1, 6.0f * static_cast<float>(i) + 3});
        auto* box = adderObj.AddComponent<BoxCollider>();
        box->size({4, 2, 1});
        box->isTrigger(true);
        auto* adder = adderObj.AddComponent<game::TriggerAdder>();
        adder->autoDeactivate = true;
        adder->counter = counter;
        auto& activatorObj = SceneObject::Create("Activator");
        activatorObj.transform().position({0, 1, 6.0f * static_cast<float>(i)});
        auto* box2 = activatorObj.AddComponent<BoxCollider>();
        box2->size({4, 2, 1});
        box2->isTrigger(true);
        activatorObj.AddComponent<game::AdderActivator>()->adder = adder;
    }
    auto& walker = SceneObject::Create("Player");
    walker.transform().position({0, 0, -2});
    auto* cc = walker.AddComponent<CharacterController>();
    cc->center({0, 1, 0});
    float dir = 1;
    for (auto _ : state) {
        q.runtime.Tick(0.02f);
        float z = walker.transform().position().z;
        // Past either end the direction flips, and in between it keeps its value. The upper limit
        // of 95 lies beyond the last adder's box, which ends at 93.5.
        if (z > 95) dir = -1;
        if (z < -2) dir = 1;
        // A step is 10 * 0.02 = 0.2 units, so a box 1 deep takes about five frames to cross and
        // cannot be jumped over. The move has no downward part, so the corridor needs no floor.
        cc->Move({0, 0, dir * 10 * 0.02f});
    }
    benchmark::DoNotOptimize(counter->Iteration());
}
BENCHMARK(BM_Scripting_CorridorFrame);

}  // namespace
