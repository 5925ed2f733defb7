// Footstep walkers over a floor (one ray cast each a frame), a fun meter
// increase with its listeners, and a frame of many shaking props.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "game/audio/AgentFootSteps.h"
#include "game/audio/FootStepProfile.h"
#include "game/player/ObjectShake.h"
#include "game/scripting/FunSlider.h"
#include "game/scripting/FunStat.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

// One frame of n walkers looking for their floor and stepping on their timers.
void BM_FootStepsFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    {
        BuildScope scope;
        auto& floor = SceneObject::Create("Floor");
        floor.transform().position({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>()->size({200, 1, 200});
        floor.AddComponent<game::FootStepProfile>()->footsteps = {AudioClip::CreateWithoutSamples("step", 0.2f)};
        for (int i = 0; i < n; ++i) {
            auto& obj = SceneObject::Create("Walker");
            obj.transform().position({static_cast<float>(i % 50) * 2 - 50, 1, static_cast<float>(i / 50) * 2});
            auto* src = obj.AddComponent<AudioSource>();
            src->playOnAwake(false);
            // Off any nav mesh the agents stand still but are not stopped, so they step on their timers.
            auto* steps = obj.AddComponent<game::AgentFootSteps>();
            steps->source = src;
            steps->agent = obj.AddComponent<NavMeshAgent>();
            steps->minDelay = steps->maxDelay = 0.3f;
        }
    }
    runtime.Tick(0.02f);
    for (auto _ : state) runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FootStepsFrame)->Arg(16)->Arg(128);

// An increase that three sliders follow.
void BM_FunStatIncrease(benchmark::State& state) {
    Runtime runtime(Quiet());
    auto fun = std::make_shared<game::FunStat>(1 << 30);
    {
        BuildScope scope;
        for (int i = 0; i < 3; ++i) {
            auto& obj = SceneObject::Create("Bar");
            auto* bar = obj.AddComponent<game::FunSlider>();
            bar->slider = obj.AddComponent<Slider>();
            bar->funStat = fun;
        }
    }
    runtime.Tick(0.02f);
    for (auto _ : state) fun->IncreaseLevel(0.001f);
    benchmark::DoNotOptimize(fun->currentLevel());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FunStatIncrease);

// A frame of n props shaking at 30 jumps a second.
void BM_ObjectShakeFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    std::vector<Ref<game::ObjectShake>> shakes;
    {
        BuildScope scope;
        for (int i = 0; i < n; ++i) shakes.emplace_back(SceneObject::Create("Prop").AddComponent<game::ObjectShake>());
    }
    runtime.Tick(0.02f);
    game::ObjectShake::ShakeProfile prof;
    prof.avgFrequency = 30;
    prof.duration = 1e9f;
    for (auto& s : shakes) s->Shake(prof);
    for (auto _ : state) runtime.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ObjectShakeFrame)->Arg(256);

}  // namespace
