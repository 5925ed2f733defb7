// Pooled sounds in steady use: a play request served from the inactive stack,
// and a frame in which many sound objects check their sources; the typing step.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundPoolSystem.h"
#include "game/effects/TypedText.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

std::shared_ptr<Prefab> SoundTemplate(float clipSeconds) {
    auto clip = AudioClip::CreateWithoutSamples("tick", clipSeconds);
    return std::make_shared<Prefab>("Sound", [clip](SceneObject& root) {
        auto* src = root.AddComponent<AudioSource>();
        src->playOnAwake(false);
        auto* sound = root.AddComponent<game::PoolableSound>();
        sound->sounds = {game::SoundProfile{clip, 0.8f, 1, 0.9f, 1.1f}, game::SoundProfile{clip}};
        sound->source = src;
    });
}

// PlaySound once the pool is warm: pop, move, re-parent, play; then the copy goes back.
void BM_SoundPoolPlayReuse(benchmark::State& state) {
    Runtime runtime(Quiet());
    game::SoundPooler* pooler;
    game::SoundPoolSystem* system;
    {
        BuildScope scope;
        pooler = SceneObject::Create("Pooler").AddComponent<game::SoundPooler>();
        pooler->ObjectPrefab = SoundTemplate(1);
        system = SceneObject::Create("System").AddComponent<game::SoundPoolSystem>();
        system->pooler = pooler;
    }
    system->PlaySound();
    for (auto _ : state) {
        game::PoolableSound* s = pooler->activePool.back().Get();
        s->gameObject().SetActive(false);  // as its Update does when the clip ends
        system->PlaySound();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoundPoolPlayReuse);

// A frame's Update pass over n playing sound objects.
void BM_PoolableSoundUpdate(benchmark::State& state) {
    Runtime runtime(Quiet());
    game::SoundPoolSystem* system;
    {
        BuildScope scope;
        auto* pooler = SceneObject::Create("Pooler").AddComponent<game::SoundPooler>();
        pooler->ObjectPrefab = SoundTemplate(1e6f);
        system = SceneObject::Create("System").AddComponent<game::SoundPoolSystem>();
        system->pooler = pooler;
    }
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) system->PlaySound();
    runtime.Tick(0.02f);
    for (auto _ : state) runtime.UpdatePass();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoolableSoundUpdate)->Arg(16)->Arg(256);

// Typing a 200-character prompt to its end, frame by frame.
void BM_TypedTextRun(benchmark::State& state) {
    Runtime runtime(Quiet());
    game::TypedText* typer;
    {
        BuildScope scope;
        auto& obj = SceneObject::Create("Prompt");
        auto* label = obj.AddComponent<Text>();
        typer = obj.AddComponent<game::TypedText>();
        typer->text = label;
        typer->timeBetweenCharacters = 0.02f;
        typer->maxTimeToType = 100;
    }
    const std::string prompt(200, 'x');
    for (auto _ : state) {
        typer->SetText(prompt);
        while (typer->isTyping()) runtime.Tick(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TypedTextRun);

}  // namespace
