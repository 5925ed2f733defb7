// The ad-button registry on a scene change (listening to every widget of the
// loaded scenes) and on a press (the lists looked up by name), and one frame
// of a day-night transition.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/host/Host.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/FogVolume.h"
#include "engine/rendering/Light.h"
#include "engine/ui/Button.h"
#include "game/effects/DayNightManager.h"
#include "game/services/ShowADManager.h"

using namespace engine;

namespace {

RuntimeOptions Quiet() {
    RuntimeOptions o;
    o.logToStderr = false;
    return o;
}

/// A registry over n buttons, each list holding n/9 names.
game::ShowADManager& MakeScene(int n) {
    auto lists = std::make_shared<game::ADList>();
    for (int i = 0; i < n; ++i) {
        SceneObject::Create("Button_" + std::to_string(i)).AddComponent<Button>();
        lists->List(static_cast<game::ADType>(i % game::kADTypeCount)).Add("Button_" + std::to_string(i));
    }
    Resources::Register("btnManager", lists);
    return *SceneObject::Create("Quorl_ADManager").AddComponent<game::ShowADManager>();
}

void BM_RegisterButtons(benchmark::State& state) {
    Runtime runtime(Quiet());
    LogCapture log;
    auto& registry = MakeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        registry.CreateListener();
        benchmark::DoNotOptimize(registry._allButton.size());
        log.Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegisterButtons)->Arg(50)->Arg(500);

void BM_PressRegisteredButton(benchmark::State& state) {
    Runtime runtime(Quiet());
    LogCapture log;
    auto host = std::make_shared<RecordingHost>();
    Host::Use(host);
    MakeScene(static_cast<int>(state.range(0)));
    Button* button = FindSceneObject("Button_1")->GetComponent<Button>();  // OPPO list: two host calls
    for (auto _ : state) {
        button->Press();
        host->Clear();
    }
}
BENCHMARK(BM_PressRegisteredButton)->Arg(50)->Arg(500);

void BM_DayNightTransitionFrame(benchmark::State& state) {
    Runtime runtime(Quiet());
    auto profile = std::make_shared<VolumeProfile>();
    profile->Add<FogOverride>();
    auto& vol = *SceneObject::Create("Volume").AddComponent<FogVolume>();
    vol.profile = profile;
    auto sun = std::make_shared<Prefab>("Sun", [](SceneObject& root) { root.AddComponent<Light>(); });
    game::DayNightManager* m = nullptr;
    {
        BuildScope scope;
        auto& cam = SceneObject::Create("Camera");
        cam.AddComponent<Camera>();
        m = cam.AddComponent<game::DayNightManager>();
        m->volume = vol;
        for (int i = 0; i < 4; ++i) m->SunPrefabs.push_back(sun);
        m->transitionSpeed = 0.0001f;  // stays in transition for the whole run
    }
    runtime.Tick(0.02f);
    m->SetNight();
    for (auto _ : state) m->Update();
    benchmark::DoNotOptimize(m->lightIntensity());
}
BENCHMARK(BM_DayNightTransitionFrame);

}  // namespace
