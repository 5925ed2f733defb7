// The flow's per-frame work: the flashlight's update (input test plus light
// scaling), a fade's tween step, and one level change end to end.
#include <benchmark/benchmark.h>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/rendering/Light.h"
#include "engine/ui/Image.h"
#include "game/effects/FlashLight.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadFader.h"

#include "BenchSupport.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() { return bench_support::QuietOptions(); }

// The Update pass over n flashlights (the game has one; many show the per-call cost).
void BM_FlashLightUpdate(benchmark::State& state) {
    Runtime runtime(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        BuildScope scope;
        auto& obj = SceneObject::Create("FlashLight");
        auto* light = obj.AddComponent<Light>();
        auto* flash = obj.AddComponent<game::FlashLight>();
        flash->lightSource = light;
        flash->Activated = true;
    }
    runtime.Tick(0.02f);
    for (auto _ : state) runtime.UpdatePass();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FlashLightUpdate)->Arg(1)->Arg(64);

// A whole frame while the fader fades.
void BM_FrameWhileFading(benchmark::State& state) {
    Runtime runtime(Quiet());
    game::LoadFader* fader = nullptr;
    {
        BuildScope scope;
        auto& obj = SceneObject::Create("Fader");
        auto* image = obj.AddComponent<Image>();
        fader = obj.AddComponent<game::LoadFader>();
        fader->loadImage = image;
        fader->fadeDuration = 1e9f;  // never ends while measured
    }
    runtime.Tick(0.02f);
    fader->FadeOut();
    for (auto _ : state) runtime.Tick(0.02f);
}
BENCHMARK(BM_FrameWhileFading);

// LoadNextLevel until fullyLoaded: load, unload and events, with small scenes.
void BM_LevelChange(benchmark::State& state) {
    Runtime runtime(Quiet());
    for (const char* name : {"A", "B"})
        SceneManager::AddToBuild(name, [name](Scene) {
            for (int i = 0; i < 50; ++i) SceneObject::Create(std::string(name) + "_prop");
        });
    SceneManager::LoadScene("A");
    {
        BuildScope scope;
        SceneObject::Create("LevelManager").AddComponent<game::LevelManager>()->Levels = {"A", "B"};
    }
    runtime.Tick(0.02f);
    game::LevelManager* m = game::LevelManager::Instance();
    if (!m) {
        state.SkipWithError("no level manager");
        return;
    }
    for (auto _ : state) {
        m->currentLevel() == 0 ? m->LoadNextLevel() : m->LoadFirstLevel();
        while (!m->fullyLoaded()) runtime.Tick(0.02f);
    }
}
BENCHMARK(BM_LevelChange);

}  // namespace
